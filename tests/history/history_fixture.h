/*
 * Takes a history from a string to results that tests can compare, by two routes. One drives the
 * reader directly with slices of a chosen size and keeps copies of the records and damage it
 * reports. The other runs the whole CSV writer with its options and tuning and reads the text back
 * from a file in memory, ready to be split into fields. Both describe damage with the same type,
 * so their lists can be compared directly.
 */
#pragma once
// Runs the history reader, the CSV and the report over bytes held in memory.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "history/history_run.h"
#include "search/memory_files.h"

namespace history_test {

struct Damage {
    std::uint64_t line;
    std::string reason;
    friend bool operator==(const Damage&, const Damage&) = default;
};

// Collects what the reader finds.
class CollectingSink final : public history::HistorySink {
  public:
    struct Record {
        history::Date closeout;
        std::uint64_t line;
        std::string text;
    };
    void record(const history::HistoryRecord& r) override {
        records.push_back({r.closeout, r.line_number, std::string(r.text)});
    }
    void damaged(std::uint64_t line, std::string_view reason) override {
        damage.push_back({line, std::string(reason)});
    }
    std::vector<Record> records;
    std::vector<Damage> damage;
};

// Feeds the bytes in pieces of at most piece bytes.
inline CollectingSink read_in_pieces(const std::string& bytes, std::size_t piece = SIZE_MAX) {
    CollectingSink sink;
    history::HistoryReader reader(sink);
    // The default piece takes all the bytes in one turn, and adding it to 0 ends the loop. A piece
    // of 0 would never advance.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        reader.feed(std::string_view(bytes).substr(at, piece));
    // Without this call a last line that has no line end would not be reported.
    reader.finish();
    return sink;
}

struct CsvRun {
    std::string csv;
    std::vector<Damage> damage;
    history::RunResult result;
};

// The CSV of the bytes, written through an OutputBuffer into a file in memory.
inline CsvRun csv_of(const std::string& bytes, const history::Options& options = {},
                     const history::RunTuning& tuning = {}) {
    CsvRun run;
    const int fd = memfd_create("csv", 0);
    {
        history::OutputBuffer out(fd, 4096);
        search_test::MemoryInput input(bytes, 1000);
        run.result = history::write_csv(
            input, options, out,
            [&run](std::uint64_t line, std::string_view reason) {
                run.damage.push_back({line, std::string(reason)});
            },
            tuning);
        // The buffer must be emptied before the size is taken below, or the end of the CSV would
        // be missing.
        out.flush();
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    run.csv.resize(static_cast<std::size_t>(size));
    // The lseek above left the file position at the end; pread reads from offset 0 regardless.
    if (size > 0) pread(fd, run.csv.data(), run.csv.size(), 0);
    close(fd);
    return run;
}

// The rows of RFC 4180 text, each a list of fields.
inline std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b. This must be
            // tested before the closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR LF outside quotes ends a row. A last row without it is not returned, so a
            // cut-off CSV shows up as a missing row.
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

}  // namespace history_test
