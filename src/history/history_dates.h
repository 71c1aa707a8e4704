#pragma once
// Calendar dates of the history file with their full year.
//
// The history file writes years with two digits. They are read with a fixed pivot: 80 to 99
// are 1980 to 1999 (the PC calendar begins in 1980), 00 to 79 are 2000 to 2079. The in-shop
// dates of a line ("MM/DD") carry no year at all: they take the closeout's year, or the year
// before when the month and day lie after the closeout's (a vehicle that came in on 12/30
// and was completed on 01/04).

#include <cstdint>
#include <optional>
#include <string_view>

namespace history {

inline constexpr int TWO_DIGIT_YEAR_PIVOT = 80;

struct Date {
    int year = 0;   // full year, e.g. 1996
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    friend auto operator<=>(const Date&, const Date&) = default;
};

// The full year of a two-digit year 0-99 under the pivot.
int full_year(int two_digit_year);

// Days of month 1-12 in that full year (Gregorian).
int days_in_month(int year, int month);

// "MM/DD/YY" exactly (two digits each, slashes) as a valid date, else nullopt.
std::optional<Date> parse_full_date(std::string_view text);

// An in-shop "MM/DD" text given its year from the closeout date; nullopt when the text is
// no valid month and day, or names February 29 of a year without one.
std::optional<Date> in_shop_date(std::string_view text, const Date& closeout);

// Days since 1970-01-01 (negative before), for differences between dates.
std::int64_t day_number(const Date& date);
Date date_of_day_number(std::int64_t days);

// Monday 1, ..., Sunday 7.
int weekday(const Date& date);

// The ISO 8601 week: the year it belongs to and its number 1-53.
struct IsoWeek {
    int year = 0;
    int week = 0;
};
IsoWeek iso_week(const Date& date);

// "YYYY-MM-DD" into out (10 characters); returns the characters written.
std::size_t write_iso_date(char* out, const Date& date);

}  // namespace history
