/*
 * Judges the text and keys of the entry form's fields and picks the field that comes next. Nothing
 * is kept between calls: the caller brings the slot, the clock, the day offset and the count of
 * refusals, and acts on the answer. Blank dates, blank times and an empty service code pass, so a
 * field may be left unfilled.
 */
#include "shoplog/entry_validation.h"

#include <cstdio>

#include "shoplog/dates.h"
#include "shoplog/decimal_text.h"

namespace shoplog {

inline constexpr int TIME_LIMIT = 2400;

// Esc on a bad text with 0 earlier refusals is still refused; with 1 or more it empties the field.
// A valid text is accepted even when Esc ended it.
FieldStep next_field_step(bool valid, bool ended_with_escape, int refusals_so_far) {
    if (valid) return FieldStep::accept;
    if (refusals_so_far > 0 && ended_with_escape) return FieldStep::empty_field;
    return FieldStep::refuse;
}

bool text_is_blank(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) return false;
    }
    return true;
}

bool is_fill_key(std::uint16_t key) {
    return key == platform::KEY_F9 || key == platform::KEY_KEYPAD_PLUS;
}

std::string date_fill_text(platform::Clock& clock, int day_offset) {
    return form_date_text(clock, day_offset).substr(0, 5);
}

// The low byte is the character, the high byte the scan code: 0x4BE0 passes as a grey key, while
// 0x00E0 counts as a character and is refused. Control characters pass so that keys such as
// Backspace still edit.
bool date_key_refused(std::uint16_t key) {
    const auto ch = static_cast<unsigned char>(key & 0xFF);
    const auto scan = static_cast<unsigned char>(key >> 8);
    // Grey keys of the enhanced keyboard carry 0xE0 as their character.
    const bool without_character = ch == 0 || (ch == 0xE0 && scan != 0);
    if (without_character || ch < 0x20 || ch == 0x7F) return false;
    return !((ch >= '0' && ch <= '9') || ch == '/' || ch == '-');
}

bool accept_date_field(char (&slot)[6], platform::Clock& clock) {
    if (text_is_blank(slot_text(slot))) return true;
    // Without the day offset every valid date counts at least one day, so a count made zero
    // or negative by a form date moved back is never taken for an invalid date.
    return days_for_date(slot, clock, 0) >= 1;
}

bool accept_date_in_shop(VehicleLine& line, platform::Clock& clock, int day_offset) {
    if (!accept_date_field(line.date_in_shop, clock)) return false;
    // The days are counted again with the real offset, since the check above uses 0. A refused
    // date leaves the old count alone.
    set_days_in_shop(line, days_for_date(line.date_in_shop, clock, day_offset));
    return true;
}

std::string time_fill_text(platform::Clock& clock) {
    return tkds_time_now(clock);
}

bool accept_time_field(char (&slot)[5]) {
    const int time = decimal_value(slot_text(slot));
    if (time < 0 || time >= TIME_LIMIT) return false;
    // A 0 leaves the slot as it was, so a blank stays blank. Below 2400 the number fits four
    // digits and the closing null: 7 becomes "0007".
    if (time > 0) {
        char text[8];
        std::snprintf(text, sizeof text, "%04d", time);
        set_slot(slot, text);
    }
    return true;
}

bool service_code_valid(std::string_view text) {
    if (text.empty()) return true;
    // The match is exact, so "p" or "P " fails: capitals and trimming must come before this.
    for (const ServiceCode& code : SERVICE_CODES) {
        if (code.code == text) return true;
    }
    return false;
}

bool opens_vehicle_lookup(std::uint16_t key, std::string_view field_text) {
    return key == platform::alt_letter_key('V') && field_text.size() == 7;
}

int next_entry_field(int field) {
    return field + 1 < ENTRY_FIELD_COUNT ? field + 1 : 0;
}

int previous_entry_field(int field) {
    return field > 0 ? field - 1 : ENTRY_FIELD_COUNT - 1;
}

}  // namespace shoplog
