#pragma once
// Dates, times and day counts of the shop log form.
//
// Line dates are "MM/DD" without a year; full dates are "MM/DD/YY" with a two-digit year;
// TKDS times are four digits HHhh, hours and hundredths of an hour (13:30 is "1350"). Day
// counts work inside one calendar year with a fixed wrap of 365 days. "Today" always comes
// from the clock passed in; the form date is today plus the day offset.

#include <array>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"

namespace shoplog {

// A day count of this size or more is stored in the 3-character days slot as "***" and
// read back as this value, so it shows as "***", sorts as the largest and counts as in shop.
inline constexpr int DAYS_OVERFLOW = 1000;
inline constexpr char DAYS_OVERFLOW_TEXT[] = "***";

// February has 29 days when the year (years since 1900, or a two-digit year) is divisible
// by 4, as on the original form.
bool february_is_leap(int year);

// The twelve month lengths for a year in the sense of february_is_leap.
std::array<int, 12> month_lengths(int year);

// The length of month 1-12 of that year; 0 for a month outside 1-12 (never reads outside
// the table).
int month_length(int month, int year);

// The day count of a vehicle that came in on the date in text ("3-7", "03/07", "3//7" all
// read as March 7), or -1 when the text is no valid month and day. A valid text is
// rewritten as "MM/DD". Today's date is the clock's; day_offset days are added.
int days_for_date(std::string& text, platform::Clock& clock, int day_offset);
// The same for a date slot of a line (a corrupt slot without terminator is read to its end).
int days_for_date(char (&slot)[6], platform::Clock& clock, int day_offset);

// The days_in_shop slot of a line read as a decimal number: 0 when empty or not a number,
// DAYS_OVERFLOW for "***".
int days_in_shop_value(const VehicleLine& line);

// Stores a day count in the days_in_shop slot: right-aligned in three characters, "***"
// from DAYS_OVERFLOW on, empty when the count is zero or less.
void set_days_in_shop(VehicleLine& line, int days);

// Recomputes days_in_shop of every in-shop line from its date_in_shop (which is rewritten
// as "MM/DD" when valid). Returns true when any line's count changed; a line with an empty
// or invalid date always counts as changed.
bool update_days_in_shop(LineList& in_shop_lines, platform::Clock& clock, int day_offset);

// "MM/DD/YY" of the clock's date plus day_offset plus extra_days (months and years roll
// over with the calendar).
std::string form_date_text(platform::Clock& clock, int day_offset, int extra_days = 0);

// The same date as "YYYY-MM-DD" (the names of PDF files of the form).
std::string form_date_iso(platform::Clock& clock, int day_offset);

// The label after the form date: "(Yesterday)", "" for today, "(Tomorrow)", "(Today+2)".
std::string form_date_label(int day_offset);

// The TKDS time of a clock time: hours then minute * 100 / 60, truncated ("0898" at 08:59).
std::string tkds_time(int hour, int minute);
// The TKDS time of the clock's local time now.
std::string tkds_time_now(platform::Clock& clock);

// True when text reads as month/day/two-digit year (separators as for days_for_date); the
// text is then rewritten as "MM/DD/YY". Otherwise false and the text is left alone.
bool validate_full_date(std::string& text);

// The "MM/DD/YY" of a four-character YDDD date: year digit ('0'..'9' give 90..99, the
// character code + 42) and day of the year. A day beyond December stays in December (e.g.
// "12/40/96"); an empty text gives an empty result.
std::string julian_date_text(std::string_view ydddd);

}  // namespace shoplog
