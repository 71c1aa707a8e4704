/*
 * Parses, numbers and writes calendar dates with integer arithmetic alone. Both text parsers check
 * the form first, then settle the year, then test the day, because February 29 depends on the
 * year. Weekdays and ISO weeks are worked out on day numbers, so they need no month lengths of
 * their own.
 */
#include "history/history_dates.h"

namespace history {
namespace {

// The caller must have checked that at + 1 lies within the text. On failure value is left as it
// was.
bool two_digits(std::string_view text, std::size_t at, int& value) {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int full_year(int two_digit_year) {
    return two_digit_year >= TWO_DIGIT_YEAR_PIVOT ? 1900 + two_digit_year : 2000 + two_digit_year;
}

// A month out of range gives 0, so a caller's test of the day against the length refuses the month
// as well.
int days_in_month(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return lengths[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
}

std::optional<Date> parse_full_date(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
    Date date;
    int year = 0;
    if (!two_digits(text, 0, date.month) || !two_digits(text, 3, date.day) ||
        !two_digits(text, 6, year))
        return std::nullopt;
    date.year = full_year(year);
    if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
    return date;
}

std::optional<Date> in_shop_date(std::string_view text, const Date& closeout) {
    if (text.size() != 5 || text[2] != '/') return std::nullopt;
    Date date;
    if (!two_digits(text, 0, date.month) || !two_digits(text, 3, date.day)) return std::nullopt;
    // With a closeout of 1997-01-04, "01/05" becomes 1996-01-05, while "01/04" stays in 1997.
    const bool after_closeout =
        date.month > closeout.month || (date.month == closeout.month && date.day > closeout.day);
    date.year = after_closeout ? closeout.year - 1 : closeout.year;
    // Tested against the year just chosen: "02/29" is valid for a closeout of 1997-01-10 (it falls
    // in 1996) but not for 1997-03-01.
    if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
    return date;
}

// Howard Hinnant's days_from_civil and civil_from_days.
std::int64_t day_number(const Date& date) {
    // Years are counted from March, which puts the leap day at the very end of a year.
    const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
    // Rounds down for negative years too, so yoe stays within 0-399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    // The fraction gives the days before the month, counted from March: 31 for April (mp 1), 61
    // for May (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

Date date_of_day_number(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap cycle does not
    // spill into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Date date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int weekday(const Date& date) {
    const std::int64_t n = day_number(date);  // 1970-01-01 was a Thursday
    // The second remainder keeps dates before 1970 in range: n = -4 gives -1, then 6, a Sunday.
    const std::int64_t w = ((n + 3) % 7 + 7) % 7;
    return static_cast<int>(w) + 1;
}

IsoWeek iso_week(const Date& date) {
    // The week's Thursday decides the year; weeks count from the one holding January 4.
    const std::int64_t thursday = day_number(date) - weekday(date) + 4;
    const int year = date_of_day_number(thursday).year;
    // This is January 1, from which the Thursday of week 1 is counted below.
    const std::int64_t first_thursday = day_number({year, 1, 1});
    const int jan1_weekday = weekday({year, 1, 1});
    // Adding 7 keeps the step within 0-6. For Monday 1996-12-30 the Thursday is 1997-01-02;
    // January 1, 1997 is a Wednesday, so the step is 1 and the week is 1 of 1997.
    const std::int64_t week1_thursday = first_thursday + ((4 - jan1_weekday + 7) % 7);
    return {year, static_cast<int>((thursday - week1_thursday) / 7 + 1)};
}

// Writes no terminating NUL, and just the last four digits of the year.
std::size_t write_iso_date(char* out, const Date& date) {
    int y = date.year;
    out[0] = static_cast<char>('0' + (y / 1000) % 10);
    out[1] = static_cast<char>('0' + (y / 100) % 10);
    out[2] = static_cast<char>('0' + (y / 10) % 10);
    out[3] = static_cast<char>('0' + y % 10);
    out[4] = '-';
    out[5] = static_cast<char>('0' + date.month / 10);
    out[6] = static_cast<char>('0' + date.month % 10);
    out[7] = '-';
    out[8] = static_cast<char>('0' + date.day / 10);
    out[9] = static_cast<char>('0' + date.day % 10);
    return 10;
}

}  // namespace history
