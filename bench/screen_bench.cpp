// The toolkit core's hot paths: a poll with nothing to report (called in tight loops by
// every wait), and opening and closing a large box over a full screen (the saved-region
// copy that makes closing instant).

#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "tui/tui.h"

namespace {

struct Toolkit {
    explicit Toolkit(platform::HeadlessTerminal::Options options = {})
        : clock(platform::make_local_time(1996, 1, 22)), term(clock, options), ui(term, clock) {
        tui::wrap_off(ui);
    }
    platform::FixedClock clock;
    platform::HeadlessTerminal term;
    tui::Tui ui;
};

void BM_IdlePoll(benchmark::State& state) {
    Toolkit t;
    tui::Event ev;
    for (auto _ : state)
        benchmark::DoNotOptimize(tui::poll_event(t.ui, ev));
}
BENCHMARK(BM_IdlePoll);

void BM_OpenAndCloseBox(benchmark::State& state) {
    Toolkit t({.rows = 50, .cols = 80});
    for (auto _ : state) {
        tui::open_box(t.ui, 2, 2, 47, 77);
        tui::screen_pop(t.ui);
    }
    benchmark::DoNotOptimize(t.term.cells().data());
}
BENCHMARK(BM_OpenAndCloseBox);

}  // namespace

BENCHMARK_MAIN();
