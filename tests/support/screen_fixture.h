#pragma once
// A toolkit on a headless display, for screen tests: the clock, the terminal with its input
// script, and a fresh Tui. Script input on `term` (key, type, shift, mouse, click, advance),
// run the code under test on `ui`, then read the screen back as text or attributes.
// Line wrapping starts off, as the program runs after init_screen.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "tui/tui.h"

namespace testing_support {

struct ScreenFixture {
    explicit ScreenFixture(platform::HeadlessTerminal::Options options = {},
                           std::tm now = platform::make_local_time(1996, 1, 22, 12, 46, 54));

    platform::FixedClock clock;
    platform::HeadlessTerminal term;
    tui::Tui ui;

    // Screen row r as UTF-8 text; part of a row.
    std::string row(int r) const { return term.row_text(r); }
    std::string text(int r, int col, int count) const { return term.text_at(r, col, count); }
    std::uint8_t attr(int r, int col) const { return term.attr_at(r, col); }
    // Every cell of the screen, to compare a whole screen before and after.
    std::vector<platform::Cell> cells() const;
    // Frequencies of the tones sounded so far, in order.
    std::vector<unsigned> tone_frequencies() const;

    // Waits for the next event (wait_event) and returns it.
    tui::Event next_event();
    // Events until the script has run out and the program would wait for ever.
    std::vector<tui::Event> drain_events();
};

// A key event as the poll makes it.
tui::Event key_event(std::uint16_t code, std::uint8_t shift = 0);

// A glyph n times over, to compare with a row of the screen.
std::string repeat(std::string_view glyph, int n);

}  // namespace testing_support
