/*
 * Turns a line's stored slots into display text without changing the line. format_line puts eleven
 * fields in a fixed order through append_field, which makes each exactly as wide as asked, so the
 * columns stay aligned whatever the slots hold. The days column passes through days_column first,
 * because its text depends on the value of the count.
 */
#include "shoplog/line_format.h"

#include <string_view>

#include "shoplog/dates.h"

namespace shoplog {
namespace {

// Appends text cut to width and padded with blanks to width ("%-W.Ws" or "%W.Ws").
void append_field(std::string& out, std::string_view text, std::size_t width,
                  bool right_aligned = false) {
    if (text.size() > width) text = text.substr(0, width);
    // The cut above keeps this unsigned subtraction from wrapping.
    const std::size_t pad = width - text.size();
    if (right_aligned) out.append(pad, ' ');
    out.append(text);
    if (!right_aligned) out.append(pad, ' ');
}

std::string_view days_column(const VehicleLine& line) {
    const int days = days_in_shop_value(line);
    if (days <= 0) return {};
    if (days >= DAYS_OVERFLOW) return DAYS_OVERFLOW_TEXT;
    return slot_text(line.days_in_shop);
}

}  // namespace

std::string format_line(const VehicleLine& line) {
    std::string out;
    // 67 characters of fields and 10 blanks between them make 77.
    out.reserve(LINE_TEXT_WIDTH);
    append_field(out, slot_text(line.station_id), 9);
    out += ' ';
    append_field(out, slot_text(line.employee), 5);
    out += ' ';
    append_field(out, slot_text(line.vehicle_number), 7);
    out += ' ';
    append_field(out, slot_text(line.service_code), 2);
    out += ' ';
    append_field(out, slot_text(line.spare_vehicle), 7);
    out += ' ';
    append_field(out, slot_text(line.work_order_number), 4);
    out += ' ';
    append_field(out, slot_text(line.work_order_date), 5);
    out += ' ';
    append_field(out, slot_text(line.date_in_shop), 5);
    out += ' ';
    append_field(out, slot_text(line.time_in_shop), 4);
    out += ' ';
    append_field(out, days_column(line), 3, true);
    out += ' ';
    append_field(out, slot_text(line.reason), 16);
    return out;
}

std::string completion_time_text(const VehicleLine& line) {
    std::string out(slot_text(line.vehicle_number));
    out += " at ";
    const std::string_view time = slot_text(line.completion_time);
    // Pads on the left only: "930" becomes " 930", and a time of one blank becomes four; longer
    // text is not cut.
    if (time.size() < 4) out.append(4 - time.size(), ' ');
    out += time;
    return out;
}

}  // namespace shoplog
