#include "tui/platform/clock.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
