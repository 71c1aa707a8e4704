// Word search over a large history file. The file and the word come from the environment
// (bench/search_vs_grep.sh makes a 1 GB file with history_gen and compares with grep):
//   DSLG_HISTORY_FILE  the history file
//   DSLG_SEARCH_WORD   the word (default: a vehicle number of history_gen's fleet)
// The result file is written beside the history file and removed afterwards.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "search/history_match.h"
#include "tui/platform/private_files.h"

namespace {

struct NoFeedback : search::SearchFeedback {};

void BM_WordSearchOfHistoryFile(benchmark::State& state) {
    const char* path = std::getenv("DSLG_HISTORY_FILE");
    if (path == nullptr) {
        state.SkipWithError("DSLG_HISTORY_FILE is not set");
        return;
    }
    const char* word = std::getenv("DSLG_SEARCH_WORD");
    const std::filesystem::path result_path = std::string(path) + ".result";
    NoFeedback feedback;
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
BENCHMARK(BM_WordSearchOfHistoryFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
