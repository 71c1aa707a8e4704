// The daily totals box: its lines around the table, and counts too wide for their cells.

#include "print/daily_totals_box.h"

#include <gtest/gtest.h>

#include "print_fixture.h"
#include "shoplog/line_fixture.h"
#include "support/screen_fixture.h"

namespace print {
namespace {

using testing::make_config;

TEST(DailyTotalsBox, CountsTooWideForTheirCellsAreListedUnderTheTable) {
    // end1 goes into tour 1's end count, sm_tour1 and sm_day into the SM column of tour 1 and of
    // the day's total. 99 still fits a cell and 100 does not.
    struct Case {
        const char* what;
        bool tour1_set;
        int end1, sm_tour1, sm_day;
        std::vector<std::string> notes;
    } cases[] = {
        {"all fit", true, 99, 99, 99, {}},
        {"one service column of 100", true, 5, 100, 100, {"** SM tour 1: 100, SM total: 100"}},
        {"an end count of 150", true, 150, 0, 0, {"** Tour 1 End Day: 150"}},
        {"an unset tour shows nothing, so needs no note", false, 150, 100, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const config::ConfigRecord config = make_config({.tour1 = c.tour1_set ? "0800" : ""});
        TourCounts tours;
        tours.end(1) = static_cast<std::int16_t>(c.end1);
        ServiceTotals totals;
        // Row 0 holds the day's totals and row 1 those of tour 1; column 2 is SM, as the expected
        // notes show.
        totals.rows[1][2] = static_cast<std::int16_t>(c.sm_tour1);
        totals.rows[0][2] = static_cast<std::int16_t>(c.sm_day);
        EXPECT_EQ(totals_overflow_notes(config, tours, totals), c.notes);
        const tui::BoxLines lines = daily_totals_lines(config, tours, totals);
        // Two lines stand before the table, then come the table, one line for each note and the
        // closing line.
        ASSERT_EQ(lines.size(), 2 + TOTALS_TABLE_LINES + c.notes.size() + 1);
        EXPECT_EQ(lines.front(), "\t^\xB4 Today's Totals \xC3");
        EXPECT_EQ(lines.back(), "^Press any key to continue...");
        // A count that is too wide must not widen its row, or the columns would no longer line up.
        for (std::size_t i = 2; i < 2 + TOTALS_TABLE_LINES; ++i)
            EXPECT_EQ(lines[i].size(), static_cast<std::size_t>(TOTALS_TABLE_WIDTH));
    }
}

TEST(DailyTotalsBox, ManyWideCountsWrapAtTheTableWidth) {
    const config::ConfigRecord config =
        make_config({.tour1 = "0800", .tour2 = "1600", .tour3 = "2400"});
    TourCounts tours;
    // Three end counts and two service counts of three digits make five entries, too many for one
    // line.
    for (int t = 1; t <= 3; ++t)
        tours.end(t) = 150;
    ServiceTotals totals;
    totals.rows[0][12] = 100;
    totals.rows[3][12] = 100;
    const auto notes = totals_overflow_notes(config, tours, totals);
    ASSERT_EQ(notes.size(), 2u);
    for (const std::string& line : notes)
        EXPECT_LE(line.size(), static_cast<std::size_t>(TOTALS_TABLE_WIDTH));
    // A line breaks after a comma, and the next is indented by three blanks to start below the
    // text that follows the stars. The end counts come first, then the service's tour before its
    // total, although the total is in row 0.
    EXPECT_EQ(notes[0], "** Tour 1 End Day: 150, Tour 2 End Day: 150,");
    EXPECT_EQ(notes[1], "   Tour 3 End Day: 150, O tour 3: 100, O total: 100");
}

TEST(DailyTotalsBox, ShowsTheTableUntilAKey) {
    testing_support::ScreenFixture f;
    f.ui.hooks.background_job = [] { return true; };
    shoplog::ShopLog log;
    // This one completed SM line is the 1 in the totals row looked for below.
    shoplog::testing::append_line(
        log.completed_lines,
        {.service_code = "SM", .days_in_shop = "  1", .completion_time = "0700"});
    const config::ConfigRecord config = make_config({});
    // No key is scripted, so the wait for one ends in ScriptExhausted, and the box is still on the
    // screen for the checks that follow.
    EXPECT_THROW(show_daily_totals(f.ui, log, config), platform::ScriptExhausted);
    bool title = false, totals_row = false;
    // All 25 rows are searched, so the test does not depend on where the box is placed.
    for (int r = 1; r <= 25; ++r) {
        title = title || f.row(r).find("┤ Today's Totals ├") != std::string::npos;
        totals_row = totals_row || f.row(r).find("TOTALS >│  │ 0│ 0│ 1│") != std::string::npos;
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(totals_row);
}

}  // namespace
}  // namespace print
