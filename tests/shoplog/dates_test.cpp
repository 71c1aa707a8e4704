/*
 * Checks how dates typed without a year become counts of days in shop, and how those counts are
 * stored in the three-character slot and recomputed for a list. A FixedClock gives the computer's
 * date, and a day offset moves the form date away from it, so results are the same on any day.
 * Several functions rewrite their text in place, so tests compare the text afterwards as well as
 * the result. The later tests cover form dates and labels, times in hundredths of an hour, full
 * dates, Julian dates and month lengths.
 */
#include "shoplog/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/clock.h"

namespace shoplog {
namespace {

// One row of the table below. An expected_days of -1 is the answer for a date that cannot be read,
// but an offset can also bring a valid date to -1.
struct DaysCase {
    const char* text;
    int day_offset;
    int expected_days;
    const char* rewritten;  // the text afterwards
};

class DaysForDateTest : public ::testing::TestWithParam<DaysCase> {};

// The count is the day of the year today, less that of the date, plus 1; if that is below 1, 365
// is added, and the offset comes last. 03/11 gives 70 - 71 + 1 = 0 and so 365. 03/10 with offset
// -2 gives 1 - 2 = -1 and does not wrap.
TEST_P(DaysForDateTest, CountsFromTheFormDate) {
    // The computer's date is Sunday, March 10, 1996.
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10, 9, 30));
    const DaysCase& c = GetParam();
    // A copy, because days_for_date writes the tidied date back into its argument.
    std::string text = c.text;
    EXPECT_EQ(days_for_date(text, clock, c.day_offset), c.expected_days) << c.text;
    EXPECT_EQ(text, c.rewritten);
}

// A valid date is rewritten as two digits each, an invalid one stays as typed. Extra separators,
// blanks before a number and text after the day are accepted, as in "3//7" and " 3/ 7xyz", but a
// blank before the separator is not ("3 /7"). A month too large for an int must be refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, DaysForDateTest,
    ::testing::Values(
        DaysCase{.text = "03/10", .day_offset = 0, .expected_days = 1, .rewritten = "03/10"},
        DaysCase{.text = "03/09", .day_offset = 0, .expected_days = 2, .rewritten = "03/09"},
        DaysCase{.text = "03/11",
                 .day_offset = 0,
                 .expected_days = 365,
                 .rewritten = "03/11"},  // taken as last year
        DaysCase{.text = "02/30", .day_offset = 0, .expected_days = -1, .rewritten = "02/30"},
        DaysCase{.text = "3-9", .day_offset = 0, .expected_days = 2, .rewritten = "03/09"},
        DaysCase{.text = "3//7", .day_offset = 0, .expected_days = 4, .rewritten = "03/07"},
        DaysCase{.text = "3/-7", .day_offset = 0, .expected_days = 4, .rewritten = "03/07"},
        DaysCase{.text = " 3/ 7xyz", .day_offset = 0, .expected_days = 4, .rewritten = "03/07"},
        DaysCase{.text = "02/29", .day_offset = 0, .expected_days = 11, .rewritten = "02/29"},
        DaysCase{.text = "01/01", .day_offset = 0, .expected_days = 70, .rewritten = "01/01"},
        DaysCase{.text = "12/31",
                 .day_offset = 0,
                 .expected_days = 70,
                 .rewritten = "12/31"} /* leap year: 366-day date, 365 wrap */,
        DaysCase{.text = "03/10", .day_offset = 1, .expected_days = 2, .rewritten = "03/10"},
        DaysCase{.text = "03/10", .day_offset = -2, .expected_days = -1, .rewritten = "03/10"},
        DaysCase{.text = "03/09", .day_offset = -1, .expected_days = 1, .rewritten = "03/09"},
        DaysCase{.text = "", .day_offset = 0, .expected_days = -1, .rewritten = ""},
        DaysCase{.text = "3 /7", .day_offset = 0, .expected_days = -1, .rewritten = "3 /7"},
        DaysCase{.text = "13/01", .day_offset = 0, .expected_days = -1, .rewritten = "13/01"},
        DaysCase{.text = "00/05", .day_offset = 0, .expected_days = -1, .rewritten = "00/05"},
        DaysCase{.text = "04/31", .day_offset = 0, .expected_days = -1, .rewritten = "04/31"},
        DaysCase{.text = "04/00", .day_offset = 0, .expected_days = -1, .rewritten = "04/00"},
        DaysCase{.text = "3/", .day_offset = 0, .expected_days = -1, .rewritten = "3/"},
        DaysCase{.text = "99999999999/1",
                 .day_offset = 0,
                 .expected_days = -1,
                 .rewritten = "99999999999/1"}));

