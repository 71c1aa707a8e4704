#pragma once
// The history as CSV (RFC 4180): a header row, then one row per record line, CR LF after
// each row. Texts go from the DOS code page 437 to UTF-8, every byte its glyph. A field
// holding a comma or a double quote is quoted, its quotes doubled. A text that a
// spreadsheet would take for a formula (it begins with =, +, - or @) gets a leading
// apostrophe, so opening the file never runs what a line's text says.
//
// Columns: the closeout date (ISO 8601), then the line's fields; the work order date and the
// date in shop as ISO 8601 dates with their year from the closeout date (a text that is no
// valid date is given as it stands).

#include <cstddef>
#include <string_view>

#include "history/history_reader.h"

namespace history {

inline constexpr std::string_view CSV_HEADER =
    "Closeout date,Station,Employee,Vehicle,Service code,Spare vehicle,Work order,"
    "Work order date,Date in shop,Time in shop,Days in shop,Reason,Completion time\r\n";

// The longest row write_csv_row can make (every byte three UTF-8 bytes, every field quoted).
inline constexpr std::size_t MAX_CSV_ROW = 512;

// Writes the rows of records. It keeps the text of the last closeout date, which the rows of
// one block share.
class CsvRowWriter {
  public:
    // Writes the row of a record (with its CR LF) at out, which has room for MAX_CSV_ROW
    // bytes; returns its length.
    std::size_t write(char* out, const HistoryRecord& record);

  private:
    // An in-shop date as ISO 8601 with its year; nullptr when the text is no valid date.
    char* write_date(char* out, std::string_view text) const;

    Date closeout_{};
    char closeout_text_[11] = {};  // "YYYY-MM-DD,"
    char year_text_[4] = {}, year_before_text_[4] = {};
};

}  // namespace history
