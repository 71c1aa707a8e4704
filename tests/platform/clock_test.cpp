#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

TEST(FixedClock, CalendarIsNormalisedAndFollowsTheTicks) {
    FixedClock clock(make_local_time(1996, 2, 30, 23, 59, 55));  // February 30 is March 1
    std::tm t = clock.local_time();
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_yday, 60);
    EXPECT_EQ(t.tm_wday, 5);  // a Friday

    const std::uint32_t start = clock.ticks();
    clock.advance(182);  // ten seconds
    EXPECT_EQ(clock.ticks() - start, 182u);
    t = clock.local_time();
    EXPECT_EQ(t.tm_mday, 2);
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(t.tm_sec, 4);

    clock.set_local_time(make_local_time(1999, 12, 31, 12, 0, 0));
    clock.advance(18);  // under a second: the calendar stays
    EXPECT_EQ(clock.local_time().tm_sec, 0);
    EXPECT_EQ(clock.local_time().tm_year, 99);
}

TEST(FixedClock, MonthsOutsideTheYearCarry) {
    std::tm t{};
    t.tm_year = 95;
    t.tm_mon = 13;  // February of the next year
    t.tm_mday = 29;
    FixedClock clock(t);
    EXPECT_EQ(clock.local_time().tm_year, 96);
    EXPECT_EQ(clock.local_time().tm_mon, 1);
    EXPECT_EQ(clock.local_time().tm_mday, 29);
}

TEST(SystemClock, TicksStartNearZeroAndDoNotGoBack) {
    SystemClock clock;
    const std::uint32_t a = clock.ticks();
    const std::uint32_t b = clock.ticks();
    EXPECT_LT(a, 18u * 60);  // well within a minute of start, whatever the machine load
    EXPECT_GE(b, a);
}

// What a wait sleeps for: the time until a tick is no more than that many ticks, and a sleep
// of that long reaches the tick; the next second's tick lies within the next second.
TEST(SystemClock, TimeUntilATickAndTheNextSecondsTick) {
    SystemClock clock;
    const std::uint32_t now = clock.ticks();
    EXPECT_EQ(clock.time_until(now).count(), 0) << "a tick already reached is due now";
    EXPECT_EQ(clock.time_until(now - 5).count(), 0);
    const auto left = clock.time_until(now + 2);
    EXPECT_GT(left, std::chrono::milliseconds(54)) << "more than one tick away";
    EXPECT_LE(left, std::chrono::milliseconds(110));
    // In whole milliseconds: the Windows C runtime's sleep drops a fraction of one.
    std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(left));
    EXPECT_GE(static_cast<std::int32_t>(clock.ticks() - (now + 2)), 0);

    const std::uint32_t second = clock.next_second_tick();
    const auto ahead = static_cast<std::int32_t>(second - clock.ticks());
    EXPECT_GE(ahead, 1);
    EXPECT_LE(ahead, 20);
}

TEST(FixedClock, TimeUntilATickAndTheNextSecondsTick) {
    FixedClock clock(make_local_time(1996, 1, 22, 12, 0, 0));
    const std::uint32_t start = clock.ticks();
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(clock.time_until(start + 4)).count(),
              219'702);                               // four ticks of 54.925 ms
    EXPECT_EQ(clock.next_second_tick(), start + 19);  // 18.2 ticks: the 19th shows 12:00:01
    clock.advance(19);
    EXPECT_EQ(clock.local_time().tm_sec, 1);
    EXPECT_EQ(clock.next_second_tick(), start + 37);
    clock.advance(17);
    EXPECT_EQ(clock.local_time().tm_sec, 1) << "tick 36 is still in the first second";
}

}  // namespace
}  // namespace platform
