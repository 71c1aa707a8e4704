// The screen writer: bytes sent for one changed row and for a whole 80 x 25 repaint (in 16
// colours, the 256-colour palette and direct colour), and
// the time to find a frame's differences on 80 x 50 (goal: under 50 us), also where a
// 36-row block scrolls by a line each frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colour_depths.h"
#include "platform/screen_diff.h"

namespace {

using platform::Cell;

// A busy screen: text in several colours, as the main screen of the program looks.
std::vector<Cell> busy_frame(int rows, int cols, int seed) {
    std::vector<Cell> frame(static_cast<std::size_t>(rows * cols));
    for (int i = 0; i < rows * cols; ++i) {
        const int row = i / cols;
        frame[static_cast<std::size_t>(i)] =
            Cell{static_cast<std::uint8_t>('A' + (i + seed) % 26),
                 static_cast<std::uint8_t>(row < 5 ? 0x4E : (row % 7 == 0 ? 0x4F : 0x17))};
    }
    return frame;
}

void BM_OneChangedRow(benchmark::State& state) {
    platform::ScreenWriter writer(25, 80, {});
    std::vector<Cell> frame = busy_frame(25, 80, 0);
    std::string out;
    writer.write_frame(frame, {}, out);
    std::size_t bytes = 0;
    int flip = 0;
    for (auto _ : state) {
        ++flip;
        for (int col = 0; col < 80; ++col)
            frame[10 * 80 + col].ch = static_cast<std::uint8_t>('a' + (col + flip) % 26);
        out.clear();
        writer.write_frame(frame, {}, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneChangedRow);

void BM_FullRepaint80x25(benchmark::State& state) {
    platform::ScreenWriter writer(25, 80, bench_support::style_of_colours(state, 0));
    const std::vector<Cell> frame = busy_frame(25, 80, 3);
    std::string out;
    for (auto _ : state) {
        writer.forget();
        out.clear();
        writer.write_frame(frame, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_sent"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullRepaint80x25)->Arg(16)->Arg(256)->Arg(24);

// Two frames that differ in every fourth row, alternated: the cost of the comparison and
// of the bytes for what changed.
void BM_Difference80x50(benchmark::State& state) {
    platform::ScreenWriter writer(50, 80, {});
    std::vector<Cell> a = busy_frame(50, 80, 0);
    std::vector<Cell> b = a;
    for (int row = 0; row < 50; row += 4)
        for (int col = 10; col < 30; ++col)
            b[static_cast<std::size_t>(row * 80 + col)].attr = 0x1F;
    std::string out;
    writer.write_frame(a, {}, out);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        out.clear();
        writer.write_frame(flip ? b : a, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Difference80x50)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame80x50(benchmark::State& state) {
    platform::ScreenWriter writer(50, 80, {});
    const std::vector<Cell> a = busy_frame(50, 80, 0);
    std::string out;
    writer.write_frame(a, {}, out);
    for (auto _ : state) {
        out.clear();
        writer.write_frame(a, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_UnchangedFrame80x50)->Unit(benchmark::kMicrosecond);

// Rows 5 to 40 of a busy 80 x 50 screen move up a line each frame and a new row comes in
// at the bottom, as a held arrow key does to a long list pane.
void BM_ScrollingBlock80x50(benchmark::State& state) {
    platform::ScreenWriter writer(50, 80, {});
    std::vector<Cell> frame = busy_frame(50, 80, 0);
    std::string out;
    writer.write_frame(frame, {}, out);
    int line = 0;
    for (auto _ : state) {
        std::copy(frame.begin() + 5 * 80, frame.begin() + 40 * 80, frame.begin() + 4 * 80);
        ++line;
        for (int col = 0; col < 80; ++col)
            frame[static_cast<std::size_t>(39 * 80 + col)] =
                Cell{static_cast<std::uint8_t>('a' + (col * 7 + line) % 26), 0x17};
        out.clear();
        writer.write_frame(frame, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_sent"] = static_cast<double>(out.size());
}
BENCHMARK(BM_ScrollingBlock80x50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
