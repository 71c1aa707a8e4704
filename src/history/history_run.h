#pragma once
// One run of dslg-history over an open history file: the records within the dates go to the
// CSV or the report, every damaged line to the damage sink.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "history/command_line.h"
#include "history/history_reader.h"
#include "history/history_report.h"
#include "history/output_buffer.h"
#include "platform/files.h"

namespace history {

using DamageReport = std::function<void(std::uint64_t line_number, std::string_view reason)>;

struct RunResult {
    bool read_whole = true;  // the file was read to its end
    std::uint64_t records = 0;
    std::uint64_t damaged = 0;
};

// How the work is shared out: the file is read in blocks of block_bytes; the lines of each
// block (from the end of the line begun before it to its last line end) are read and made
// into CSV rows or the report's facts by one of `workers` threads, the rows written in file
// order and the facts added up in one more thread. workers 0: as the machine has cores (at
// most 8); 1: everything in the calling thread.
struct RunTuning {
    std::size_t block_bytes = std::size_t{1} << 20;
    unsigned workers = 0;
};

// The CSV with its header row into out.
RunResult write_csv(platform::InputFile& input, const Options& options, OutputBuffer& out,
                    const DamageReport& damage, const RunTuning& tuning = {});

// The report's figures.
RunResult gather_report(platform::InputFile& input, const Options& options, ReportData& data,
                        const DamageReport& damage, const RunTuning& tuning = {});

}  // namespace history
