// Random bytes through dslg-history's reader, fed in pieces of a size the first byte picks,
// each record through the CSV row writer and the report. The records and the damage must not
// depend on the pieces, every record is an 82-character line, and no row outgrows its room.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/csv_rows.h"
#include "history/history_reader.h"
#include "history/history_report.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Sink final : history::HistorySink {
    std::vector<std::string> seen;  // records and damage, in order
    std::uint64_t last_line = 0;
    history::CsvRowWriter rows;
    history::ReportBuilder report{history::PeriodKind::week};
    void record(const history::HistoryRecord& r) override {
        check(r.text.size() == history::RECORD_LINE_WIDTH);
        check(r.line_number >= last_line);
        last_line = r.line_number;
        char row[history::MAX_CSV_ROW + 16];
        const std::size_t n = rows.write(row, r);
        check(n <= history::MAX_CSV_ROW && n >= 2 && row[n - 1] == '\n');
        report.add(r);
        seen.push_back(std::to_string(r.line_number) + "R" + std::string(r.text));
    }
    void damaged(std::uint64_t line, std::string_view reason) override {
        check(line >= last_line);
        last_line = line;
        seen.push_back(std::to_string(line) + "D" + std::string(reason));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    Sink whole;
    history::HistoryReader whole_reader(whole);
    whole_reader.feed(bytes);
    whole_reader.finish();

    Sink pieces;
    history::HistoryReader piece_reader(pieces);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        piece_reader.feed(bytes.substr(at, piece));
    piece_reader.finish();

    check(whole.seen == pieces.seen);
    check(whole_reader.lines() == piece_reader.lines());
    const history::ReportData report = pieces.report.finish();
    check(report.total.completed <= pieces.seen.size());
    check(report.total.comebacks <= report.total.completed);
    (void)history::report_text(report, "fuzz");
    return 0;
}
