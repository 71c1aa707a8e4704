/*
 * Gives the form writers their template error messages and finishes their stream: end_page closes
 * pages in the FormResult in memory, and write_stream then sends whatever that stream holds to the
 * spool in one write.
 */
#include "print/form_output.h"

#include <cstdio>

#include "print/stream_text.h"

namespace print {

FormMessage templates_missing_message() {
    return {{std::string(TEMPLATES_MISSING_LINES[0]), std::string(TEMPLATES_MISSING_LINES[1])},
            {std::begin(TEMPLATES_MISSING_TONES), std::end(TEMPLATES_MISSING_TONES)}};
}

FormMessage template_damaged_message(std::string_view file_name) {
    std::string first;
    // The copy supplies the terminating null that %s needs and a string_view need not have.
    append_format(first, TEMPLATE_DAMAGED_FORMAT, std::string(file_name).c_str());
    return {{first, std::string(TEMPLATE_DAMAGED_SECOND_LINE)},
            {std::begin(TEMPLATE_DAMAGED_TONES), std::end(TEMPLATE_DAMAGED_TONES)}};
}

std::string completion_date(const shoplog::VehicleLine& line, std::string_view form_date) {
    if (shoplog::slot_text(line.completion_time).empty()) return {};
    return std::string(form_date.substr(0, 5));
}

void end_page(FormResult& result, std::string_view end_of_page, int page) {
    result.stream += end_of_page;
    // Taken after the append, so 500 bytes plus a 2-byte ending records 502. Page 1 fills slot 0;
    // page must be 1 to MAX_PAGES.
    result.page_end_offsets[static_cast<std::size_t>(page - 1)] =
        static_cast<std::uint32_t>(result.stream.size());
}

void write_stream(platform::OutputFile& spool, FormResult& result) {
    // A 0 or -1 from formatting is kept, and the spool stays untouched.
    if (result.pages < 1) return;
    if (!spool.write(result.stream) || !spool.ok()) result.pages = -1;
}

}  // namespace print
