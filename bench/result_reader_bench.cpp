// The result viewer's reader on a result file of 10000 lines: building the line table
// (the one pass at the viewer's start) and fetching one line (what each step of the pager
// costs in file work).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/private_files.h"
#include "search/result_reader.h"

namespace {

// A 10000-line result file in the temporary directory, removed at exit.
class ResultFile {
  public:
    ResultFile() : path_(std::filesystem::temp_directory_path() / "dslg_bench_result.tmp") {
        platform::remove_private_file(path_);
        auto out = platform::create_private_file(path_);
        out->write("  =======>      ***  Searching Complete File for \"2000370\"  ***\r\n");
        for (int i = 0; i < 9997; ++i) {
            if (i % 20 == 0) out->write("Completed on 03/07/96:\r\n");
            out->write(
                "STA119    JQT   2000370 TW         7491 01/08 01/08 1400   6 A/C REPAIR       "
                "1237\r\n");
        }
        out->write(
            "\r\n  =======>   *** Search for \"2000370\" 9997 Matches in 9997 Records ***\r\n");
        out->commit();
    }
    ~ResultFile() { platform::remove_private_file(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const ResultFile& result_file() {
    static const ResultFile file;
    return file;
}

void BM_IndexResultFile(benchmark::State& state) {
    for (auto _ : state) {
        search::ResultFileReader reader(platform::open_private_for_reading(result_file().path()));
        benchmark::DoNotOptimize(reader.line_count());
    }
}
BENCHMARK(BM_IndexResultFile)->Unit(benchmark::kMicrosecond);

void BM_FetchResultLine(benchmark::State& state) {
    search::ResultFileReader reader(platform::open_private_for_reading(result_file().path()));
    std::mt19937 random(7);
    for (auto _ : state) {
        std::string line = reader.line(random() % reader.line_count());
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_FetchResultLine);

}  // namespace

BENCHMARK_MAIN();
