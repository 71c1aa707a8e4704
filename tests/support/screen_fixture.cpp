/*
 * Builds a toolkit over a scripted terminal and turns what it shows, sounds and delivers into
 * plain values that a test can compare.
 */
#include "screen_fixture.h"

namespace testing_support {

// Members initialise in declaration order, so clock must stay declared before term, and both
// before ui.
ScreenFixture::ScreenFixture(platform::HeadlessTerminal::Options options, std::tm now)
    : clock(now), term(clock, options), ui(term, clock) {
    tui::wrap_off(ui);
}

std::vector<platform::Cell> ScreenFixture::cells() const {
    std::vector<platform::Cell> all;
    // Rows and columns count from 1, so cell (2, 1) on 80 columns lands at index 80.
    for (int r = 1; r <= term.rows(); ++r) {
        for (int c = 1; c <= term.cols(); ++c)
            all.push_back(term.cell(r, c));
    }
    return all;
}

std::vector<unsigned> ScreenFixture::tone_frequencies() const {
    std::vector<unsigned> out;
    for (const platform::ToneRecord& t : term.tones())
        out.push_back(t.frequency);
    return out;
}

tui::Event ScreenFixture::next_event() {
    tui::Event ev;
    tui::wait_event(ui, ev);
    return ev;
}

std::vector<tui::Event> ScreenFixture::drain_events() {
    std::vector<tui::Event> events;
    // The loop ends only by exception; ScriptExhausted keeps the events gathered so far, others
    // propagate.
    try {
        for (;;)
            events.push_back(next_event());
    } catch (const platform::ScriptExhausted&) {
    }
    return events;
}

tui::Event key_event(std::uint16_t code, std::uint8_t shift) {
    tui::Event ev;
    ev.ev_type = tui::EventType::key;
    ev.ev_code = code;
    ev.ev_shift = shift;
    return ev;
}

std::string repeat(std::string_view glyph, int n) {
    std::string out;
    // Zero or negative n gives an empty string.
    for (int i = 0; i < n; ++i)
        out += glyph;
    return out;
}

}  // namespace testing_support
