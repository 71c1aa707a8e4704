#pragma once
// A headless toolkit whose screen is covered with a pattern of characters and attributes,
// so that a box that does not restore every cell shows up, and whose idle work leaves the
// screen alone (no clock), so that screens before and after can be compared whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "tui/tui.h"

namespace toolkit_testing {

struct ToolkitFixture : testing_support::ScreenFixture {
    explicit ToolkitFixture(platform::HeadlessTerminal::Options options = quick_options())
        : ScreenFixture(options) {
        ui.hooks.background_job = [] { return true; };  // titles placed as while printing
        std::span<platform::Cell> all = term.cells();
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].ch = static_cast<std::uint8_t>('a' + i % 26);
            all[i].attr = static_cast<std::uint8_t>(0x10 + i % 0x60);
        }
    }

    static platform::HeadlessTerminal::Options quick_options() {
        platform::HeadlessTerminal::Options o;
        o.idle_wait_limit = 40;
        return o;
    }

    // Runs code until it waits for input the script does not give, and leaves its screen
    // as it was at that moment, for looking at a box while it is shown.
    void run_until_waiting(const std::function<void()>& code) {
        EXPECT_THROW(code(), platform::ScriptExhausted);
    }

    // Attribute of a cell as in the cell buffer.
    std::uint8_t attr_of(int r, int c) const { return term.attr_at(r, c); }
    std::uint8_t char_of(int r, int c) const { return term.cell(r, c).ch; }
};

// Every event still queued (or coming from the script) until the script runs out, as the
// main loop would take them.
inline std::vector<tui::Event> remaining_events(testing_support::ScreenFixture& f) {
    f.ui.events.main_loop_waiting = true;
    std::vector<tui::Event> out;
    tui::Event ev;
    while (f.term.steps_left() > 0 || f.term.keys_buffered() > 0 || !f.ui.events.queue.empty()) {
        if (tui::poll_event(f.ui, ev)) {
            tui::wait_event(f.ui, ev);
            out.push_back(ev);
        } else {
            tui::wait_for_input(f.ui);
        }
    }
    return out;
}

}  // namespace toolkit_testing
