#pragma once
// The entry form's fields and the checks made as a field is left: dates, times and service
// codes. Pure functions over a line's slots; the form does the drawing, the tones and the
// re-editing these results ask for.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "shoplog/vehicle_line.h"

namespace shoplog {

// The tone of a key a date field refuses, and of a field refused as it is left.
inline constexpr unsigned REFUSED_KEY_TONE = 440;
inline constexpr unsigned INVALID_FIELD_TONE = 660;

// How the form reports a refused field on the prompt row.
struct FieldRefusal {
    std::string_view message;
    int message_offset;        // columns right of the field's start
    unsigned tone;             // Hz
    bool tone_before_message;  // sound first, then write the message
    int field_width;           // blanks written over the field when a repeated Esc empties it
};
inline constexpr FieldRefusal INVALID_DATE = {" Invalid date", 8, INVALID_FIELD_TONE, false, 5};
inline constexpr FieldRefusal INVALID_TIME = {"INVALID TIME", 6, INVALID_FIELD_TONE, true, 4};
inline constexpr FieldRefusal INVALID_SERVICE_CODE = {
    "Invalid Service Code... (Press <F1> for list", 6, INVALID_FIELD_TONE, true, 2};

// What the form does after an attempt at a checked field.
enum class FieldStep {
    accept,       // the field is done
    refuse,       // report the refusal, then edit again
    empty_field,  // a repeated refusal ended with Esc: zero the field, blank it, edit again
};
// refusals_so_far counts the earlier refused attempts in this field.
FieldStep next_field_step(bool valid, bool ended_with_escape, int refusals_so_far);

// True when the text holds no letter, digit or punctuation character.
bool text_is_blank(std::string_view text);

// Removes trailing blanks from the first `chars` characters of a slot's text.
template <std::size_t N>
void remove_trailing_blanks(char (&slot)[N], std::size_t chars = N - 1) {
    std::size_t end = slot_text(slot).size();
    if (end > chars) end = chars;
    while (end > 0 && slot[end - 1] == ' ')
        slot[--end] = '\0';
}

// --- dates (work order date, date in shop) ---------------------------------------------
// F9 and keypad + fill in the form date's month and day.
bool is_fill_key(std::uint16_t key);
std::string date_fill_text(platform::Clock& clock, int day_offset);
// A date field drops (with REFUSED_KEY_TONE) any key whose character is not a digit, '/'
// or '-' and not a control character; keys without a character pass.
bool date_key_refused(std::uint16_t key);
// A valid date is rewritten as "MM/DD" and accepted; a blank field is accepted as it is.
// Validity does not depend on the form date.
bool accept_date_field(char (&slot)[6], platform::Clock& clock);
// The date in shop, once accepted, also sets the line's day count at once (empty when the
// form date lies before it).
bool accept_date_in_shop(VehicleLine& line, platform::Clock& clock, int day_offset);

// --- time in shop -----------------------------------------------------------------------
// F9 and keypad + fill in the current TKDS time.
std::string time_fill_text(platform::Clock& clock);
// Accepts a text that reads as a number from 0 up to but not including 2400 (0 when it does
// not start with one); a number above 0 is rewritten with four digits ("930" -> "0930").
bool accept_time_field(char (&slot)[5]);

// --- service code -----------------------------------------------------------------------
struct ServiceCode {
    std::string_view code;
    std::string_view meaning;
    std::string_view account;
};
// In the order the codes are checked; the F1 list shows the same entries.
inline constexpr ServiceCode SERVICE_CODES[] = {
    {"P", "Pre-Service", "22"},     {"L", "Lubrication", "22"},     {"SM", "Sched. Maint.", "22"},
    {"UR", "Unsched. (Tag)", "24"}, {"RC", "Road Call", "23"},      {"W", "Warranty", "45"},
    {"M", "Modification", "92"},    {"AC", "Accident", "25, 42"},   {"CR", "Comp. Rebuild", "26"},
    {"V", "Vandalism", "29"},       {"C", "Cannibalization", "73"}, {"VS", "Veh. Sale Prep.", "51"},
    {"O", "Other", "91"},
};
inline constexpr char SERVICE_CODE_LIST_TITLE[] = "Service and Account Codes:";
// One of the codes exactly, or the empty field.
bool service_code_valid(std::string_view text);

// --- vehicle numbers --------------------------------------------------------------------
// Alt+V opens the vehicle lookup only when the field holds exactly seven characters.
bool opens_vehicle_lookup(std::uint16_t key, std::string_view field_text);

// --- the form's fields ------------------------------------------------------------------
enum class FieldCheckKind {
    none,
    vehicle,       // Alt+V lookup
    service_code,  // service code list on F1, checked on leaving
    date,          // F9, key filter, checked on leaving
    date_in_shop,  // as date, and sets the day count
    time,          // F9, checked on leaving
};

struct EntryField {
    std::string_view prompt;  // written at prompt_column of the prompt row
    int prompt_column;
    std::size_t chars;
    bool digits_only;  // otherwise typed letters become capitals
    FieldCheckKind check;
};

// The eleven fields in the order of the line. Each prompt ends where its field starts in
// the line text below it ("\r" and blanks bring the cursor back to the first two fields).
inline constexpr EntryField ENTRY_FIELDS[] = {
    {"<\xC4\xC4 Station ID\r", 11, 9, false, FieldCheckKind::none},
    {"<\xC4\xC4 Employee\r          ", 18, 5, false, FieldCheckKind::none},
    {"Veh. Number:  ", 3, 7, false, FieldCheckKind::vehicle},
    {"Service Code:  ", 10, 2, false, FieldCheckKind::service_code},
    {"Replacement Vehicle:  ", 6, 7, false, FieldCheckKind::vehicle},
    {"Work Order Number:  ", 16, 4, false, FieldCheckKind::none},
    {"Work Order Date: (F9 for today)  ", 8, 5, false, FieldCheckKind::date},
    {"Date in Shop:  (F9 for today)  ", 16, 5, false, FieldCheckKind::date_in_shop},
    {"Time in Shop:  ", 38, 4, false, FieldCheckKind::time},
    {"Days in Shop:  ", 43, 3, true, FieldCheckKind::none},
    {"Reason for Repair:  ", 42, 16, false, FieldCheckKind::none},
};
inline constexpr int ENTRY_FIELD_COUNT = static_cast<int>(std::size(ENTRY_FIELDS));
static_assert(ENTRY_FIELD_COUNT == 11);

// The field after or before `field`, wrapping from the last to the first and back.
int next_entry_field(int field);
int previous_entry_field(int field);

}  // namespace shoplog
