// Word search over a large history file. The file and the word come from the environment
// (bench/search_vs_grep.sh makes a 1 GB file with history_gen and compares with grep):
//   DSLG_HISTORY_FILE  the history file
//   DSLG_SEARCH_WORD   the word (default: a vehicle number of history_gen's fleet)
// The result file is written beside the history file and removed afterwards.
// BM_WordSearchWithProgress is the same search with the search screen's busy box on a
// terminal: the box, the clock and every frame the screen writer makes of them (at most one
// a tick), sent to /dev/null. Goal: within 5 % of the search without it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "platform/private_files.h"
#include "platform/screen_diff.h"
#include "search/history_match.h"
#include "search/search_screen.h"
#include "support/forwarding_terminal.h"
#include "tui/tui.h"

namespace {

struct NoFeedback : search::SearchFeedback {};

// A display whose frames are made by the real screen writer and written to /dev/null; the
// rest is the headless display's (no input: the search never waits for any).
class FramedTerminal final : public testing_support::ForwardingTerminal {
  public:
    explicit FramedTerminal(platform::HeadlessTerminal& inner)
        : ForwardingTerminal(inner),
          writer_(inner.rows(), inner.cols(), {}),
          sink_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
    ~FramedTerminal() override { ::close(sink_); }
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;

    void set_cursor(int row, int col, platform::CursorShape shape) override {
        cursor_ = {row, col, shape};
    }
    void present() override {
        out_.clear();
        writer_.write_frame(inner_.cells(), cursor_, out_);
        ++frames;
        bytes += out_.size();
        if (!out_.empty() && ::write(sink_, out_.data(), out_.size()) < 0) bytes = 0;
    }

  private:
    platform::ScreenWriter writer_;
    platform::CursorState cursor_{};
    std::string out_;
    int sink_;
};

void word_search(benchmark::State& state, search::SearchFeedback& feedback) {
    const char* path = std::getenv("DSLG_HISTORY_FILE");
    if (path == nullptr) {
        state.SkipWithError("DSLG_HISTORY_FILE is not set");
        return;
    }
    const char* word = std::getenv("DSLG_SEARCH_WORD");
    const std::filesystem::path result_path = std::string(path) + ".result";
    std::uint64_t size = 0;
    search::SearchResult result;
    for (auto _ : state) {
        auto input = platform::open_private_for_reading(path);
        auto output = platform::create_private_file(result_path);
        if (!input || !output) {
            state.SkipWithError("cannot open the history file or create the result file");
            return;
        }
        size = input->size();
        search::WordSearch what;
        what.word = word ? word : "2000370";
        result = search::match_word_search(*input, *output, what, feedback);
        if (!output->commit()) state.SkipWithError("result file not written");
    }
    platform::remove_private_file(result_path);
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
    state.counters["matches"] = static_cast<double>(result.matches);
    state.counters["records"] = static_cast<double>(result.vehicle_lines);
}

void BM_WordSearchOfHistoryFile(benchmark::State& state) {
    NoFeedback feedback;
    word_search(state, feedback);
    // The CSV report wants the same counters in every row.
    state.counters["frames"] = 0;
    state.counters["frame_bytes"] = 0;
}
BENCHMARK(BM_WordSearchOfHistoryFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_WordSearchWithProgress(benchmark::State& state) {
    platform::FixedClock unused(platform::make_local_time(1996, 3, 10));
    platform::HeadlessTerminal display(unused);
    FramedTerminal terminal(display);
    platform::SystemClock clock;
    tui::Tui ui(terminal, clock);
    search::ToolkitSearchScreen screen(ui, nullptr);
    screen.show_searching();
    terminal.present();
    const std::uint64_t frames_before = terminal.frames;
    const std::uint64_t bytes_before = terminal.bytes;
    word_search(state, screen);
    state.counters["frames"] = static_cast<double>(terminal.frames - frames_before);
    state.counters["frame_bytes"] = static_cast<double>(terminal.bytes - bytes_before);
}
BENCHMARK(BM_WordSearchWithProgress)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
