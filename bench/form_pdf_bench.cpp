// Drawing a 200-line laser job and a 154-line Epson job into a PDF (what a render or pdf
// printer port has the renderer do), beside formatting the same job. The PDF size is
// reported as a counter.

#include <benchmark/benchmark.h>

#include "../tools/print_preview/demo_form.h"
#include "../tools/print_preview/print_render.h"
#include "platform/files.h"

namespace {

const platform::Files TEMPLATES{std::filesystem::path(DSLG_SOURCE_DIR) / "data" / "templates"};

std::string format(bool laser, int lines) {
    const auto demo = preview::make_demo_form(lines, 25);
    print::SilentReporter reporter;
    return (laser ? print::format_laser_form(TEMPLATES, preview::demo_input(*demo), reporter)
                  : print::format_dot_matrix_form(TEMPLATES, preview::demo_input(*demo), reporter))
        .stream;
}

void format_laser_200_lines(benchmark::State& state) {
    if (format(true, 200).empty()) state.SkipWithError("the templates cannot be read");
    for (auto _ : state)
        benchmark::DoNotOptimize(format(true, 200));
}
BENCHMARK(format_laser_200_lines)->Unit(benchmark::kMillisecond);

void pdf(benchmark::State& state, bool laser, int lines) {
    const std::string stream = format(laser, lines);
    if (stream.empty()) state.SkipWithError("the templates cannot be read");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto out = preview::pdf_of(
            preview::interpret(stream, laser ? preview::Language::pcl : preview::Language::escp));
        bytes = out ? out->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void pdf_of_laser_200_lines(benchmark::State& state) {
    pdf(state, true, 200);
}
BENCHMARK(pdf_of_laser_200_lines)->Unit(benchmark::kMillisecond);

void pdf_of_epson_154_lines(benchmark::State& state) {
    pdf(state, false, 154);
}
BENCHMARK(pdf_of_epson_154_lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
