/*
 * Tests two steps of a day adjustment: turning a numeric result into a choice, and applying that
 * choice to a log. The fixture fixes the clock and dates two lines, so every expected count
 * follows from the offset alone. The offset kept in the log is the state that carries over from
 * one adjustment to the next.
 */
#include "shoplog/adjust_days.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "line_fixture.h"
#include "shoplog/dates.h"

namespace shoplog {
namespace {

using testing::append_line;

// Upper case, lower case and Alt forms of a letter must all give the same choice. Zero, an
// unlisted letter and the keypad plus code give none, so the plain '+' character is accepted where
// the keypad's own code is not.
TEST(AdjustDaysChoice, ItemIdsAndPassKeys) {
    struct Case {
        int result;
        std::optional<AdjustDaysChoice> choice;
    };
    const Case cases[] = {
        {'+', AdjustDaysChoice::add_a_day},
        {'A', AdjustDaysChoice::add_a_day},
        {'a', AdjustDaysChoice::add_a_day},
        {platform::alt_letter_key('A'), AdjustDaysChoice::add_a_day},
        {'-', AdjustDaysChoice::subtract_a_day},
        {'S', AdjustDaysChoice::subtract_a_day},
        {'s', AdjustDaysChoice::subtract_a_day},
        {platform::alt_letter_key('S'), AdjustDaysChoice::subtract_a_day},
        {'R', AdjustDaysChoice::recalculate},
        {'r', AdjustDaysChoice::recalculate},
        {platform::alt_letter_key('R'), AdjustDaysChoice::recalculate},
        {0, std::nullopt},
        {'X', std::nullopt},
        {platform::KEY_KEYPAD_PLUS, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(adjust_days_choice(c.result), c.choice);
    }
}

class AdjustDaysTest : public ::testing::Test {
  protected:
    // The day a vehicle comes in counts as day 1. With the clock at 10 March, 03/10 gives 1 and
    // 03/04 gives 10 - 4 + 1 = 7.
    AdjustDaysTest() {
        today = append_line(log.in_shop_lines, {.date_in_shop = "03/10"});
        week = append_line(log.in_shop_lines, {.date_in_shop = "03/04"});
        update_days_in_shop(log.in_shop_lines, clock, 0);
    }
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10)};
    ShopLog log;
    VehicleLine* today;
    VehicleLine* week;
};

// The steps share one log, so each starts from the offset the step before left and their order
// matters.
TEST_F(AdjustDaysTest, AddSubtractAndRecalculateMoveEveryCount) {
    struct Step {
        AdjustDaysChoice choice;
        bool changed;
        int offset;
        const char* today_days;
        const char* week_days;
    };
    // A count that falls below 1 is shown as blank: at offset -1 the first line has 1 - 1 = 0,
    // while the second has 7 - 1 = 6. The blank loses nothing, since the last recalculation brings
    // back 1. Recalculating at offset 0 reports no change.
    const Step steps[] = {
        {.choice = AdjustDaysChoice::add_a_day,
         .changed = true,
         .offset = 1,
         .today_days = "  2",
         .week_days = "  8"},
        {.choice = AdjustDaysChoice::recalculate,
         .changed = true,
         .offset = 0,
         .today_days = "  1",
         .week_days = "  7"},
        {.choice = AdjustDaysChoice::recalculate,
         .changed = false,
         .offset = 0,
         .today_days = "  1",
         .week_days = "  7"},
        {.choice = AdjustDaysChoice::subtract_a_day,
         .changed = true,
         .offset = -1,
         .today_days = "",
         .week_days = "  6"},
        {.choice = AdjustDaysChoice::subtract_a_day,
         .changed = true,
         .offset = -2,
         .today_days = "",
         .week_days = "  5"},
        {.choice = AdjustDaysChoice::add_a_day,
         .changed = true,
         .offset = -1,
         .today_days = "",
         .week_days = "  6"},
        {.choice = AdjustDaysChoice::recalculate,
         .changed = true,
         .offset = 0,
         .today_days = "  1",
         .week_days = "  7"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offset);
        EXPECT_EQ(adjust_days(log, s.choice, clock), s.changed);
        EXPECT_EQ(log.day_offset, s.offset);
        EXPECT_EQ(slot_text(today->days_in_shop), s.today_days);
        EXPECT_EQ(slot_text(week->days_in_shop), s.week_days);
    }
}

// The offset stops at either limit instead of wrapping: adding to 32767 leaves 32767, and
// subtracting from -32768 leaves -32768.
TEST_F(AdjustDaysTest, OffsetStaysWithinSixteenBits) {
    log.day_offset = std::numeric_limits<std::int16_t>::max();
    adjust_days(log, AdjustDaysChoice::add_a_day, clock);
    EXPECT_EQ(log.day_offset, std::numeric_limits<std::int16_t>::max());
    log.day_offset = std::numeric_limits<std::int16_t>::min();
    adjust_days(log, AdjustDaysChoice::subtract_a_day, clock);
    EXPECT_EQ(log.day_offset, std::numeric_limits<std::int16_t>::min());
}

}  // namespace
}  // namespace shoplog
