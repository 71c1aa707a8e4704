#pragma once
// What the two form writers share: their inputs, their result, the page-end table of the
// print job, and the small reporter through which they show messages and advance the busy
// box (the screen belongs to the toolkit).
//
// Both writers build the whole stream in memory and hand it to the spool in one piece, so a
// template that turns out to be unusable half way leaves no partial job behind.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "platform/files.h"
#include "print/totals.h"
#include "shoplog/vehicle_line.h"

namespace print {

// The print job's page-end table has room for this many pages.
inline constexpr int MAX_PAGES = 10;
// Spool offset just behind the last byte of each page.
using PageEndOffsets = std::array<std::uint32_t, MAX_PAGES>;

struct FormMessage {
    std::vector<std::string> lines;
    std::vector<unsigned> tones;  // Hz, played in order
};

inline constexpr std::string_view TEMPLATES_MISSING_LINES[] = {
    "Cannot access printer template files *.FRM", "^Please check program installation!"};
inline constexpr int TEMPLATES_MISSING_TONES[] = {660, 330, 440};

// A dot-matrix template whose records break the format; %s is the file name.
inline constexpr char TEMPLATE_DAMAGED_FORMAT[] = "Printer template file %s is damaged!";
inline constexpr std::string_view TEMPLATE_DAMAGED_SECOND_LINE =
    "^Please check program installation!";
inline constexpr int TEMPLATE_DAMAGED_TONES[] = {660, 330, 440};

FormMessage templates_missing_message();
FormMessage template_damaged_message(std::string_view file_name);

class FormReporter {
  public:
    virtual ~FormReporter() = default;
    // An error shown as a help box (closed with Esc or a click), with its tones.
    virtual void show_error(const FormMessage& message) = 0;
    // One step of the busy box (please_wait with 1).
    virtual void advance_busy() = 0;
};

// A reporter that shows nothing (previews, benchmarks).
class SilentReporter final : public FormReporter {
  public:
    void show_error(const FormMessage&) override {}
    void advance_busy() override {}
};

struct FormInput {
    const config::ConfigRecord* config = nullptr;
    std::string form_date;                               // "MM/DD/YY", the headers of every page
    TourCounts tours;                                    // always given: the start-of-day count
    const ServiceTotals* totals = nullptr;               // null: totals are not printed
    std::span<const shoplog::VehicleLine* const> lines;  // in-shop lines, then completed lines
};

// Exit statuses the program ends with when a writer cannot obtain a buffer.
inline constexpr int EXIT_WORK_BUFFER = 11;
inline constexpr int EXIT_READER_BUFFER = 3;

struct FormResult {
    int pages = 0;        // pages written (1 or more), 0 could not start, -1 write error
    int exit_status = 0;  // nonzero: a buffer could not be obtained; end the program with it
    PageEndOffsets page_end_offsets{};
    std::string stream;  // the bytes written (also when formatting only)
};

// The completion date printed on a line: MM/DD of the form date for a completed line (its
// completion time is not empty), otherwise empty.
std::string completion_date(const shoplog::VehicleLine& line, std::string_view form_date);

// Ends page `page` (from 1) of the stream with the printer's end-of-page bytes and notes
// where the page ends.
void end_page(FormResult& result, std::string_view end_of_page, int page);

// Hands a formatted stream to the spool; turns a failed write into -1.
void write_stream(platform::OutputFile& spool, FormResult& result);

}  // namespace print
