// A keystroke on the main screen: the key dispatched through the menu bar and the pane, and
// the frame the real terminal would send for it (the screen writer's bytes). Goal: a key
// handled and its frame made within 1 ms; bytes per cursor step in the 14-row upper pane
// reported (goal: below 300).
//
// Cases: a step inside the window (two rows and the scroll bar change) and a step at the
// window's edge (the rows scroll by one: every row of the pane changes).

#include <benchmark/benchmark.h>

#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/screen_steps.h"
#include "shoplog/vehicle_line.h"
#include "tui/events.h"
#include "tui/platform/clock.h"
#include "tui/platform/console.h"
#include "tui/platform/files.h"
#include "tui/platform/headless_terminal.h"
#include "tui/platform/screen_diff.h"

namespace {

// The program on a 25-row display with a full in-shop list of different lines.
struct MainScreenBench {
    MainScreenBench()
        : clock(platform::make_local_time(1996, 3, 10, 9, 0)),
          term(clock),
          files(std::filesystem::temp_directory_path()),
          program(clock, console, files, &term),
          writer(25, 80, {}) {
        app::set_start_help_and_focus(program);
        app::set_up_list_windows(program);
        shoplog::LineList& lines = program.shop_log.in_shop_lines;
        for (int i = 0; i < shoplog::MAX_LINES; ++i) {
            auto line = std::make_unique<shoplog::VehicleLine>();
            *line = shoplog::VehicleLine{};
            const std::string number = std::to_string(1000000 + i * 7919);
            shoplog::set_slot(line->station_id, i % 2 ? "NORTH" : "EAST GRG");
            shoplog::set_slot(line->vehicle_number, number);
            shoplog::set_slot(line->date_in_shop, "03/0" + std::to_string(1 + i % 9));
            shoplog::set_slot(line->time_in_shop, "0850");
            shoplog::set_slot(line->days_in_shop, " " + std::to_string(10 - i % 9));
            shoplog::set_slot(line->reason, "REASON " + std::to_string(i));
            lines.lines[static_cast<std::size_t>(i)] = std::move(line);
        }
        lines.count = shoplog::MAX_LINES;
        app::open_main_screen(program);
        writer.write_frame(term.cells(), {}, out);
    }

    // One key through the main loop's dispatch, then the frame for what changed.
    void key(std::uint16_t code) {
        tui::Event ev;
        ev.ev_type = tui::EV_KEY;
        ev.ev_code = code;
        app::dispatch_event(program, ev);
        out.clear();
        writer.write_frame(term.cells(), {}, out);
        bytes += out.size();
        ++frames;
    }

    tui::ListWindow& pane() { return program.main_screen.in_shop_window; }

    platform::FixedClock clock;
    platform::HeadlessTerminal term;
    platform::ScriptedConsole console;
    platform::Files files;
    app::Program program;
    platform::ScreenWriter writer;
    std::string out;
    std::size_t bytes = 0;
    std::size_t frames = 0;
};

void report(benchmark::State& state, const MainScreenBench& b) {
    state.counters["bytes_per_step"] =
        b.frames ? static_cast<double>(b.bytes) / static_cast<double>(b.frames) : 0.0;
}

// Down and Up between the first and the last row of the window: no scrolling.
void BM_KeyStepInsideThePane(benchmark::State& state) {
    MainScreenBench b;
    const int rows = b.pane().lw_bottom - b.pane().lw_top + 1;
    bool down = true;
    for (auto _ : state) {
        if (down && b.pane().lw_cursor_row == rows) down = false;
        if (!down && b.pane().lw_cursor_row == 1) down = true;
        b.key(down ? tui::KEY_DOWN : tui::KEY_UP);
    }
    report(state, b);
}
BENCHMARK(BM_KeyStepInsideThePane)->Unit(benchmark::kMicrosecond);

// Down on the window's last row (a held arrow key over a long list): the pane scrolls.
void BM_KeyStepScrollingThePane(benchmark::State& state) {
    MainScreenBench b;
    b.key(tui::KEY_PGDN);
    b.bytes = b.frames = 0;
    for (auto _ : state) {
        if (b.pane().lw_index == b.pane().lw_count - 1) {
            state.PauseTiming();
            b.key(tui::KEY_HOME);
            b.key(tui::KEY_PGDN);
            b.bytes = b.frames = 0;
            state.ResumeTiming();
        }
        b.key(tui::KEY_DOWN);
    }
    report(state, b);
}
BENCHMARK(BM_KeyStepScrollingThePane)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