// The text has no year, so the clock's decides. In 1996 March 1 is day 61 and February 29 day 60,
// which gives 2; in 1995 the date does not exist.
TEST(DaysForDate, FebruaryFollowsTheYearOfTheComputerDate) {
    platform::FixedClock leap(platform::make_local_time(1996, 3, 1));
    platform::FixedClock plain(platform::make_local_time(1995, 3, 1));
    std::string a = "2/29";
    std::string b = "2/29";
    EXPECT_EQ(days_for_date(a, leap, 0), 2);
    EXPECT_EQ(days_for_date(b, plain, 0), -1);
}

// In 1997 12/31 is day 365, so 2 - 365 + 1 + 365 = 3. For 01/03 the result is 365, although
// January 3, 1996 to January 2, 1997 is 366 days with both ends counted.
TEST(DaysForDate, NewYearWrapsBy365EvenAfterALeapYear) {
    // January 2, 1997: December 31, 1996 lies in the leap year before.
    platform::FixedClock clock(platform::make_local_time(1997, 1, 2));
    std::string text = "12/31";
    EXPECT_EQ(days_for_date(text, clock, 0), 3);
    text = "01/03";  // more than a year ago starts again from 1 ... 365
    EXPECT_EQ(days_for_date(text, clock, 0), 365);
}

TEST(DaysForDate, SlotWithoutTerminatorIsReadToItsEndOnly) {
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    VehicleLine line{};
    // Fills all six bytes, and the time slot follows directly. The rewritten 03/09 needs exactly
    // six with its terminator, so the time behind it must stay 1234.
    std::memcpy(line.date_in_shop, "3/9xyz", 6);  // no terminator in the slot
    std::memcpy(line.time_in_shop, "1234", 4);
    EXPECT_EQ(days_for_date(line.date_in_shop, clock, 0), 2);
    EXPECT_STREQ(line.date_in_shop, "03/09");
    EXPECT_EQ(std::string(line.time_in_shop, 4), "1234");
}

// The other slots are zero, so tests can see a write that runs past the days slot.
VehicleLine line_with(const char* date, const char* days) {
    VehicleLine line{};
    set_slot(line.date_in_shop, date);
    set_slot(line.days_in_shop, days);
    return line;
}

// The slot holds three characters and a terminator, so 999 is the largest count stored as a
// number. From 1000 on it holds "***", which reads back as DAYS_OVERFLOW and not as the count;
// zero and negative counts are stored empty and read back as 0.
TEST(DaysInShop, ReadsAndStoresTheThreeCharacterSlot) {
    struct Case {
        int days;
        const char* stored;
        int read_back;
    };
    for (const Case& c : {Case{.days = 1, .stored = "  1", .read_back = 1},
                          Case{.days = 42, .stored = " 42", .read_back = 42},
                          Case{.days = 999, .stored = "999", .read_back = 999},
                          Case{.days = 1000, .stored = "***", .read_back = DAYS_OVERFLOW},
                          Case{.days = 4321, .stored = "***", .read_back = DAYS_OVERFLOW},
                          Case{.days = 0, .stored = "", .read_back = 0},
                          Case{.days = -5, .stored = "", .read_back = 0}}) {
        SCOPED_TRACE(c.days);
        VehicleLine line{};
        // Filled with x first, so that the zero at index 3 must come from set_days_in_shop and not
        // from the new line.
        std::memset(line.days_in_shop, 'x', sizeof line.days_in_shop);
        set_days_in_shop(line, c.days);
        EXPECT_EQ(slot_text(line.days_in_shop), c.stored);
        EXPECT_EQ(line.days_in_shop[3], '\0');
        EXPECT_EQ(days_in_shop_value(line), c.read_back);
    }
    VehicleLine corrupt{};
    // All four bytes are digits and the reason slot starts with more; reading past the end would
    // give 123456 and not 1234.
    std::memcpy(corrupt.days_in_shop, "1234", 4);  // no terminator
    std::memcpy(corrupt.reason, "56", 2);
    EXPECT_EQ(days_in_shop_value(corrupt), 1234);
    EXPECT_EQ(days_in_shop_value(line_with("", "abc")), 0);
}

// The list owns a copy of each line. Its count serves as the next free index and is raised in the
// same step, so it matches the lines filled.
LineList make_list(std::initializer_list<VehicleLine> lines) {
    LineList list;
    for (const VehicleLine& l : lines) {
        list.lines[static_cast<std::size_t>(list.count++)] = std::make_unique<VehicleLine>(l);
    }
    return list;
}

