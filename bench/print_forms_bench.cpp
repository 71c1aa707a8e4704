// Formatting a 200-line laser job and a 154-line Epson job with the shipped templates; the
// spool size of each job is reported as a counter.

#include <benchmark/benchmark.h>

#include "../tools/print_preview/demo_form.h"
#include "platform/files.h"

namespace {

// The shipped templates in the source tree, wherever the program runs from.
const platform::Files TEMPLATES{std::filesystem::path(DSLG_SOURCE_DIR) / "data" / "templates"};

void laser_200_lines(benchmark::State& state) {
    const auto demo = preview::make_demo_form(200, 25);
    print::SilentReporter reporter;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto r = print::format_laser_form(TEMPLATES, preview::demo_input(*demo), reporter);
        bytes = r.stream.size();
        benchmark::DoNotOptimize(r.pages);
    }
    if (bytes == 0) state.SkipWithError("the templates cannot be read");
    state.counters["spool_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(laser_200_lines)->Unit(benchmark::kMillisecond);

void epson_154_lines(benchmark::State& state) {
    const auto demo = preview::make_demo_form(154, 25);
    print::SilentReporter reporter;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto r =
            print::format_dot_matrix_form(TEMPLATES, preview::demo_input(*demo), reporter);
        bytes = r.stream.size();
        benchmark::DoNotOptimize(r.pages);
    }
    if (bytes == 0) state.SkipWithError("the templates cannot be read");
    state.counters["spool_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(epson_154_lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
