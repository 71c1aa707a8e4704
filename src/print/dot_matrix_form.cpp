/*
 * Builds the whole print stream in memory, then hands it to the spool in one step. Page 1 is
 * merged from one template and the continuation pages from another; a single TemplateReader is
 * opened on each in turn and rewound around every page. The merge adds up the height fed so far
 * and compares it with the slot list: when a record's feed would pass a slot, the slot's text is
 * written first and the feed is divided. One LineFeed runs through all the pages, so its index
 * tells which vehicle line is next and when the job is done.
 */
#include "print/dot_matrix_form.h"

#include <algorithm>
#include <new>

#include "print/stream_text.h"
#include "shoplog/dates.h"

namespace print {
namespace {

constexpr char ESC = '\033';
// A form feed, then the printer reset, so that each page starts from the printer's default
// settings.
constexpr char END_OF_PAGE[] = "\f\033@";

int margin(int value) {
    return std::clamp(value, 0, 100);
}

// Where the parameter byte of the first ESC J before the graphics command is, or npos.
std::size_t feed_offset(const TemplateRecord& record) {
    const std::string& b = record.bytes;
    std::size_t i = 0;
    while (i + 1 < record.graphics_offset) {
        if (b[i] == ESC && b[i + 1] == '$') {
            // The command and its two position bytes are skipped together, since a position byte
            // could otherwise be taken for the start of a command.
            i += 4;
        } else if (b[i] == ESC && b[i + 1] == 'J') {
            return i + 2 < record.graphics_offset ? i + 2 : std::string::npos;
        } else {
            ++i;
        }
    }
    return std::string::npos;
}

}  // namespace

int dot_matrix_top_offset(const config::ConfigRecord& config) {
    // A margin of 25 gives 25 * 180 / 100 = 45 steps. The division rounds down, so 7 gives 12.
    return margin(config.top_margin.get()) * 180 / 100;
}

int dot_matrix_left_offset(const config::ConfigRecord& config) {
    return margin(config.left_margin.get()) * 60 / 100;
}

std::vector<std::string> dot_matrix_page1_texts(const FormInput& input) {
    const config::ConfigRecord& config = *input.config;
    // The places in this list are the text numbers of the page 1 slots: 0 is the header line, 1 to
    // 3 the tours and 4 the totals row. A text left empty keeps the others on their rows.
    std::vector<std::string> texts(5);
    const std::string city(shoplog::slot_text(config.city_state_zip));
    const std::string location(shoplog::slot_text(config.grg_location));
    append_format(texts[0], " %-43s%-47s%s", city.c_str(), location.c_str(),
                  input.form_date.c_str());
    auto services = [](std::string& text, const std::array<std::int16_t, SERVICE_COLUMNS>& c) {
        append_format(text, "%5d%6d%7d%7d%7d%6d%7d%6d%7d%7d%7d%6d%6d", c[0], c[1], c[2], c[3], c[4],
                      c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12]);
    };
    // Without totals only tour 1's begin day is printed, and the remaining texts stay empty.
    if (input.totals == nullptr) {
        append_format(texts[1], "%5d", input.tours.begin(1));
        return texts;
    }
    for (int tour = 1; tour <= TOUR_COUNT; ++tour) {
        if (!tour_is_set(config, tour)) continue;
        std::string& text = texts[static_cast<std::size_t>(tour)];
        append_format(text, "%5d%9d    ", input.tours.begin(tour), input.tours.end(tour));
        services(text, input.totals->rows[static_cast<std::size_t>(tour)]);
    }
    // The 18 spaces are as wide as a tour row's begin day, end day and gap (5 + 9 + 4), which puts
    // the totals under the same service columns.
    texts[4] = std::string(18, ' ');
    services(texts[4], input.totals->rows[0]);
    return texts;
}

std::string dot_matrix_date_line(std::string_view form_date) {
    std::string text;
    // The date is right-aligned to end at character 98. The precision carries the length because a
    // string_view need not end in a zero byte.
    append_format(text, "\r%98.*s\r", static_cast<int>(form_date.size()), form_date.data());
    return text;
}

