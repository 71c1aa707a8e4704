/*
 * Reads dates and day counts out of shop log text slots, checks them and writes them back in one
 * fixed form, and formats the form's dates and hundredth-hour times. Typed dates go through
 * DateScanner, then a range check against the month table, and are rewritten only after both
 * succeed, so a refused text stays as it was. update_days_in_shop joins the pieces for each line:
 * read the stored count, derive a new one from the date slot, store it, compare. Nothing is
 * remembered between calls; the day comes from the clock argument and is shifted by day_offset.
 */
#include "shoplog/dates.h"

#include <chrono>
#include <cstdio>

namespace shoplog {
namespace {

// Reads texts the way "%d", "%*[/-]" would: blanks skipped before a number, an optional
// sign, at least one digit; separators must follow a number directly. Values saturate far
// beyond any valid date, so no input overflows.
class DateScanner {
  public:
    // The scanner keeps a view, not a copy, so the text must not change until the last read;
    // validate_full_date and days_for_date rewrite their string only after scanning.
    explicit DateScanner(std::string_view text) : text_(text) {}

    // A failed read leaves value untouched but may already have passed blanks and a sign. In "3-7"
    // the dash is taken by separators(), so the day is 7; in "3- -7" the second dash is a sign,
    // and the day -7 fails the caller's range check.
    bool number(int& value) {
        while (pos_ < text_.size() && is_blank(text_[pos_]))
            ++pos_;
        bool negative = false;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        // Counted apart from the value, because "0" and an empty text both leave v at zero and
        // only the first is a number.
        std::size_t digits = 0;
        long long v = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (v < 1'000'000'000) v = v * 10 + (text_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        if (digits == 0) return false;
        value = static_cast<int>(negative ? -v : v);
        return true;
    }

    bool separators() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (text_[pos_] == '/' || text_[pos_] == '-'))
            ++pos_;
        return pos_ > start;
    }

  private:
    static bool is_blank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Text after the day is not looked at, so "3/7/96" also reads as March 7. The month may already be
// set when the result is false.
bool read_month_day(std::string_view text, int& month, int& day) {
    DateScanner scan(text);
    return scan.number(month) && scan.separators() && scan.number(day);
}

// Day of the year (0-based) with the exact Gregorian calendar; a day past the month's end
// runs on into the next month, as the run-time calendar normalises it.
int day_of_year(int full_year, int month, int day) {
    using namespace std::chrono;
    const year y{full_year};
    const sys_days first{y / January / 1};
    const sys_days date = sys_days{y / month / 1} + days{day - 1};
    return static_cast<int>((date - first).count());
}

std::string two_digits(int a, int b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d", a, b);
    return buf;
}

std::string full_date(int month, int day, int year) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month, day, year);
    return buf;
}

}  // namespace

bool february_is_leap(int year) {
    // 1900 is a multiple of 4, so 124 (years since 1900) and 24 (two digits) give the same answer
    // for 2024.
    return year % 4 == 0;
}

