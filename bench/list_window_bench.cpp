// Cursor keys on a long pane: one step redraws two rows and scrolls at the window's edge,
// against a full redraw of the pane. The "rows" counter is the rows formatted per step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "tui/list_window.h"
#include "tui/tui.h"

namespace {

struct Pane {
    Pane()
        : clock(platform::make_local_time(1996, 1, 22)),
          term(clock, {.rows = 50}),
          ui(term, clock) {
        tui::wrap_off(ui);
        w.lw_top = 6;
        w.lw_left = 1;
        w.lw_bottom = 38;
        w.lw_right = 79;
        w.lw_bg = 1;
        w.lw_fg = 7;
        w.lw_cursor_bg = 4;
        w.lw_cursor_fg = 15;
        w.lw_count = [] { return 100; };
        w.lw_scroll_bar = 1;
        w.lw_format = [this](int index) {
            ++formatted;
            char text[80];
            std::snprintf(text, sizeof text, "%03d  0123456789 ABCDEFGHIJ 0123456789 ABCDEFGHIJ",
                          index);
            return std::string(text);
        };
        tui::list_reset(ui, w);
    }
    platform::FixedClock clock;
    platform::HeadlessTerminal term;
    tui::Tui ui;
    tui::ListWindow w;
    long formatted = 0;
};

// Down to the end and back up to the start, one item at a time.
void BM_ListSingleSteps(benchmark::State& state) {
    Pane p;
    bool down = true;
    long steps = 0;
    p.formatted = 0;
    for (auto _ : state) {
        if (down && p.w.lw_index == tui::list_count(p.w) - 1) down = false;
        if (!down && p.w.lw_index == 0) down = true;
        tui::list_update(p.ui, p.w, down ? tui::ListOp::down : tui::ListOp::up);
        ++steps;
    }
    state.counters["rows"] = static_cast<double>(p.formatted) / static_cast<double>(steps);
}
BENCHMARK(BM_ListSingleSteps);

void BM_ListFullRedraw(benchmark::State& state) {
    Pane p;
    long redraws = 0;
    p.formatted = 0;
    for (auto _ : state) {
        tui::list_update(p.ui, p.w, tui::ListOp::redraw);
        ++redraws;
    }
    state.counters["rows"] = static_cast<double>(p.formatted) / static_cast<double>(redraws);
}
BENCHMARK(BM_ListFullRedraw);

}  // namespace

BENCHMARK_MAIN();
