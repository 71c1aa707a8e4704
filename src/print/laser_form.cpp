/*
 * Builds the PCL stream of a whole form in memory, then passes it on to be spooled. Each page
 * follows the same order: template bytes, font selection, positioned texts, page end. One index
 * into the input lines runs on from page 1 through the continuation pages, so lines keep their
 * input order and none is repeated. When a template cannot be opened, the stream is left empty
 * rather than holding part of a form.
 */
#include "print/laser_form.h"

#include <algorithm>

#include "print/stream_text.h"

namespace print {
namespace {

constexpr char DEFAULT_FONT[] = "\033(3@";
// The form feed ejects the page, then ESC E resets the printer. The reset also drops the font
// selection, so each page has to choose its font again.
constexpr char END_OF_PAGE[] = "\f\033E";
constexpr std::size_t TEMPLATE_BLOCK = 512;

// The first field prints at the cursor write_line has set; the later moves are X only, so the row
// keeps its Y. The numbers repeat LASER_PAGE1_FIELD_X and must change with it. The completion date
// is padded or cut to five characters, the days to three.
const char PAGE1_LINE_FORMAT[] =
    "%s\033*p350X%s\033*p565X%s\033*p810X%s\033*p930X%s\033*p1190X%s\033*p1350X%s\033*p1545X%s"
    "\033*p1720X%s\033*p1856X%5.5s\033*p2016X%s\033*p2455X%-3.3s\033*p2600X%s";
const char CONTINUATION_LINE_FORMAT[] =
    "%s\033*p350X%s\033*p545X%s\033*p810X%s\033*p910X%s\033*p1143X%s\033*p1296X%s\033*p1500X%s"
    "\033*p1674X%s\033*p1820X%5.5s\033*p2000X%s\033*p2468X%-3.3s\033*p2600X%s";

// Copies the whole template into the stream in blocks, one busy step per block read.
void copy_template(platform::InputFile& file, std::string& stream, FormReporter& reporter) {
    // One open continuation file serves all continuation pages, so each copy must rewind first;
    // otherwise the second page would find the file at its end.
    file.seek(0);
    char block[TEMPLATE_BLOCK];
    for (;;) {
        const std::size_t n = file.read(block, sizeof block);
        if (n == 0) break;
        reporter.advance_busy();
        stream.append(block, n);
    }
}

void text_at(std::string& stream, int x, int y, std::string_view text) {
    // A string_view need not end in a null byte, so its length is passed as the precision.
    append_format(stream, "\033*p%dX\033*p%dY%.*s", x, y, static_cast<int>(text.size()),
                  text.data());
}

void write_line(std::string& stream, const char* format, int x, int y,
                const shoplog::VehicleLine& line, std::string_view form_date) {
    using shoplog::slot_text;
    append_format(stream, "\033*p%dX\033*p%dY", x, y);
    const std::string station(slot_text(line.station_id)), employee(slot_text(line.employee)),
        vehicle(slot_text(line.vehicle_number)), service(slot_text(line.service_code)),
        spare(slot_text(line.spare_vehicle)), order(slot_text(line.work_order_number)),
        order_date(slot_text(line.work_order_date)), date_in(slot_text(line.date_in_shop)),
        time_in(slot_text(line.time_in_shop)),
        done_date = completion_date(line, form_date), done_time(slot_text(line.completion_time)),
        days(slot_text(line.days_in_shop)), reason(slot_text(line.reason));
    // The order must match the fields of both line formats. The compiler cannot check it, because
    // the format arrives as a parameter.
    append_format(stream, format, station.c_str(), employee.c_str(), vehicle.c_str(),
                  service.c_str(), spare.c_str(), order.c_str(), order_date.c_str(),
                  date_in.c_str(), time_in.c_str(), done_date.c_str(), done_time.c_str(),
                  days.c_str(), reason.c_str());
}

void write_totals(std::string& stream, const FormInput& input) {
    const config::ConfigRecord& config = *input.config;
    // Without totals, only the count at the start of tour 1 is printed, even if that tour has no
    // end time.
    if (input.totals == nullptr) {
        append_format(stream, "\033*p%dX\033*p%dY%3d", LASER_TOUR_X, LASER_TOUR_Y[0],
                      input.tours.begin(1));
        return;
    }
    for (int tour = 1; tour <= TOUR_COUNT; ++tour) {
        if (!tour_is_set(config, tour)) continue;
        append_format(stream, "\033*p%dX\033*p%3dY%3d\033*p400X%3d", LASER_TOUR_X,
                      LASER_TOUR_Y[tour - 1], input.tours.begin(tour), input.tours.end(tour));
    }
    auto service_row = [&](int row, int y) {
        const auto& c = input.totals->rows[static_cast<std::size_t>(row)];
        // The cursor is placed once per row and the field widths alone space the columns, so a
        // number wider than its field pushes the rest of the row to the right.
        append_format(stream, "\033*p%dX\033*p%dY%3d%7d%7d%7d%6d%6d%7d%6d%6d%7d%7d%6d%7d",
                      LASER_SERVICE_X, y, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8],
                      c[9], c[10], c[11], c[12]);
    };
    service_row(0, LASER_SERVICE_ALL_Y);
    for (int tour = 1; tour <= TOUR_COUNT; ++tour)
        if (tour_is_set(config, tour)) service_row(tour, LASER_TOUR_Y[tour - 1]);
}

}  // namespace