std::array<int, 12> month_lengths(int year) {
    return {31, february_is_leap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

int month_length(int month, int year) {
    if (month < 1 || month > 12) return 0;
    return month_lengths(year)[static_cast<std::size_t>(month - 1)];
}

int days_for_date(std::string& text, platform::Clock& clock, int day_offset) {
    const std::tm today = clock.local_time();
    int month = 0;
    int day = 0;
    if (!read_month_day(text, month, day)) return -1;
    // The text has no year, so the current one decides: 02/29 passes only while this year's
    // February has 29 days.
    if (month < 1 || month > 12 || day < 1 || day > month_length(month, today.tm_year)) {
        return -1;
    }
    text = two_digits(month, day);
    const int full_year = today.tm_year + 1900;
    const int today_index = day_of_year(full_year, today.tm_mon + 1, today.tm_mday);
    int diff = today_index - day_of_year(full_year, month, day);
    // A date later than today is taken as last year's. On March 7, 2025 (index 65) the date 12/30
    // (index 363) gives -298, then 67, and the count is 68 with no offset, since the day of
    // arrival counts as day one.
    if (diff < 0) diff += 365;
    return diff + 1 + day_offset;
}

int days_for_date(char (&slot)[6], platform::Clock& clock, int day_offset) {
    std::string text(slot_text(slot));
    const int days = days_for_date(text, clock, day_offset);
    if (days != -1) set_slot(slot, text);
    return days;
}

int days_in_shop_value(const VehicleLine& line) {
    const std::string_view text = slot_text(line.days_in_shop);
    // The asterisks may stand only among blanks or further asterisks. Anything else goes to the
    // scanner, where "**" is no number and gives 0.
    if (text.find(DAYS_OVERFLOW_TEXT) != std::string_view::npos &&
        text.find_first_not_of(" *") == std::string_view::npos) {
        return DAYS_OVERFLOW;
    }
    DateScanner scan(text);
    int value = 0;
    return scan.number(value) ? value : 0;
}

void set_days_in_shop(VehicleLine& line, int days) {
    // The -1 that days_for_date returns for an invalid date ends here too, so such a line loses
    // its old count.
    if (days <= 0) {
        set_slot(line.days_in_shop, "");
    } else if (days >= DAYS_OVERFLOW) {
        set_slot(line.days_in_shop, DAYS_OVERFLOW_TEXT);
    } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3d", days);
        set_slot(line.days_in_shop, buf);
    }
}

bool update_days_in_shop(LineList& in_shop_lines, platform::Clock& clock, int day_offset) {
    bool changed = false;
    for (int i = 0; i < in_shop_lines.count; ++i) {
        VehicleLine& line = in_shop_lines[i];
        // Must be read before set_days_in_shop overwrites the slot. An invalid date leaves the
        // slot empty, which reads as 0 next time and differs from the new -1, so the line is
        // reported as changed on every run.
        const int old_days = days_in_shop_value(line);
        int new_days = days_for_date(line.date_in_shop, clock, day_offset);
        set_days_in_shop(line, new_days);
        // The slot cannot tell counts beyond the overflow apart; they compare as stored.
        if (new_days > DAYS_OVERFLOW) new_days = DAYS_OVERFLOW;
        if (old_days != new_days) changed = true;
    }
    return changed;
}

namespace {

std::chrono::year_month_day form_date(platform::Clock& clock, int day_offset, int extra_days) {
    using namespace std::chrono;
    const std::tm now = clock.local_time();
    const sys_days base{year{now.tm_year + 1900} / (now.tm_mon + 1) / 1};
    // Counting days from the first of the month lets the calendar do the rollover: January 31 with
    // an offset of 1 is January 1 plus 31 days, February 1.
    return year_month_day{base + days{now.tm_mday - 1 + day_offset + extra_days}};
}

}  // namespace

std::string form_date_iso(platform::Clock& clock, int day_offset) {
    const std::chrono::year_month_day date = form_date(clock, day_offset, 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

std::string form_date_text(platform::Clock& clock, int day_offset, int extra_days) {
    const std::chrono::year_month_day date = form_date(clock, day_offset, extra_days);
    int yy = static_cast<int>(date.year()) % 100;
    if (yy < 0) yy += 100;
    return full_date(static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())), yy);
}

std::string form_date_label(int day_offset) {
    if (day_offset == 0) return "";
    if (day_offset == -1) return "(Yesterday)";
    if (day_offset == 1) return "(Tomorrow)";
    char buf[24];
    std::snprintf(buf, sizeof buf, "(Today%+d)", day_offset);
    return buf;
}

std::string tkds_time(int hour, int minute) {
    char buf[24];
    // Multiplying first keeps the hundredths: 59 * 100 / 60 is 98, while 59 / 60 would already be
    // 0.
    std::snprintf(buf, sizeof buf, "%02d%02d", hour, minute * 100 / 60);
    return buf;
}

std::string tkds_time_now(platform::Clock& clock) {
    const std::tm now = clock.local_time();
    return tkds_time(now.tm_hour, now.tm_min);
}

bool validate_full_date(std::string& text) {
    DateScanner scan(text);
    int month = 0;
    int day = 0;
    int year = 0;
    if (!(scan.number(month) && scan.separators() && scan.number(day) && scan.separators() &&
          scan.number(year))) {
        return false;
    }
    if (day < 1 || month < 1 || month > 12 || year < 0 || year > 99) return false;
    // The two-digit year feeds the leap rule directly, so 02/29/96 passes and 02/29/97 is refused.
    if (day > month_length(month, year)) return false;
    text = full_date(month, day, year);
    return true;
}

std::string julian_date_text(std::string_view ydddd) {
    if (ydddd.empty()) return "";
    const int year = static_cast<unsigned char>(ydddd[0]) + 42;
    // For a single character, substr starts exactly at the end and yields an empty text instead of
    // throwing; the day is then 0.
    DateScanner scan(ydddd.substr(1, 3));
    int day = 0;
    if (!scan.number(day)) day = 0;
    const std::array<int, 12> lengths = month_lengths(year);
    std::size_t month = 0;
    // "6040" gives year 96 and day 40; taking off January's 31 leaves "02/09/96". Stopping at
    // index 11 keeps the table index in range and leaves any surplus in December.
    while (month < 11 && day > lengths[month]) {
        day -= lengths[month];
        ++month;
    }
    // Only the two-digit year is shown, so the text keeps its eight characters.
    return full_date(static_cast<int>(month) + 1, day, year % 100);
}

}  // namespace shoplog