void write_dot_matrix_line(std::string& stream, const shoplog::VehicleLine& line,
                           bool page1_columns, int left_offset, std::string_view form_date) {
    using shoplog::slot_text;
    const int* columns = page1_columns ? DOT_MATRIX_PAGE1_COLUMNS : DOT_MATRIX_CONTINUATION_COLUMNS;
    const std::string done_date = completion_date(line, form_date);
    const std::string_view values[13] = {
        slot_text(line.station_id),      slot_text(line.employee),
        slot_text(line.vehicle_number),  slot_text(line.service_code),
        slot_text(line.spare_vehicle),   slot_text(line.work_order_number),
        slot_text(line.work_order_date), slot_text(line.date_in_shop),
        slot_text(line.time_in_shop),    done_date,
        slot_text(line.completion_time), slot_text(line.days_in_shop),
        slot_text(line.reason)};
    // A vehicle more than one day in the shop gets its line in the second colour, except the
    // completion date and time. The employee field joins in only when it starts with "*";
    // otherwise it is switched back explicitly, because the station before it may have turned the
    // colour on.
    const bool late = shoplog::days_in_shop_value(line) > 1;
    const std::string_view day_colour = late ? "\033r1" : "";
    const std::string_view employee_colour =
        !values[1].empty() && values[1][0] == '*' ? day_colour : std::string_view("\033r0");
    // The colour written before each field, and after the last.
    const std::string_view before[13] = {
        day_colour, employee_colour, day_colour, "",         "", "", "", "",
        "",         "\033r0",        "",         day_colour, ""};
    stream += '\r';
    for (int f = 0; f < 13; ++f) {
        stream += before[f];
        stream += "\033$";
        append_le16(stream, static_cast<unsigned>(columns[f] + left_offset));
        // The precision is the value's full length, so the width pads a short value but does not
        // cut a long one. The next field still starts at its own column, as each is placed by
        // absolute position.
        append_format(stream, "%*.*s", DOT_MATRIX_FIELD_WIDTHS[f],
                      static_cast<int>(values[f].size()), values[f].data());
    }
    stream += "\033r0";
}

void write_slot(std::string& stream, const DotMatrixSlot& slot, int feed,
                std::span<const std::string> texts, LineFeed& lines) {
    stream += "\r\033J";
    stream.push_back(static_cast<char>(feed & 0xFF));
    stream += "\033x\001\033$";
    append_le16(stream, static_cast<unsigned>(lines.left_offset));
    if (slot.text >= 0) {
        if (static_cast<std::size_t>(slot.text) < texts.size())
            stream += texts[static_cast<std::size_t>(slot.text)];
    } else if (lines.next < lines.lines.size()) {
        // The columns are chosen by the line's index in the job, not by the page. This works
        // because page 1 has exactly 14 line slots, so index 14 is the first line of page 2.
        write_dot_matrix_line(stream, *lines.lines[lines.next],
                              lines.next < static_cast<std::size_t>(DOT_MATRIX_PAGE1_LINES),
                              lines.left_offset, lines.form_date);
        ++lines.next;
    }
}

bool merge_template_page(std::string& stream, TemplateReader& reader,
                         std::span<const DotMatrixSlot> slots, std::span<const std::string> texts,
                         int top_offset, LineFeed& lines, FormReporter& reporter) {
    // Rewinding here lets one opened template serve any number of continuation pages.
    reader.reset();
    int vertical = 0;
    std::size_t slot = 0;
    TemplateRecord record;
    for (int r = 0; r < DOT_MATRIX_RECORDS_PER_PAGE; ++r) {
        const RecordResult result = reader.read_template_record(record);
        if (result == RecordResult::end) break;
        if (result == RecordResult::damaged) return false;
        const std::size_t at = feed_offset(record);
        int feed = 0;
        if (at != std::string::npos) {
            feed = static_cast<unsigned char>(record.bytes[at]);
            // The template's own feeds stay below 128; the inserted top margin may not.
            if (feed >= 128 && at != record.inserted_feed_offset) return false;
        }
        if (slot < slots.size() && slots[slot].position != SLOT_LIST_END) {
            const int target = slots[slot].position + top_offset;
            // With 100 already fed, a feed of 48 and a slot at 126, the slot is written after a
            // feed of 26 and the record keeps 22, so the page still moves 48 in all. A slot
            // exactly at the end of a feed waits for the next record and gets a feed of 0. Only
            // the current slot is tested, so the list must be in rising order. A feed of 0 matches
            // no slot, which also keeps the write through "at" valid.
            if (vertical <= target && target < vertical + feed) {
                const int c = target - vertical;
                write_slot(stream, slots[slot], c, texts, lines);
                vertical += c;
                feed -= c;
                record.bytes[at] = static_cast<char>(feed);
                ++slot;
            }
        }
        vertical += feed;
        stream += record.bytes;
        reporter.advance_busy();
    }
    reader.reset();
    return true;
}