// 03/01 counts 10 - 1 + 1 = 10 days on March 10 but is stored as 3, so the first call reports a
// change. The second finds nothing to do, which lets a caller tell stale counts from current ones.
TEST(UpdateDaysInShop, RecomputesEveryLineAndReportsChange) {
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    LineList list =
        make_list({line_with("3-9", "  2"), line_with("03/10", "  1"), line_with("03/01", "  3")});
    EXPECT_TRUE(update_days_in_shop(list, clock, 0));  // the third line was stale
    EXPECT_STREQ(list[0].date_in_shop, "03/09");
    EXPECT_STREQ(list[0].days_in_shop, "  2");
    EXPECT_STREQ(list[1].days_in_shop, "  1");
    EXPECT_STREQ(list[2].days_in_shop, " 10");
    EXPECT_FALSE(update_days_in_shop(list, clock, 0));  // all current now

    // Two days back leave 1 - 2 = -1 for the second line, stored as empty, and 10 - 2 = 8 for the
    // third.
    EXPECT_TRUE(update_days_in_shop(list, clock, -2));  // Subtract a day twice
    EXPECT_STREQ(list[1].days_in_shop, "");
    EXPECT_STREQ(list[2].days_in_shop, "  8");
    // Counts are worked out anew from the date and not from the stored text, so a count that was
    // emptied comes back.
    EXPECT_TRUE(update_days_in_shop(list, clock, 0));  // Recalculate restores the start
    EXPECT_STREQ(list[1].days_in_shop, "  1");
}

// The slot is empty before and after, yet both calls report a change. A list holding such a line
// therefore never settles to unchanged.
TEST(UpdateDaysInShop, EmptyOrInvalidDateAlwaysCountsAsChanged) {
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    LineList list = make_list({line_with("", "")});
    EXPECT_TRUE(update_days_in_shop(list, clock, 0));
    EXPECT_TRUE(update_days_in_shop(list, clock, 0));
    EXPECT_STREQ(list[0].days_in_shop, "");
}

TEST(UpdateDaysInShop, LargeOffsetsStoreTheOverflowTextStably) {
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    LineList list = make_list({line_with("03/11", "")});
    // 1065 does not fit in three characters. Written out with its terminator it would take five
    // bytes and run into the reason slot, which is why the reason is checked below.
    EXPECT_TRUE(update_days_in_shop(list, clock, 700));  // 365 + 700
    EXPECT_STREQ(list[0].days_in_shop, "***");
    EXPECT_EQ(list[0].reason[0], '\0');
    // 365 + 800 = 1165 gives the same stored text, so it is no change although the count differs.
    EXPECT_FALSE(update_days_in_shop(list, clock, 800));  // still "***"
}

// The offset and the extra days are added together before the date is worked out: January 31, 2024
// plus 30 + 1 days passes February 29 and ends on March 2. The year is cut to two digits, so 2000
// shows as 00.
TEST(FormDate, RollsOverMonthsAndYears) {
    struct Case {
        int year, month, day, offset, extra;
        const char* text;
    };
    for (const Case& c :
         {Case{.year = 1996, .month = 3, .day = 7, .offset = 0, .extra = 0, .text = "03/07/96"},
          Case{.year = 1996, .month = 2, .day = 28, .offset = 1, .extra = 0, .text = "02/29/96"},
          Case{.year = 1995, .month = 2, .day = 28, .offset = 1, .extra = 0, .text = "03/01/95"},
          Case{.year = 1999, .month = 12, .day = 31, .offset = 1, .extra = 0, .text = "01/01/00"},
          Case{.year = 2000, .month = 1, .day = 1, .offset = -1, .extra = 0, .text = "12/31/99"},
          Case{.year = 2024, .month = 3, .day = 1, .offset = 0, .extra = -1, .text = "02/29/24"},
          Case{
              .year = 2024, .month = 1, .day = 31, .offset = 30, .extra = 1, .text = "03/02/24"}}) {
        SCOPED_TRACE(c.text);
        platform::FixedClock clock(platform::make_local_time(c.year, c.month, c.day));
        EXPECT_EQ(form_date_text(clock, c.offset, c.extra), c.text);
    }
}

