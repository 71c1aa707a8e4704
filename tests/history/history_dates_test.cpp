/*
 * Checks the calendar rules that turn the short dates of a history into full ones. A two-digit
 * year gets its century from a fixed pivot, and a month and day without a year get theirs from the
 * closeout date. Text that is no real date gives no value, not a corrected date. Day numbers and
 * ISO weeks are checked on the full dates.
 */
#include "history/history_dates.h"

#include <gtest/gtest.h>

namespace history {
namespace {

TEST(HistoryDates, TwoDigitYearsTurnAtThePivot) {
    struct Case {
        int two_digits, year;
    } cases[] = {{80, 1980}, {96, 1996}, {99, 1999}, {0, 2000}, {26, 2026}, {79, 2079}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.two_digits);
        EXPECT_EQ(full_year(c.two_digits), c.year);
    }
}

TEST(HistoryDates, FullDatesAreCheckedAgainstTheirMonth) {
    EXPECT_EQ(parse_full_date("02/29/96"), (Date{1996, 2, 29}));
    EXPECT_EQ(parse_full_date("02/29/00"), (Date{2000, 2, 29}));
    EXPECT_EQ(parse_full_date("12/31/99"), (Date{1999, 12, 31}));
    for (const char* bad : {"02/29/97", "13/01/96", "00/10/96", "04/31/96", "4/1/96", "04-01-96",
                            "04/01/1996", "0a/01/96"})
        EXPECT_FALSE(parse_full_date(bad)) << bad;
}

TEST(HistoryDates, InShopDatesTakeTheirYearFromTheCloseout) {
    const Date new_year{2000, 1, 4};
    EXPECT_EQ(in_shop_date("12/30", new_year), (Date{1999, 12, 30}));
    EXPECT_EQ(in_shop_date("01/04", new_year), (Date{2000, 1, 4}));
    // January 5 is after the closeout of January 4, so it must belong to the year before; January
    // 4 itself still counts as this year.
    EXPECT_EQ(in_shop_date("01/05", new_year), (Date{1999, 1, 5}));
    // February 29 before a closeout in a leap year; after it the year before has none.
    EXPECT_EQ(in_shop_date("02/29", Date{1996, 3, 1}), (Date{1996, 2, 29}));
    EXPECT_FALSE(in_shop_date("02/29", Date{1996, 2, 28}));
    EXPECT_FALSE(in_shop_date("", new_year));
    EXPECT_FALSE(in_shop_date("1/4", new_year));
}

TEST(HistoryDates, DayNumbersAndIsoWeeks) {
    EXPECT_EQ(day_number({1970, 1, 1}), 0);
    // The difference is 2 because 2000 has a February 29.
    EXPECT_EQ(day_number({2000, 3, 1}) - day_number({2000, 2, 28}), 2);
    for (std::int64_t n : {-1000, 0, 10956, 36524, 40000})
        EXPECT_EQ(day_number(date_of_day_number(n)), n);
    EXPECT_EQ(weekday({2026, 12, 26}), 6);  // a Saturday
    struct Case {
        Date date;
        int year, week;
    } weeks[] = {{{2021, 1, 3}, 2020, 53},
                 {{2021, 1, 4}, 2021, 1},
                 {{2026, 12, 31}, 2026, 53},
                 {{2027, 1, 4}, 2027, 1},
                 {{1996, 3, 7}, 1996, 10}};
    for (const Case& c : weeks) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.year << "-" << c.date.month << "-" << c.date.day);
        // ISO weeks start on Monday and belong to the year of their Thursday. Sunday 2021-01-03
        // therefore still lies in week 53 of 2020, and the Monday after it opens week 1.
        const IsoWeek w = iso_week(c.date);
        EXPECT_EQ(w.year, c.year);
        EXPECT_EQ(w.week, c.week);
    }
}

}  // namespace
}  // namespace history