FormResult format_laser_form(const platform::Files& templates, const FormInput& input,
                             FormReporter& reporter) {
    FormResult result;
    // Both templates are required up front, even for a form that fits on page 1.
    if (!templates.exists(LASER_PAGE1_TEMPLATE) || !templates.exists(LASER_CONTINUATION_TEMPLATE)) {
        reporter.show_error(templates_missing_message());
        return result;
    }
    const std::string& date = input.form_date;
    std::string& stream = result.stream;

    auto first = templates.open_read(LASER_PAGE1_TEMPLATE);
    if (!first) return result;
    copy_template(*first, stream, reporter);
    first.reset();

    stream += DEFAULT_FONT;
    const config::ConfigRecord& config = *input.config;
    text_at(stream, LASER_CITY_X, LASER_CITY_Y, shoplog::slot_text(config.city_state_zip));
    text_at(stream, LASER_LOCATION_X, LASER_LOCATION_Y, shoplog::slot_text(config.grg_location));
    text_at(stream, LASER_PAGE1_DATE_X, LASER_PAGE1_DATE_Y, date);
    write_totals(stream, input);

    const std::size_t count = input.lines.size();
    // Shared by both row loops. With 50 lines, page 1 takes 14, page 2 takes 28 and page 3 the
    // last 8; with no lines, page 1 is still produced.
    std::size_t next = 0;
    for (int row = 0; row < LASER_PAGE1_ROWS && next < count; ++row, ++next)
        write_line(stream, PAGE1_LINE_FORMAT, LASER_PAGE1_ROW_X, LASER_PAGE1_ROW_Y[row],
                   *input.lines[next], date);
    int pages = 1;
    end_page(result, END_OF_PAGE, pages);

    if (next < count) {
        auto continuation = templates.open_read(LASER_CONTINUATION_TEMPLATE);
        if (!continuation) {
            // Page 1 is already in the stream here; clearing it keeps an incomplete form from
            // being spooled.
            result.stream.clear();
            return result;
        }
        // The page-end table bounds the job; lines beyond its last page are not printed.
        while (next < count && pages < MAX_PAGES) {
            copy_template(*continuation, stream, reporter);
            stream += DEFAULT_FONT;
            text_at(stream, LASER_CONTINUATION_DATE_X, LASER_CONTINUATION_DATE_Y, date);
            for (int row = 0; row < LASER_CONTINUATION_ROWS && next < count; ++row, ++next)
                write_line(stream, CONTINUATION_LINE_FORMAT, LASER_CONTINUATION_ROW_X,
                           LASER_CONTINUATION_ROW_Y[row], *input.lines[next], date);
            ++pages;
            // The backspace and underscore underline the last digit: for page 12 the cursor steps
            // back over the 2 and draws the line beneath it.
            append_format(stream, "\033*p%dX\033*p%dY%d\b_", LASER_PAGE_NUMBER_X,
                          LASER_PAGE_NUMBER_Y, pages);
            end_page(result, END_OF_PAGE, pages);
        }
    }
    result.pages = pages;
    return result;
}

FormResult write_laser_form(platform::OutputFile& spool, const platform::Files& templates,
                            const FormInput& input, FormReporter& reporter) {
    FormResult result = format_laser_form(templates, input, reporter);
    write_stream(spool, result);
    return result;
}

}  // namespace print
