#include "tui/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "tui/events.h"
#include "tui/tui.h"

namespace {

using testing_support::repeat;
using testing_support::ScreenFixture;
using namespace tui;

// The screen below the top band (where the clock keeps time meanwhile).
std::vector<platform::Cell> below_band(const ScreenFixture& f) {
    const auto all = f.cells();
    return {all.begin() + f.term.cols(), all.end()};
}

void idle_polls(Tui& ui, int n) {
    Event ev;
    for (int i = 0; i < n; ++i)
        poll_event(ui, ev);
}

// The clock is redrawn when the second shown changes: 18.2 ticks a second, so the redraws
// come 19 or 18 ticks apart and no second is drawn twice or late.
TEST(Clock, DrawnOnTheFirstPollThenAtTheFirstTickOfEachSecond) {
    ScreenFixture f;
    f.ui.idle_tasks.push_back(clock_task());
    const TextState caller = save_text_state(f.ui);
    idle_polls(f.ui, 1);
    EXPECT_EQ(f.text(1, 1, 11), " 12:46:54  ");
    EXPECT_EQ(f.attr(1, 2), 0x3E) << "status_fg on band_bg";
    EXPECT_EQ(f.attr(1, 10), 0x3E) << "the trailing blank";
    EXPECT_EQ(f.attr(1, 11), 0x07);
    EXPECT_EQ(save_text_state(f.ui), caller);
    EXPECT_EQ(f.ui.progress.next_clock_tick, f.clock.ticks() + 19);

    f.clock.advance(18);
    idle_polls(f.ui, 3);
    EXPECT_EQ(f.text(1, 2, 8), "12:46:54") << "still the same second";
    f.clock.advance(1);
    idle_polls(f.ui, 1);
    EXPECT_EQ(f.text(1, 2, 8), "12:46:55");
    EXPECT_EQ(f.ui.progress.next_clock_tick, f.clock.ticks() + 18);

    f.clock.set_local_time(platform::make_local_time(1996, 1, 22, 13, 5, 9));
    f.clock.advance(18);
    idle_polls(f.ui, 1);
    EXPECT_EQ(f.text(1, 2, 8), "13:05:09");
}

TEST(Clock, KeepsTimeWhileADialogWaits) {
    ScreenFixture f;
    f.ui.idle_tasks.push_back(clock_task());
    open_box(f.ui, 8, 20, 12, 60);
    f.term.advance(3 * 18 + 1);  // a little over three seconds, then Esc closes the dialog
    f.term.key(KEY_ESC);
    Event ev;
    wait_event(f.ui, ev);
    EXPECT_EQ(f.text(1, 2, 8), "12:46:57");
}

TEST(Clock, PrintJobReplacesTheClock) {
    ScreenFixture f;
    f.ui.idle_tasks.push_back(clock_task());
    int feeds = 0;
    f.ui.hooks.background_job = [] { return true; };
    f.ui.idle_tasks.insert(f.ui.idle_tasks.begin(),
                           {.step = [&](Tui&) { ++feeds; }, .wake = {}, .ask = {}});
    idle_polls(f.ui, 5);
    EXPECT_EQ(feeds, 5);
    EXPECT_EQ(f.text(1, 2, 8), "        ");
}

TEST(PrintProgress, ShowsPageCountAndPercentCutAtColumn18) {
    struct Case {
        int percent;
        int page;
        int pages;
        std::string shown;  // columns 1 to 19
    };
    const Case cases[] = {
        {.percent = 45, .page = 2, .pages = 3, .shown = " Page 2 of 3: 45%  "},
        {.percent = 100, .page = 12, .pages = 13, .shown = " Page 12 of 13: 10 "},
        {.percent = 0, .page = 1, .pages = 1, .shown = " Page 1 of 1: 0%   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ScreenFixture f;
        const TextState caller = save_text_state(f.ui);
        show_print_progress(f.ui, c.percent, c.page, c.pages);
        EXPECT_EQ(f.text(1, 1, 19), c.shown);
        EXPECT_EQ(f.attr(1, 2), 0x3E);
        EXPECT_EQ(save_text_state(f.ui), caller);
    }
}

TEST(PrintProgress, NegativePercentPutsTheBandBack) {
    ScreenFixture f;
    show_print_progress(f.ui, 50, 1, 2);
    show_print_progress(f.ui, -1, 1, 2);
    EXPECT_EQ(f.text(1, 1, 19), " " + repeat("▄", 17) + " ");
    EXPECT_EQ(f.attr(1, 2), 0x34) << "band_fg on band_bg";
}

TEST(PleaseWait, BoxWithItsShadowAndTheGrowingShadeLine) {
    ScreenFixture f;
    const auto before = below_band(f);
    const TextState caller = save_text_state(f.ui);
    set_cursor_shape(f.ui, CURSOR_BLOCK);
    please_wait(f.ui, 1);
    EXPECT_EQ(f.text(11, 26, 30), "┌────────────────────────────┐");
    EXPECT_EQ(f.text(12, 26, 30), "│       Please Wait...       │");
    EXPECT_EQ(f.text(14, 26, 30), "└────────────────────────────┘");
    EXPECT_EQ(f.attr(12, 30), 0x70);
    EXPECT_EQ(f.attr(12, 56), SHADOW_ATTR);
    EXPECT_EQ(f.attr(15, 28), SHADOW_ATTR);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::hidden);

    please_wait(f.ui, 1);  // same tick: no step
    EXPECT_EQ(f.text(13, 27, 28), std::string(28, ' '));
    for (int tick = 1; tick <= 3; ++tick) {
        f.clock.advance(1);
        please_wait(f.ui, 1);
    }
    EXPECT_EQ(f.text(13, 27, 28), repeat("░", 3) + std::string(25, ' '));
    for (int tick = 4; tick <= 30; ++tick) {
        f.clock.advance(1);
        please_wait(f.ui, 1);
    }
    EXPECT_EQ(f.text(13, 26, 30), "│" + repeat("░", 28) + "│") << "the last two not shown";
    f.clock.advance(1);
    please_wait(f.ui, 1);  // the 31st tick: back to the start, next shade
    f.clock.advance(1);
    please_wait(f.ui, 1);
    EXPECT_EQ(f.text(13, 27, 28), "▒" + repeat("░", 27));

    please_wait(f.ui, 0);
    EXPECT_EQ(below_band(f), before);
    EXPECT_EQ(save_text_state(f.ui), caller);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::block);
    EXPECT_EQ(saved_region_depth(f.ui), 0u);
}

