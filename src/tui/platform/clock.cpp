/*
 * Supplies tick counts and calendar times from the running system or from a clock set by hand.
 * SystemClock counts ticks from its own construction on a steady clock and asks the C library for
 * local time. FixedClock adds its elapsed ticks to a stored start time, going through
 * to_time_point and from_time_point, which also let make_local_time fill in the weekday and day of
 * the year.
 */
#include "tui/platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// A broken-down calendar time as a point on a plain (zone-free) time line, and back, so a
// test clock never depends on the machine's time zone or daylight saving.
sys_seconds to_time_point(const std::tm& t) {
    using namespace std::chrono;
    // Months outside 0-11 carry into the year, as mktime would take them.
    int month = t.tm_mon % 12;
    // Division truncates toward zero, so negative months need the correction below: tm_mon -1
    // gives month 11 of the year before, while 13 gives month 1 of the next.
    int year_number = t.tm_year + 1900 + t.tm_mon / 12;
    if (month < 0) {
        month += 12;
        --year_number;
    }
    // The day is added as a duration, not checked against the month, so 30 February 2023 becomes 2
    // March.
    const sys_days month_start{year{year_number} / (month + 1) / 1};
    return month_start + days{t.tm_mday - 1} + hours{t.tm_hour} + minutes{t.tm_min} +
           seconds{t.tm_sec};
}

std::tm from_time_point(sys_seconds point, int isdst) {
    using namespace std::chrono;
    // floor, unlike a truncating cast, keeps the time of day from going negative before 1970.
    const sys_days day = floor<days>(point);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> clock_time{point - day};
    const sys_days year_start{ymd.year() / January / 1};
    std::tm t{};
    t.tm_year = static_cast<int>(ymd.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.tm_hour = static_cast<int>(clock_time.hours().count());
    t.tm_min = static_cast<int>(clock_time.minutes().count());
    t.tm_sec = static_cast<int>(clock_time.seconds().count());
    t.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    t.tm_yday = static_cast<int>((day - year_start).count());
    t.tm_isdst = isdst;
    return t;
}

std::int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SystemClock::SystemClock() : start_ns_(monotonic_ns()) {}

std::uint32_t SystemClock::ticks() {
    // The product goes through 64 bits because converting a double too large for 32 bits directly
    // is undefined.
    const double elapsed = static_cast<double>(monotonic_ns() - start_ns_) / 1e9;
    // Wraps like the PC's 32-bit tick counter.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed * TICKS_PER_SECOND));
}

std::tm SystemClock::local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void FixedClock::normalise() {
    now_ = from_time_point(to_time_point(now_), now_.tm_isdst);
}

std::tm FixedClock::local_time() {
    // Part seconds are dropped, but now_ is not changed, so repeated calls do not add up rounding
    // errors.
    const auto elapsed =
        seconds{static_cast<long long>(static_cast<double>(elapsed_ticks_) / TICKS_PER_SECOND)};
    return from_time_point(to_time_point(now_) + elapsed, now_.tm_isdst);
}

std::tm make_local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return from_time_point(to_time_point(t), -1);
}

}  // namespace platform
