#pragma once
// Reading the history file as the closeouts wrote it, and as years in a real shop leave it.
//
// The file is CR LF text in blocks: a header "Completed on MM/DD/YY:" and one 82-character
// record line per vehicle (the 77-character line text, a blank, the completion time in four
// characters). The reader takes the bytes in any pieces, once from start to end, and keeps
// at most one short line of them between pieces, so a file of any size is read in bounded
// memory. What it makes of a line:
//   - a header sets the closeout date of the record lines after it; a header repeated (the
//     closeout run twice on one day) simply sets it again;
//   - a record line after a header is a record;
//   - anything else is damage: reported with its line number and skipped. A torn line that
//     ends in a whole header (the next closeout appended after a closeout that was cut off)
//     still gives that header. NUL bytes split a line: what stands between them is taken as
//     lines of its own (a crash can leave a run of NULs in front of the next block).
// Lines end with LF, CR LF being the rule; the last line may lack its line end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/history_dates.h"

namespace history {

inline constexpr std::size_t RECORD_LINE_WIDTH = 82;
inline constexpr std::string_view HEADER_START = "Completed on ";
inline constexpr std::size_t HEADER_WIDTH = 22;  // "Completed on MM/DD/YY:"
inline constexpr std::string_view RECORD_BEFORE_ANY_HEADER = "a record line before any header";

// The fields of a record line, in their order on the line.
enum class Field {
    station,
    employee,
    vehicle,
    service_code,
    spare_vehicle,
    work_order_number,
    work_order_date,
    date_in_shop,
    time_in_shop,
    days_in_shop,
    reason,
    completion_time,
};
inline constexpr std::size_t FIELD_COUNT = 12;

struct FieldColumns {
    std::size_t start;  // 0-based column
    std::size_t width;
};
inline constexpr std::array<FieldColumns, FIELD_COUNT> FIELD_COLUMNS = {{
    {0, 9},    // station
    {10, 5},   // employee
    {16, 7},   // vehicle
    {24, 2},   // service code
    {27, 7},   // spare vehicle
    {35, 4},   // work order number
    {40, 5},   // work order date
    {46, 5},   // date in shop
    {52, 4},   // time in shop
    {57, 3},   // days in shop, right-aligned
    {61, 16},  // reason
    {78, 4},   // completion time
}};

struct HistoryRecord {
    Date closeout;
    std::uint64_t line_number = 0;  // from 1
    std::string_view text;          // the 82 characters

    // The field's text without the blanks that pad it. The completion time of a line
    // completed without one ("000 ") is empty.
    std::string_view field(Field field) const;
};

inline std::string_view HistoryRecord::field(Field which) const {
    const FieldColumns columns = FIELD_COLUMNS[static_cast<std::size_t>(which)];
    const char* const first = text.data() + columns.start;
    const char* begin = first;
    const char* end = first + columns.width;
    while (end > begin && end[-1] == ' ')
        --end;
    if (which == Field::days_in_shop) {
        while (begin < end && *begin == ' ')
            ++begin;
    } else if (which == Field::completion_time && end - begin == 3 && first[0] == '0' &&
               first[1] == '0' && first[2] == '0') {
        end = begin;  // completed without a time: the closeout wrote "000 "
    }
    return {begin, static_cast<std::size_t>(end - begin)};
}

// Where the reader's findings go.
class HistorySink {
  public:
    virtual ~HistorySink() = default;
    virtual void record(const HistoryRecord& record) = 0;
    virtual void damaged(std::uint64_t line_number, std::string_view reason) = 0;
    // Of a reader whose closeout comes from bytes read elsewhere: a record line before the
    // first header it has seen. It is the earlier closeout's record when there was one,
    // otherwise damage (RECORD_BEFORE_ANY_HEADER). The record's closeout is not set.
    virtual void record_of_earlier_closeout(const HistoryRecord&) {}
};

// A line begun in earlier bytes and not ended yet: of a very long line only the last bytes
// are kept (enough to find a header at its end).
struct PartialLine {
    std::string text;
    std::uint64_t length = 0;  // of the whole line so far
    bool cut = false;          // text is only the end of it

    void append(std::string_view bytes);
};

class HistoryReader {
  public:
    explicit HistoryReader(HistorySink& sink) : sink_(sink) {}
    // A reader of a part of the file that begins with the rest of the line `begun`. Its
    // records before its first header go to record_of_earlier_closeout; line numbers count
    // from the part's first line.
    HistoryReader(HistorySink& sink, PartialLine begun)
        : sink_(sink), carry_(std::move(begun)), earlier_closeout_(true) {}

    // The next bytes of the file.
    void feed(std::string_view bytes);
    // The end of the file: the last line, with or without its line end.
    void finish();

    std::uint64_t lines() const { return line_number_; }
    // The date of the last header read, if any.
    std::optional<Date> closeout() const {
        return have_date_ ? std::optional<Date>(closeout_) : std::nullopt;
    }

  private:
    void line(std::string_view text, bool cut);
    // Takes a header or record; otherwise returns why the piece is damage. length: the
    // piece's length in the file (a cut piece is longer than what was kept of it).
    std::string take_piece(std::string_view piece, bool cut, std::uint64_t length);

    HistorySink& sink_;
    std::uint64_t line_number_ = 0;
    bool have_date_ = false;
    Date closeout_;
    PartialLine carry_;  // the start of a line that began in an earlier piece
    bool earlier_closeout_ = false;
};

// Whether the text is a header; its date when it is.
bool parse_header(std::string_view text, Date& date);
// Whether the text has the shape of a record line: 82 characters, blanks between fields.
bool is_record_line(std::string_view text);

}  // namespace history