TEST(PleaseWait, ShadePhaseCarriesOverToTheNextBox) {
    ScreenFixture f;
    please_wait(f.ui, 1);
    for (int tick = 1; tick <= 31 * 2; ++tick) {  // two full lines: light, then medium
        f.clock.advance(1);
        please_wait(f.ui, 1);
    }
    please_wait(f.ui, 0);
    please_wait(f.ui, 1);
    f.clock.advance(1);
    please_wait(f.ui, 1);
    EXPECT_EQ(f.text(13, 27, 2), "▓ ");
}

TEST(PleaseWait, RunsTheIdleWorkAndClosesOnlyWhenOpen) {
    ScreenFixture f;
    f.ui.idle_tasks.push_back(clock_task());
    const auto before = f.cells();
    please_wait(f.ui, 0);
    EXPECT_EQ(f.cells(), before);
    EXPECT_TRUE(f.term.tones().empty()) << "no pop of an empty stack";

    please_wait(f.ui, 1);
    please_wait(f.ui, 1);
    EXPECT_EQ(f.text(1, 2, 8), "12:46:54") << "the clock is idle work of the box";
    please_wait(f.ui, 1);  // a second opening call only advances
    please_wait(f.ui, 0);
    EXPECT_EQ(saved_region_depth(f.ui), 0u);
}

// Long work calls the box many times a tick and never waits for input: the box is sent the
// moment it opens (before the first slow read), then at most one frame a tick.
TEST(PleaseWait, SendsTheScreenAtOnceWhenItOpensThenOnceATickAtMost) {
    ScreenFixture f;
    const int before = f.term.presents();
    please_wait(f.ui, 1);
    EXPECT_EQ(f.term.presents(), before + 1) << "the box is shown before the work goes on";
    for (int i = 0; i < 100; ++i)
        please_wait(f.ui, 1);
    EXPECT_EQ(f.term.presents(), before + 1) << "the same tick: nothing new is sent";
    for (int tick = 0; tick < 40; ++tick) {
        f.clock.advance(1);
        for (int i = 0; i < 50; ++i)
            please_wait(f.ui, 1);
    }
    EXPECT_EQ(f.term.presents(), before + 1 + 40) << "one frame for each tick that passed";
    please_wait(f.ui, 0);
}

// A hang-up or SIGTERM during long work is acted on at the box's next step, as every poll
// acts on it, so the end path runs within a tick of the request.
TEST(PleaseWait, EveryStepLooksAtTheRequestToEnd) {
    ScreenFixture f;
    int looks = 0;
    f.ui.hooks.check_end_request = [&](Tui&) { ++looks; };
    please_wait(f.ui, 1);
    please_wait(f.ui, 1);
    f.clock.advance(1);
    please_wait(f.ui, 1);
    EXPECT_EQ(looks, 2) << "each advancing call, whether or not a tick passed";
    please_wait(f.ui, 0);
}

}  // namespace
