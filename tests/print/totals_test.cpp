/*
 * Checks how vehicles are counted by tour and by service, and how those counts are drawn as the
 * daily table. The counting tests run from a list of cases, each with tour end times, vehicle
 * lines and expected results, all passed through compute_totals. The table tests fill the counts
 * by hand instead, so a fault in the counting cannot hide one in the drawing. Drawn lines are
 * CP437 and are turned into UTF-8 to compare them with readable text.
 */
#include "print/totals.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "print_fixture.h"
#include "shoplog/line_fixture.h"

namespace print {
namespace {

using shoplog::testing::append_line;
using shoplog::testing::LineFields;
using testing::ConfigFields;
using testing::make_config;

// Row 0 is the total of all completions and rows 1 to 3 are the tours, so one completed vehicle
// adds to two cells: its code's column in row 0 and in its tour's row.
struct Cell {
    int row, column, value;
};

struct TotalsCase {
    const char* name;
    ConfigFields config;
    std::vector<LineFields> in_shop;
    std::vector<LineFields> completed;
    // Vehicles in the shop at the beginning and the end of each tour. Each tour begins with the
    // count the one before it ended with, so e1 equals b2 and e2 equals b3.
    std::array<int, 6> tours;  // b1 e1 b2 e2 b3 e3
    std::vector<Cell> cells;   // every other service cell is 0
};

// Columns of SERVICE_COLUMN_CODES.
enum { P, L, SM, UR, RC, W, M, AC, CR, V, C, VS, O };

// In the second case, the vehicles with day counts 5, 3 and 2 were there before the day, so tour 1
// begins with 3. It gains the 0700 arrival and loses the 2350 completion: 3. Tour 2 gains 1200 and
// loses 1500: 3. Tour 3 gains 2330: 4. The vehicle completed at 0730 with day count 1 came the
// same day and changes no tour count. In the third case 0500 belongs to tour 1, although tour 3
// ends at 0600.
const TotalsCase TOTALS_CASES[] = {
    {.name = "no tour end times: arrivals in tour 3, completions above 0 in tour 1, at 0 in tour 2",
     .config = {},
     .in_shop = {{.time_in_shop = "0800", .days_in_shop = "  1"}, {.days_in_shop = "  3"}},
     .completed = {{.service_code = "SM", .days_in_shop = "  2", .completion_time = "1000"},
                   {.service_code = "ZZ", .days_in_shop = "  1", .completion_time = " "}},
     .tours = {2, 1, 1, 1, 1, 2},
     .cells = {{0, SM, 1}, {1, SM, 1}, {0, O, 1}, {2, O, 1}}},
    {.name = "increasing end times: late completion counts for tour 1, late arrival for tour 3",
     .config = {.tour1 = "0800", .tour2 = "1600", .tour3 = "2300"},
     .in_shop = {{.time_in_shop = "0700", .days_in_shop = "  1"},
                 {.time_in_shop = "1200", .days_in_shop = "  1"},
                 {.time_in_shop = "2330", .days_in_shop = "  1"},
                 {.days_in_shop = "  5"}},
     .completed = {{.service_code = "P", .days_in_shop = "  3", .completion_time = "2350"},
                   {.service_code = "RC", .days_in_shop = "  2", .completion_time = "1500"},
                   {.service_code = "V", .days_in_shop = "  1", .completion_time = "0730"}},
     .tours = {3, 3, 3, 3, 3, 4},
     .cells = {{0, P, 1}, {1, P, 1}, {0, RC, 1}, {2, RC, 1}, {0, V, 1}, {1, V, 1}}},
    {.name = "tour 3 ends after midnight (T3 < T1)",
     .config = {.tour1 = "1500", .tour2 = "2200", .tour3 = "0600"},
     .in_shop = {{.time_in_shop = "2300", .days_in_shop = "  1"},
                 {.time_in_shop = "0500", .days_in_shop = "  1"}},
     .completed = {{.service_code = "AC", .days_in_shop = "  4", .completion_time = "2300"},
                   {.service_code = "CR", .days_in_shop = "  2", .completion_time = "0500"},
                   {.service_code = "UR", .days_in_shop = "  1", .completion_time = "1800"}},
     .tours = {2, 2, 2, 2, 2, 2},
     .cells = {{0, AC, 1}, {3, AC, 1}, {0, CR, 1}, {1, CR, 1}, {0, UR, 1}, {2, UR, 1}}},
    {.name = "tour 3 unset, tour 1 set: a completion after T2 falls into tour 2; empty code is O",
     .config = {.tour1 = "1200", .tour2 = "2000"},
     .in_shop = {},
     .completed = {{.days_in_shop = "  1", .completion_time = "2100"}},
     .tours = {0, 0, 0, 0, 0, 0},
     .cells = {{0, O, 1}, {2, O, 1}}},
    {.name = "came in and completed on the form's date: only the service counts change",
     .config = {.tour1 = "0800", .tour2 = "1600", .tour3 = "2300"},
     .in_shop = {{.days_in_shop = "  2"}, {.days_in_shop = ""}},
     .completed = {{.service_code = "W", .days_in_shop = "  1", .completion_time = "1000"}},
     .tours = {1, 1, 1, 1, 1, 1},
     .cells = {{0, W, 1}, {2, W, 1}}},
    {.name = "a day count of 1000 or more ('***') was in the shop before the day began",
     .config = {.tour1 = "0800"},
     .in_shop = {{.days_in_shop = "***"}},
     .completed = {{.service_code = "VS", .days_in_shop = "***", .completion_time = "0700"}},
     .tours = {2, 1, 1, 1, 1, 1},
     .cells = {{0, VS, 1}, {1, VS, 1}}},
};

class ComputeTotals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(ComputeTotals, CountsToursAndServices) {
    const TotalsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    shoplog::ShopLog log;
    for (const LineFields& f : c.in_shop)
        append_line(log.in_shop_lines, f);
    for (const LineFields& f : c.completed)
        append_line(log.completed_lines, f);
    const config::ConfigRecord config = make_config(c.config);

