// A keystroke on the main screen: the key dispatched through the menu bar and the pane, and
// the frame the real terminal would send for it (the screen writer's bytes). Goal: a key
// handled and its frame made within 1 ms; bytes per cursor step in the 14-row upper pane
// reported (goal: below 300, also in direct colour), for 16 colours, the 256-colour palette
// and direct colour.
//
// Cases: a step inside the window (two rows and the scroll bar change) and a step at the
// window's edge (the rows scroll by one: every row of the pane moves, which the writer
// sends as a scroll of the pane's rows), on a 25-row display (a 14-row upper pane) and a
// 50-row one (33 rows).

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/screen_steps.h"
#include "colour_depths.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless_terminal.h"
#include "platform/screen_diff.h"
#include "shoplog/vehicle_line.h"
#include "tui/events.h"

namespace {

platform::HeadlessTerminal::Options display_of(int rows) {
    platform::HeadlessTerminal::Options options;
    options.rows = rows;
    return options;
}

std::string numbered(std::string text, int n) {
    text += std::to_string(n);
    return text;
}

// A display that cannot scroll part of the screen: the bytes a step would cost without.
platform::DisplayStyle without_scrolling(platform::DisplayStyle style) {
    style.scroll_region = style.scroll_by_count = style.insert_delete_lines = false;
    return style;
}

// The program on a display of so many rows with a full in-shop list of different lines.
struct MainScreenBench {
    // With `compare`, each frame is also made for a display that cannot scroll.
    MainScreenBench(int rows, bool compare, platform::DisplayStyle style = {})
        : clock(platform::make_local_time(1996, 3, 10, 9, 0)),
          term(clock, display_of(rows)),
          files(std::filesystem::temp_directory_path()),
          program(clock, console, files, &term),
          writer(rows, 80, style) {
        if (compare) plain_writer.emplace(rows, 80, without_scrolling(style));
        app::set_start_help_and_focus(program);
        app::set_up_list_windows(program);
        shoplog::LineList& lines = program.shop_log.in_shop_lines;
        for (int i = 0; i < shoplog::MAX_LINES; ++i) {
            auto line = std::make_unique<shoplog::VehicleLine>();
            *line = shoplog::VehicleLine{};
            const std::string number = std::to_string(1000000 + i * 7919);
            shoplog::set_slot(line->station_id, i % 2 ? "NORTH" : "EAST GRG");
            shoplog::set_slot(line->vehicle_number, number);
            shoplog::set_slot(line->date_in_shop, numbered("03/0", 1 + i % 9));
            shoplog::set_slot(line->time_in_shop, "0850");
            shoplog::set_slot(line->days_in_shop, numbered(" ", 10 - i % 9));
            shoplog::set_slot(line->reason, numbered("REASON ", i));
            lines.lines[static_cast<std::size_t>(i)] = std::move(line);
        }
        lines.count = shoplog::MAX_LINES;
        app::open_main_screen(program);
        writer.write_frame(term.cells(), {}, out);
        if (plain_writer) plain_writer->write_frame(term.cells(), {}, out);
    }

    // One key through the main loop's dispatch, then the frame for what changed; its bytes
    // counted unless it only sets up the next steps.
    void key(std::uint16_t code, bool counted = true) {
        tui::Event ev;
        ev.ev_type = tui::EventType::key;
        ev.ev_code = code;
        app::dispatch_event(program, ev);
        out.clear();
        writer.write_frame(term.cells(), {}, out);
        const std::size_t sent = out.size();
        out.clear();
        if (plain_writer) plain_writer->write_frame(term.cells(), {}, out);
        if (!counted) return;
        bytes += sent;
        plain_bytes += out.size();
        ++frames;
    }

    tui::ListWindow& pane() { return program.main_screen.in_shop_window; }

    platform::FixedClock clock;
    platform::HeadlessTerminal term;
    platform::ScriptedConsole console;
    platform::Files files;
    app::Program program;
    platform::ScreenWriter writer;
    std::optional<platform::ScreenWriter> plain_writer;
    std::string out;
    std::size_t bytes = 0;
    std::size_t plain_bytes = 0;
    std::size_t frames = 0;
};

int pane_rows(MainScreenBench& b) {
    return b.pane().lw_bottom - b.pane().lw_top + 1;
}

// Down and Up between the first and the last row of the window: no scrolling.
void step_inside(MainScreenBench& b, bool& down) {
    if (down && b.pane().lw_cursor_row == pane_rows(b)) down = false;
    if (!down && b.pane().lw_cursor_row == 1) down = true;
    b.key(down ? tui::KEY_DOWN : tui::KEY_UP);
}

// Down on the window's last row (a held arrow key over a long list): the pane scrolls.
// At the list's end it starts over (uncounted).
void step_scrolling(MainScreenBench& b, benchmark::State* timed) {
    if (b.pane().lw_index == tui::list_count(b.pane()) - 1) {
        if (timed) timed->PauseTiming();
        b.key(tui::KEY_HOME, false);
        b.key(tui::KEY_PGDN, false);
        if (timed) timed->ResumeTiming();
    }
    b.key(tui::KEY_DOWN);
}

// The bytes per step, and for comparison (outside the timing) the bytes of the same steps
// on a display that cannot scroll.
void report(benchmark::State& state, const MainScreenBench& timed, MainScreenBench& compared) {
    auto per_step = [](std::size_t bytes, std::size_t frames) {
        return frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0;
    };
    state.counters["bytes_per_step"] = per_step(timed.bytes, timed.frames);
    state.counters["without_scrolling"] = per_step(compared.plain_bytes, compared.frames);
    state.counters["pane_rows"] = pane_rows(compared);
}

constexpr int COMPARED_STEPS = 200;

void BM_KeyStepInsideThePane(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const platform::DisplayStyle style = bench_support::style_of_colours(state, 1);
    MainScreenBench b(rows, false, style);
    bool down = true;
    for (auto _ : state)
        step_inside(b, down);
    MainScreenBench compared(rows, true, style);
    down = true;
    for (int i = 0; i < COMPARED_STEPS; ++i)
        step_inside(compared, down);
    report(state, b, compared);
}
BENCHMARK(BM_KeyStepInsideThePane)
    ->ArgsProduct({{25, 50}, {16, 256, 24}})
    ->Unit(benchmark::kMicrosecond);

void BM_KeyStepScrollingThePane(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const platform::DisplayStyle style = bench_support::style_of_colours(state, 1);
    MainScreenBench b(rows, false, style);
    b.key(tui::KEY_PGDN, false);
    for (auto _ : state)
        step_scrolling(b, &state);
    MainScreenBench compared(rows, true, style);
    compared.key(tui::KEY_PGDN, false);
    for (int i = 0; i < COMPARED_STEPS; ++i)
        step_scrolling(compared, nullptr);
    report(state, b, compared);
}
BENCHMARK(BM_KeyStepScrollingThePane)
    ->ArgsProduct({{25, 50}, {16, 256, 24}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