// With the year first in four digits and leading zeros, names sort as text in the order of their
// dates, also across 1999 and 2000.
TEST(FormDate, AsYearMonthDayForFileNames) {
    struct Case {
        int year, month, day, offset;
        const char* text;
    };
    for (const Case& c :
         {Case{.year = 2024, .month = 3, .day = 14, .offset = 0, .text = "2024-03-14"},
          Case{.year = 1999, .month = 12, .day = 31, .offset = 1, .text = "2000-01-01"},
          Case{.year = 2024, .month = 3, .day = 1, .offset = -1, .text = "2024-02-29"}}) {
        SCOPED_TRACE(c.text);
        platform::FixedClock clock(platform::make_local_time(c.year, c.month, c.day));
        EXPECT_EQ(form_date_iso(clock, c.offset), c.text);
    }
}

// One day either way has a word of its own; further offsets show their number with its sign, and
// offset 0 has no label.
TEST(FormDate, LabelFollowsTheOffset) {
    EXPECT_EQ(form_date_label(0), "");
    EXPECT_EQ(form_date_label(1), "(Tomorrow)");
    EXPECT_EQ(form_date_label(-1), "(Yesterday)");
    EXPECT_EQ(form_date_label(2), "(Today+2)");
    EXPECT_EQ(form_date_label(-3), "(Today-3)");
}

// The minutes become minutes * 100 / 60 without rounding: 59 gives 98 and 1 gives 01, not 02. The
// result stays below 100, so the hour never needs a carry.
TEST(TkdsTime, HundredthsOfAnHourTruncated) {
    EXPECT_EQ(tkds_time(13, 30), "1350");
    EXPECT_EQ(tkds_time(8, 59), "0898");
    EXPECT_EQ(tkds_time(0, 0), "0000");
    EXPECT_EQ(tkds_time(23, 1), "2301");
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10, 7, 45));
    EXPECT_EQ(tkds_time_now(clock), "0775");
}

// The text is rewritten only if the date is valid. A minus directly after the slash passes as a
// second separator, so "1/1/-1" is the year 01, while "1/1/ -1" with a blank between is refused.
// Years above 99 are refused, and 00 counts as a leap year.
TEST(ValidateFullDate, AcceptsMonthDayTwoDigitYear) {
    struct Case {
        const char* text;
        bool valid;
        const char* after;
    };
    for (const Case& c : {Case{.text = "3/7/96", .valid = true, .after = "03/07/96"},
                          Case{.text = "3-7-5", .valid = true, .after = "03/07/05"},
                          Case{.text = "02/29/96", .valid = true, .after = "02/29/96"},
                          Case{.text = "02/29/95", .valid = false, .after = "02/29/95"},
                          Case{.text = "02/29/00", .valid = true, .after = "02/29/00"},
                          Case{.text = "12/31/99", .valid = true, .after = "12/31/99"},
                          Case{.text = "1/1/100", .valid = false, .after = "1/1/100"},
                          Case{.text = "1/0/96", .valid = false, .after = "1/0/96"},
                          Case{.text = "13/1/96", .valid = false, .after = "13/1/96"},
                          Case{.text = "1/1", .valid = false, .after = "1/1"},
                          Case{.text = "1/1/ -1", .valid = false, .after = "1/1/ -1"},
                          Case{.text = "1/1/-1", .valid = true, .after = "01/01/01"},
                          Case{.text = "", .valid = false, .after = ""}}) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(validate_full_date(text), c.valid);
        EXPECT_EQ(text, c.after);
    }
}

// The first digit is the year within the 1990s and the rest the day of that year: 6060 is day 60
// of 1996, February 29, and 5060 is March 1. The day is not checked: day 400 of 1995 stays in
// December as 400 - 334 = 66, and a lone "6" gives day 00.
TEST(JulianDate, YearDigitAndDayOfYear) {
    struct Case {
        const char* text;
        const char* date;
    };
    for (const Case& c :
         {Case{"6032", "02/01/96"}, Case{"6060", "02/29/96"}, Case{"5060", "03/01/95"},
          Case{"0001", "01/01/90"}, Case{"9365", "12/31/99"}, Case{"6366", "12/31/96"},
          Case{"5400", "12/66/95"}, Case{"6", "01/00/96"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(julian_date_text(c.text), c.date);
    }
}

// A month outside 1 to 12 gives length 0, so a day from 1 up compared with it is too large. The
// year matters for February.
TEST(MonthLengths, NeverReadOutsideTheTable) {
    EXPECT_EQ(month_length(2, 96), 29);
    EXPECT_EQ(month_length(2, 95), 28);
    EXPECT_EQ(month_length(12, 95), 31);
    EXPECT_EQ(month_length(0, 96), 0);
    EXPECT_EQ(month_length(13, 96), 0);
    EXPECT_EQ(month_length(-400, 96), 0);
}

}  // namespace
}  // namespace shoplog