    TourCounts tours;
    tours.counts.fill(77);  // stale values must not survive
    ServiceTotals totals;
    // A cell that is not reset shows up either way: as 55 where no P was completed, or as 56 in
    // the second case, which expects 1.
    totals.rows[1][P] = 55;
    compute_totals(log, config, tours, totals);

    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(tours.counts[i], c.tours[i]) << "count " << i;
    // Starts from zeros, so a case lists only the cells that hold a count.
    ServiceTotals expected;
    for (const Cell& cell : c.cells)
        expected.rows[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)] =
            static_cast<std::int16_t>(cell.value);
    // Compares the whole grid, so a completion that is also counted in a wrong tour or column
    // fails too.
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t j = 0; j < SERVICE_COLUMNS; ++j)
            EXPECT_EQ(totals.rows[r][j], expected.rows[r][j]) << "row " << r << " column " << j;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputeTotals, ::testing::ValuesIn(TOTALS_CASES),
                         [](const auto& case_info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the case's text, which the trace shows on a
                             // failure. The first case is case0.
                             return "case" + std::to_string(case_info.index);
                         });

std::string to_utf8(const std::string& cp437) {
    std::string out;
    // The bytes are taken as unsigned because the line-drawing characters lie above 0x7F: where
    // char is signed, 0xC4 would arrive as -60.
    for (unsigned char b : cp437)
        platform::cp437::append_utf8(out, b);
    return out;
}

TEST(DailyTotalsTable, DrawsSetToursBlanksUnsetOnesAndStarsCountsThatDoNotFit) {
    const config::ConfigRecord config = make_config({.tour1 = "0800", .tour3 = "2300"});
    TourCounts tours;
    // In the order b1 e1 b2 e2 b3 e3. Tour 2 has counts but no end time, so its row must stay
    // blank, and the 104 at the end of tour 3 is drawn as two stars.
    tours.counts = {3, 12, 12, 12, 12, 104};
    ServiceTotals totals;
    totals.rows[0][P] = 2;
    totals.rows[0][O] = 100;
    totals.rows[1][P] = 1;
    totals.rows[2][P] = 1;  // tour 2 is not set: not shown
    totals.rows[3][O] = 100;

    const std::array<std::string, TOTALS_TABLE_LINES> expected = {
        " ┌─────────┬────────┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┐ ",
        " │Begin Day│End Day │Tr│PS│ L│SM│UR│RC│ W│ M│AC│CR│ V│ C│VS│ O│ ",
        " ├─────────┼────────┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┤ ",
        " │     3   │   12   │ 1│ 1│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ ",
        " ├─────────┼────────┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┤ ",
        " │         │        │ 2│  │  │  │  │  │  │  │  │  │  │  │  │  │ ",
        " ├─────────┼────────┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┤ ",
        " │    12   │   **   │ 3│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│**│ ",
        " ├─────────┴────────┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┤ ",
        " │          TOTALS >│  │ 2│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│ 0│**│ ",
        " └──────────────────┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┘ ",
    };
    const auto table = daily_totals_table(config, tours, totals);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The width is measured on the CP437 text, where each character is one byte; in UTF-8 a
        // line-drawing character takes three.
        EXPECT_EQ(table[i].size(), static_cast<std::size_t>(TOTALS_TABLE_WIDTH)) << "line " << i;
        EXPECT_EQ(to_utf8(table[i]), expected[i]) << "line " << i;
    }
}

TEST(DailyTotalsTable, WithoutTourTimesOnlyTheTotalsRowHoldsCounts) {
    const config::ConfigRecord config = make_config({});
    TourCounts tours;
    tours.counts = {5, 5, 5, 5, 5, 5};
    ServiceTotals totals;
    totals.rows[0][SM] = 7;
    totals.rows[1][SM] = 7;
    const auto table = daily_totals_table(config, tours, totals);
    for (std::size_t row : {3u, 5u, 7u})
        EXPECT_EQ(table[row].find_first_of("0123456789", 3), 22u)
            << "only the Tr digit, row " << row;
    EXPECT_EQ(table[9].substr(30, 2), " 7");
}

}  // namespace
}  // namespace print
