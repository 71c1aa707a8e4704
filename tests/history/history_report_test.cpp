// The report's figures over a small history whose answers are known.

#include "history/history_report.h"

#include <gtest/gtest.h>

#include "history_fixture.h"
#include "shoplog/closeout.h"
#include "support/line_fields.h"

namespace history {
namespace {

// Builds one record line ending in CR LF. It holds no completion date: in HISTORY that comes from
// the "Completed on" line above, so moving a record under another header changes its period and
// its comebacks.
std::string line(std::string_view vehicle, std::string_view code, std::string_view came_in,
                 std::string_view days) {
    return shoplog::history_record_line(testing_support::line_record({.vehicle_number = vehicle,
                                                                      .service_code = code,
                                                                      .date_in_shop = came_in,
                                                                      .days_in_shop = days,
                                                                      .completion_time = "1350"})) +
           "\r\n";
}

// Runs gather_report over a history held in memory, with a callback that does nothing. An empty
// from sets no first date, so the whole history is counted.
ReportData report_of(const std::string& file, PeriodKind by, std::optional<Date> from = {},
                     const RunTuning& tuning = {}) {
    Options options;
    options.by = by;
    options.from = from;
    search_test::MemoryInput input(file);
    ReportData data;
    gather_report(
        input, options, data, [](std::uint64_t, std::string_view) {}, tuning);
    return data;
}

// Vehicle 1 is completed on 01/10 and back on 02/09 (30 days: a comeback) and again on
// 03/15 (34 days after 02/10: none). Vehicle 2 comes back the day of its completion.
const std::string HISTORY = "Completed on 01/10/96:\r\n" + line("1", "PM", "01/05", "  6") +
                            line("2", "PM", "01/08", "  3") + line("3", "RP", "01/02", "  9") +
                            "Completed on 01/10/96:\r\n" + line("2", "RP", "01/10", "  1") +
                            "Completed on 02/10/96:\r\n" + line("1", "PM", "02/09", "  2") +
                            line("4", "", "02/01", "***") + "Completed on 03/16/96:\r\n" +
                            line("1", "PM", "03/15", "  2") + line("5", "PM", "03/16", "");

TEST(HistoryReport, FiguresPerMonthAndServiceCode) {
    const ReportData data = report_of(HISTORY, PeriodKind::month);
    // Fatal, because the lines below index periods[0] to periods[2]. The two headers of 01/10/96
    // share one January row.
    ASSERT_EQ(data.periods.size(), 3u);
    const PeriodRow& january = data.periods[0];
    EXPECT_EQ(january.label, "1996-01");
    ASSERT_EQ(january.services.size(), 2u);
    const GroupFigures& pm = january.services[0].figures;
    EXPECT_EQ(january.services[0].service_code, "PM");
    EXPECT_EQ(pm.completed, 2u);
    EXPECT_DOUBLE_EQ(pm.mean_days(), 4.5);
    EXPECT_DOUBLE_EQ(pm.median_days(), 4.5);
    EXPECT_EQ(pm.longest, 6);
    EXPECT_EQ(january.services[1].figures.comebacks, 1u);  // vehicle 2, the same day
    EXPECT_EQ(january.total.completed, 4u);
    // With an even count the median is the mean of the two middle values, (3 + 6) / 2 = 4.5; the
    // mean of all four would be 19 / 4 = 4.75.
    EXPECT_DOUBLE_EQ(january.total.median_days(), 4.5);  // 1 3 6 9

    const PeriodRow& february = data.periods[1];
    ASSERT_EQ(february.services.size(), 2u);
    // Services are ordered by code, so vehicle 4's empty code stands before PM.
    EXPECT_EQ(february.services[0].service_code, "");
    // A days field of *** still gives a figure, DAYS_SHOWN_AS_STARS, which the text table prints
    // as 1000.
    EXPECT_EQ(february.services[0].figures.longest, DAYS_SHOWN_AS_STARS);
    EXPECT_EQ(february.services[1].figures.comebacks, 1u);  // vehicle 1 after 30 days

    const PeriodRow& march = data.periods[2];
    EXPECT_EQ(march.total.comebacks, 0u);  // 34 days
    EXPECT_EQ(march.total.completed, 2u);
    EXPECT_EQ(march.total.with_days, 1u);  // vehicle 5 has no days count

    EXPECT_EQ(data.total.completed, 8u);
    EXPECT_EQ(data.total.comebacks, 2u);
    ASSERT_GE(data.most_seen.size(), 2u);
    EXPECT_EQ(data.most_seen[0].vehicle, "1");
    EXPECT_EQ(data.most_seen[0].completions, 3u);
    EXPECT_EQ(data.most_seen[0].comebacks, 1u);
    // The header's date, not the 03/15 on which the vehicle came in. The parentheses keep the
    // commas of the braces from splitting the macro's arguments.
    EXPECT_EQ(data.most_seen[0].last_completed, (Date{1996, 3, 16}));
    EXPECT_EQ(data.most_seen[1].vehicle, "2");
}

// The figures are gathered in a thread of their own, block after block: the same figures
// with blocks of one byte in two threads as in one thread.
TEST(HistoryReport, TheFiguresDoNotDependOnTheBlocks) {
    for (const auto from : {std::optional<Date>{}, std::optional<Date>{Date{1996, 2, 1}}}) {
        // Whole texts are compared, so a difference in any printed row fails. A block of one byte
        // is shorter than every line, so the figures can't depend on records ending where a block
        // does. In the second pass vehicle 1's comeback hangs on a completion before the first
        // date.
        const std::string alone = report_text(
            report_of(HISTORY, PeriodKind::week, from, {.block_bytes = 100, .workers = 1}), "H");
        const std::string in_blocks = report_text(
            report_of(HISTORY, PeriodKind::week, from, {.block_bytes = 1, .workers = 2}), "H");
        EXPECT_EQ(in_blocks, alone);
    }
}

// Vehicle 1's return on 02/09 is measured from 01/10, a completion that is itself left out of the
// counts. Four of the eight completions remain, two in February and two in March.
TEST(HistoryReport, ACompletionBeforeTheFirstDateStillMakesAComeback) {
    const ReportData data = report_of(HISTORY, PeriodKind::day, Date{1996, 2, 1});
    ASSERT_EQ(data.periods.size(), 2u);
    EXPECT_EQ(data.periods[0].label, "1996-02-10");
    EXPECT_EQ(data.total.completed, 4u);
    EXPECT_EQ(data.total.comebacks, 1u);
}

TEST(HistoryReport, WeeksAreIsoWeeksAndTheTextTableShowsEveryRow) {
    const ReportData data = report_of(HISTORY, PeriodKind::week);
    ASSERT_EQ(data.periods.size(), 3u);
    // 1996 began on a Monday, so 01/10 lies in week 2 (01/08 to 01/14) and 03/16 in week 11 (03/11
    // to 03/17).
    EXPECT_EQ(data.periods[0].label, "1996-W02");
    EXPECT_EQ(data.periods[2].label, "1996-W11");
    const std::string text = report_text(data, "DSLGDEL.DAT");
    EXPECT_NE(text.find("History report of DSLGDEL.DAT, 1996-W02 to 1996-W11"), std::string::npos);
    EXPECT_NE(text.find("1996-W02    PM           2       4.5     4.5        6          0"),
              std::string::npos)
        << text;
    // The empty service code is printed as --, and the spaces between the columns are part of what
    // is checked.
    EXPECT_NE(text.find("1996-W06    --           1    1000.0  1000.0     1000          0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2 of 8 completions, 25.0 %"), std::string::npos) << text;
}

}  // namespace
}  // namespace history