FormResult format_dot_matrix_form(const platform::Files& templates, const FormInput& input,
                                  FormReporter& reporter, BufferFailure buffer_fails) {
    FormResult result;
    auto fails = [&](int which) { return buffer_fails != nullptr && buffer_fails(which); };
    // The job's work buffer: without it the program cannot go on.
    std::unique_ptr<char[]> work;
    if (!fails(EXIT_WORK_BUFFER)) work.reset(new (std::nothrow) char[TEMPLATE_BUFFER_SIZE]);
    if (!work) {
        result.exit_status = EXIT_WORK_BUFFER;
        return result;
    }
    // Both templates are asked for before any work, so a missing continuation template is reported
    // even when page 1 would hold all the lines.
    if (!templates.exists(DOT_MATRIX_PAGE1_TEMPLATE) ||
        !templates.exists(DOT_MATRIX_CONTINUATION_TEMPLATE)) {
        reporter.show_error(templates_missing_message());
        return result;
    }
    auto first = templates.open_read(DOT_MATRIX_PAGE1_TEMPLATE);
    if (!first) return result;
    const int top = dot_matrix_top_offset(*input.config);
    const int left = dot_matrix_left_offset(*input.config);
    TemplateReader reader(top, left, fails(EXIT_READER_BUFFER));
    if (!reader.buffer_ok()) {
        result.exit_status = EXIT_READER_BUFFER;
        return result;
    }

    std::string& stream = result.stream;
    LineFeed lines{input.lines, 0, input.form_date, left};
    // The stream may already hold finished pages and part of another; all of it is dropped, so
    // that no incomplete form gets printed.
    auto damaged = [&](std::string_view name) {
        reporter.show_error(template_damaged_message(name));
        result.stream.clear();
        result.page_end_offsets = {};
        return result;
    };

    const std::vector<std::string> page1_texts = dot_matrix_page1_texts(input);
    reader.open(*first);
    if (!merge_template_page(stream, reader, DOT_MATRIX_PAGE1_SLOTS, page1_texts, top, lines,
                             reporter))
        return damaged(DOT_MATRIX_PAGE1_TEMPLATE);
    first.reset();
    end_page(result, END_OF_PAGE, 1);

    // Opened even when no lines remain: if it fails, the finished page 1 is discarded as well.
    auto continuation = templates.open_read(DOT_MATRIX_CONTINUATION_TEMPLATE);
    if (!continuation) {
        result.stream.clear();
        result.page_end_offsets = {};
        return result;
    }
    const std::vector<std::string> continuation_texts = {dot_matrix_date_line(input.form_date)};
    reader.open(*continuation);
    int page = 1;
    // 40 lines make two pages, 14 on the first and 26 on the second. Six pages have slots for 14 +
    // 5 * 28 = 154 lines; lines after that are left out.
    while (lines.next < lines.lines.size() && page < DOT_MATRIX_MAX_PAGES) {
        if (!merge_template_page(stream, reader, DOT_MATRIX_CONTINUATION_SLOTS, continuation_texts,
                                 top, lines, reporter))
            return damaged(DOT_MATRIX_CONTINUATION_TEMPLATE);
        ++page;
        // The backspace and underscore underline the page number, which has one digit because the
        // page limit is 6.
        append_format(stream, "\r%89d\b_", page);
        end_page(result, END_OF_PAGE, page);
    }
    result.pages = page;
    return result;
}

FormResult write_dot_matrix_form(platform::OutputFile& spool, const platform::Files& templates,
                                 const FormInput& input, FormReporter& reporter,
                                 BufferFailure buffer_fails) {
    FormResult result = format_dot_matrix_form(templates, input, reporter, buffer_fails);
    write_stream(spool, result);
    return result;
}

}  // namespace print
