#pragma once
// The shop log's screens on a headless 80 x 25 display: both panes as the main screen has
// them, the lists, the configuration defaults, a scratch data directory and a reporter that
// remembers what save_files showed. Script keys on `term`, call a screen on `screens`, then
// read the cells, the tones and the files.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "platform/files.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/line_format.h"
#include "shoplog/shop_screens.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/list_window.h"

namespace shoplog::screen_testing {

struct ScreenReporter final : DataFileReporter {
    void show_title(std::string_view title) override { titles.emplace_back(title); }
    void show_write_error(std::string_view name) override { write_errors.emplace_back(name); }
    std::vector<std::string> titles;
    std::vector<std::string> write_errors;
};

inline constexpr int UPPER_TOP = 6;
inline constexpr int UPPER_BOTTOM = 19;
inline constexpr int SEPARATOR_ROW = 20;
inline constexpr int LOWER_TOP = 21;
inline constexpr int LOWER_BOTTOM = 25;

// Cell attributes of the pane lines: plain and under the cursor.
inline constexpr std::uint8_t PLAIN_LINE = tui::make_attr(7, 1);
inline constexpr std::uint8_t SELECTED_LINE = tui::make_attr(15, 4);

// Everything a screen needs, fresh; a test may build several.
struct ShopWorld {
    ShopWorld() {
        config::set_default_configuration(config);
        set_up_pane(upper, UPPER_TOP, UPPER_BOTTOM, log.in_shop_lines);
        set_up_pane(lower, LOWER_TOP, LOWER_BOTTOM, log.completed_lines);
    }

    void set_up_pane(tui::ListWindow& pane, int top, int bottom, LineList& list) {
        pane.lw_top = static_cast<std::int16_t>(top);
        pane.lw_left = 1;
        pane.lw_bottom = static_cast<std::int16_t>(bottom);
        pane.lw_right = 79;
        pane.lw_bg = 1;
        pane.lw_fg = 7;
        pane.lw_cursor_bg = 4;
        pane.lw_cursor_fg = 15;
        pane.lw_scroll_bar = 1;
        pane.lw_format = [&list](int index) { return format_line(list[index]); };
        pane.lw_count = [&list] { return list.count; };
    }

    // Both panes drawn from their lists, as the main screen shows them.
    void show_panes() {
        tui::list_reset(f.ui, upper);
        tui::list_reset(f.ui, lower);
    }

    // Loads the data files written into the scratch directory.
    void load_files() {
        platform::ScriptedConsole console;
        ASSERT_EQ(read_file(log, config, files, console), ReadResult::loaded);
    }

    // The line text shown on a screen row (columns 1 to 77).
    std::string line_on_row(int row) const { return f.text(row, 1, 77); }
    // The text of the prompt row behind the form's fields.
    std::string prompt_row() const { return f.text(2, 2, 78); }

    // A test whose script runs out while a screen waits ends that screen (ScriptExhausted)
    // after a few idle waits, with the screen as it was while waiting.
    static platform::HeadlessTerminal::Options short_idle() {
        platform::HeadlessTerminal::Options options;
        options.idle_wait_limit = 40;
        return options;
    }

    testing_support::ScreenFixture f{short_idle()};
    testing_support::ScratchDirectory dir;
    platform::Files files{dir.path()};
    config::ConfigRecord config{};
    ShopLog log;
    tui::ListWindow upper;
    tui::ListWindow lower;
    tui::ListWindow* active = &upper;
    ScreenReporter reporter;
    std::vector<std::string> lookups;
    // The closeout's question before it writes; yes unless a test says otherwise.
    bool may_write = true;
    int write_questions = 0;
    ShopScreens screens{f.ui,
                        log,
                        config,
                        files,
                        f.clock,
                        upper,
                        lower,
                        active,
                        reporter,
                        [this](std::string_view number) { lookups.emplace_back(number); },
                        [this] {
                            ++write_questions;
                            return may_write;
                        }};
};

class ShopScreenTest : public ::testing::Test, public ShopWorld {};

}  // namespace shoplog::screen_testing
