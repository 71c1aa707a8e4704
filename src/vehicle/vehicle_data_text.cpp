/*
 * Turns the fixed-width character fields of a vehicle's master record into labelled text, and cuts
 * that text into rows for a window. vehicle_data_text adds the lines in order: plain fields pass
 * through shown, dates through date_text and modification codes through mods_text, and the last
 * two give a fixed text when digits are wrong. vehicle_data_rows builds the same text and breaks
 * it, so both agree on content. No state is kept between calls.
 */
#include "vehicle/vehicle_data_text.h"

#include <string_view>

#include "shoplog/dates.h"

namespace vehicle {

namespace {

// A field as a "%.Ns" conversion prints it: up to its width, stopping at a zero byte.
template <std::size_t N>
std::string_view shown(const char (&field)[N]) {
    std::string_view text = field_text(field);
    // With no zero byte find gives npos, and substr then keeps the whole field.
    return text.substr(0, text.find('\0'));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A year digit and a day of that year (1 to 365, 366 when the year has a 29th February).
std::string date_text(const char (&field)[4]) {
    std::string_view text = field_text(field);
    for (char c : text) {
        if (!is_digit(c)) return BAD_DATE_TEXT;
    }
    // "4031" is day 31 of year 94. Digits were checked first, so the sums cannot go wrong; "0000"
    // fails as day 0, and "2366" passes only if year 92 is a leap year.
    int day = (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    int year = 90 + (text[0] - '0');
    int days_in_year = shoplog::february_is_leap(year) ? 366 : 365;
    if (day < 1 || day > days_in_year) return BAD_DATE_TEXT;
    return shoplog::julian_date_text(text);
}

std::string mods_text(const VehicleMasterRecord& record) {
    if (field_text(record.mods_tag) != MODS_TAG) return "        None";
    const char* count = record.mods_count;
    if (!is_digit(count[0]) || !is_digit(count[1])) return BAD_COUNT_TEXT;
    std::size_t codes = static_cast<std::size_t>((count[0] - '0') * 10 + (count[1] - '0'));
    // A count of "99" would otherwise read past the end of mod_codes.
    if (codes > MAX_MOD_CODES) codes = MAX_MOD_CODES;
    std::string text;
    for (std::size_t k = 1; k <= codes; ++k) {
        // "%.2s-%.2s" of the code and of its third character: each half ends at a zero.
        std::string_view code = field_text(record.mod_codes[k - 1]);
        // "AB12" gives "AB-12", and a code with zeros after "AB" gives "AB-".
        for (std::string_view half : {code.substr(0, 2), code.substr(2, 2)}) {
            text += half.substr(0, half.find('\0'));
            // Only the first half starts where the code starts, so the dash is added once.
            if (half.data() == code.data()) text += '-';
        }
        // Exactly three codes leave a line break at the end, which vehicle_data_rows turns into an
        // empty last row.
        text += k == 3 ? '\n' : ' ';
    }
    return text;
}

}  // namespace

std::string vehicle_data_text(const VehicleMasterRecord& record) {
    std::string text;
    // The value may view a temporary string, which is fine because it is copied before the call
    // ends.
    auto line = [&text](std::string_view label, std::string_view value) {
        text.append(label).append(value).append("\n");
    };
    line("Vehicle Number:    ", shown(record.vehicle_number));
    line("Next SM Due:       ", date_text(record.next_sm_due_date));
    line("Last SM on:        ", date_text(record.last_sm_date));
    line("Finance Number:    ", shown(record.finance_number));
    line("Make/Model:        ",
         std::string(shown(record.make_code)) + "/" + std::string(shown(record.model_code)));
    line("Function Code:     ", shown(record.function_code));
    line("Location Code:     ", shown(record.location_code));
    line("Station ID:        ", shown(record.master_station_id));
    line("Mileage this AP:   ", shown(record.mileage_this_ap));
    line("Mileage FY Start:  ", shown(record.mileage_fy_start));
    line("Fuel YTD:          ",
         std::string(shown(record.fuel_ytd)) + "." + std::string(shown(record.fuel_ytd_tenths)));
    line("Oil YTD:           ", shown(record.oil_ytd));
    text += "Mods Due:  ";
    text += mods_text(record);
    return text;
}

std::vector<std::string> vehicle_data_rows(const VehicleMasterRecord& record, std::size_t width) {
    // Starting with one row keeps rows.back() valid from the first character.
    std::vector<std::string> rows(1);
    for (char c : vehicle_data_text(record)) {
        if (c == '\n') {
            rows.emplace_back();
            continue;
        }
        // Breaks only when another character arrives, so a line of exactly `width` characters gets
        // no empty row after it. Width 0 turns breaking off.
        if (width > 0 && rows.back().size() == width) rows.emplace_back();
        rows.back() += c;
    }
    return rows;
}

}  // namespace vehicle
