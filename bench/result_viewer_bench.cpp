// The result viewer on a result file of 10000 lines (and on larger files, which it cuts at
// 10000): the time until the first page is on screen, the time of End, and the heap the
// viewer holds at its peak, which must not grow with the file.
//
// The display is headless; a terminal wrapper notes the moment of every wait for input, so
// that the time from the call to the first wait is the first page and the time between the
// first and the second wait is End.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "platform/private_files.h"
#include "search/result_viewer.h"
#include "support/forwarding_terminal.h"
#include "tui/tui.h"

// --- heap accounting: bytes live now and the peak since the last reset -------------------
namespace {
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size + sizeof(std::max_align_t));
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    const std::size_t now = live_bytes += size;
    std::size_t peak = peak_bytes.load();
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}
// The block came from malloc in operator new above; GCC sees only the new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - sizeof(std::max_align_t);
    live_bytes -= *static_cast<std::size_t*>(block);
    std::free(block);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// A headless terminal that notes when the program waits for input.
class TimedTerminal final : public testing_support::ForwardingTerminal {
  public:
    explicit TimedTerminal(platform::HeadlessTerminal& inner) : ForwardingTerminal(inner) {}
    std::vector<Clock::time_point> waits;

    void wait_input(std::chrono::milliseconds timeout, int extra_fd) override {
        waits.push_back(Clock::now());
        ForwardingTerminal::wait_input(timeout, extra_fd);
    }
};

// A result file of `lines` history lines in the temporary directory, removed at exit.
class ResultFile {
  public:
    explicit ResultFile(int lines)
        : path_(std::filesystem::temp_directory_path() /
                ("dslg_bench_viewer_" + std::to_string(lines) + ".tmp")) {
        platform::remove_private_file(path_);
        auto out = platform::create_private_file(path_);
        out->write("  =======>      ***  Searching Complete File for \"2000370\"  ***\r\n");
        for (int i = 0; i < lines; ++i) {
            if (i % 20 == 0) out->write("Completed on 03/07/96:\r\n");
            out->write(
                "STA119    JQT   2000370 TW         7491 01/08 01/08 1400   6 A/C REPAIR       "
                "1237\r\n");
        }
        out->write("\r\n  =======>   *** Search for \"2000370\" Matches ***\r\n");
        out->commit();
    }
    ~ResultFile() { platform::remove_private_file(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Session {
    double first_page_ms = 0;
    double end_ms = 0;
    std::size_t peak_heap = 0;
};

// One viewer run: End, then Esc.
Session view_once(const ResultFile& file) {
    platform::FixedClock clock(platform::make_local_time(1996, 1, 22));
    platform::HeadlessTerminal headless(clock);
    TimedTerminal terminal(headless);
    tui::Tui ui(terminal, clock);
    tui::wrap_off(ui);
    headless.key(tui::KEY_END);
    headless.key(tui::KEY_ESC);
    terminal.waits.reserve(16);

    const std::size_t before = live_bytes.load();
    peak_bytes = before;
    const Clock::time_point start = Clock::now();
    search::view_result_file(ui, 5, file.path(), nullptr);
    Session s;
    s.peak_heap = peak_bytes.load() - before;
    if (terminal.waits.size() >= 2) {
        s.first_page_ms =
            std::chrono::duration<double, std::milli>(terminal.waits[0] - start).count();
        s.end_ms = std::chrono::duration<double, std::milli>(terminal.waits[1] - terminal.waits[0])
                       .count();
    }
    return s;
}

void BM_ViewerFirstPageAndEnd(benchmark::State& state) {
    const ResultFile file(static_cast<int>(state.range(0)));
    double first_page = 0, end = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const Session s = view_once(file);
        state.SetIterationTime(s.first_page_ms / 1000.0);
        first_page = std::max(first_page, s.first_page_ms);
        end = std::max(end, s.end_ms);
        peak = std::max(peak, s.peak_heap);
    }
    state.counters["worst_first_page_ms"] = first_page;
    state.counters["worst_end_ms"] = end;
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file.path()));
}
// 10000 lines; then files of 10 and 100 times that, of which the viewer reads only 10000.
BENCHMARK(BM_ViewerFirstPageAndEnd)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
