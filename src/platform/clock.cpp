#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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
    int year_number = t.tm_year + 1900 + t.tm_mon / 12;
    if (month < 0) {
        month += 12;
        --year_number;
    }
    const sys_days month_start{year{year_number} / (month + 1) / 1};
    return month_start + days{t.tm_mday - 1} + hours{t.tm_hour} + minutes{t.tm_min} +
           seconds{t.tm_sec};
}

std::tm from_time_point(sys_seconds point, int isdst) {
    using namespace std::chrono;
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
    const double elapsed = static_cast<double>(monotonic_ns() - start_ns_) / 1e9;
    // Wraps like the PC's 32-bit tick counter.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed * TICKS_PER_SECOND));
}

std::chrono::nanoseconds SystemClock::time_until(std::uint32_t tick) {
    // One reading of the clock for both the count and the time left, so that the tick
    // passing between two readings cannot put the answer a tick off.
    const double elapsed = static_cast<double>(monotonic_ns() - start_ns_) / 1e9;
    const auto count = static_cast<std::uint64_t>(elapsed * TICKS_PER_SECOND);
    const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(count));
    if (ahead <= 0) return std::chrono::nanoseconds(0);
    const double tick_start =
        static_cast<double>(count + static_cast<std::uint64_t>(ahead)) / TICKS_PER_SECOND;
    const double left = std::max(tick_start - elapsed, 0.0);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::ceil(left * 1e9)));
}

std::uint32_t SystemClock::next_second_tick() {
    const std::int64_t mono = monotonic_ns();
    const std::int64_t wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    const std::int64_t to_next_second = 1'000'000'000 - wall % 1'000'000'000;
    const double at = static_cast<double>(mono - start_ns_ + to_next_second) / 1e9;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::ceil(at * TICKS_PER_SECOND)));
}

std::tm SystemClock::local_time() {
    return local_calendar_time(std::time(nullptr)).value_or(std::tm{});
}

std::optional<std::tm> local_calendar_time(std::time_t when) {
    std::tm t{};
    // The thread-safe conversion: localtime_s on Windows (its C library's), localtime_r else.
#ifdef _WIN32
    if (localtime_s(&t, &when) != 0) return std::nullopt;
#else
    if (!localtime_r(&when, &t)) return std::nullopt;
#endif
    return t;
}

void FixedClock::normalise() {
    now_ = from_time_point(to_time_point(now_), now_.tm_isdst);
}

std::chrono::nanoseconds FixedClock::time_until(std::uint32_t tick) {
    const auto ahead = static_cast<std::int32_t>(tick - ticks_);
    if (ahead <= 0) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(
        static_cast<std::int64_t>(std::ceil(static_cast<double>(ahead) * 1e9 / TICKS_PER_SECOND)));
}

std::uint32_t FixedClock::next_second_tick() {
    // local_time() shows elapsed_ticks_ / rate whole seconds; the next one begins at the
    // first whole tick past (shown + 1) * rate.
    const double shown = std::floor(static_cast<double>(elapsed_ticks_) / TICKS_PER_SECOND);
    const auto next = static_cast<std::uint64_t>(std::ceil((shown + 1) * TICKS_PER_SECOND));
    return ticks_ + static_cast<std::uint32_t>(next - elapsed_ticks_);
}

std::tm FixedClock::local_time() {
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
