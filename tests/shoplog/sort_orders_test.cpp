/*
 * Tests how two shop lines compare, which order each menu key selects, and how a whole list is
 * rearranged. The comparison tests pass pairs straight to compare_lines and look only at the sign.
 * The list tests append lines to one of the log's lists, call sort_list with a fixed clock and
 * read the vehicle numbers back, so those numbers act as labels. No line in the list tests is
 * given a day count: sort_list works the counts out from the clock's date before it compares.
 */
#include "shoplog/sort_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_fixture.h"
#include "shoplog/dates.h"

namespace shoplog {
namespace {

using testing::append_line;
using testing::LineFields;
using testing::make_line;

// Reads only the first count entries, so whatever lies past the end of a partly filled list never
// reaches an expectation.
std::vector<std::string> vehicle_order(const LineList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(slot_text(list[i].vehicle_number));
    return out;
}

// Reduces a comparison result of any size to 1, 0 or -1, so the tables need not know its
// magnitude: 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// An expected value of -1 means that x is listed before y. Day counts run downwards, so 9 days
// against 10 gives 1, and three asterisks rank ahead even of 999. Vehicle and work order numbers
// have no tie-break: equal numbers give 0 even with 1 day against 8.
TEST(CompareLines, PrimaryKeysAndTieBreaks) {
    struct Case {
        SortOrder order;
        LineFields x;
        LineFields y;
        int expected;  // sign of compare(x, y)
    };
    // The byte rule puts 1000000 before 200, because the first characters already decide. It also
    // covers times: a space (0x20) is below every digit (0x30 to 0x39), so a blank completion time
    // comes ahead of 0930.
    const Case cases[] = {
        // Larger count first, then the earlier time in shop; an empty count reads as 0.
        {.order = SortOrder::days_in_shop,
         .x = {.days_in_shop = "  9"},
         .y = {.days_in_shop = " 10"},
         .expected = 1},
        {.order = SortOrder::days_in_shop,
         .x = {.days_in_shop = "  2"},
         .y = {.days_in_shop = ""},
         .expected = -1},
        {.order = SortOrder::days_in_shop,
         .x = {.days_in_shop = "***"},
         .y = {.days_in_shop = "999"},
         .expected = -1},
        {.order = SortOrder::days_in_shop,
         .x = {.time_in_shop = "1350", .days_in_shop = "  4"},
         .y = {.time_in_shop = "0930", .days_in_shop = "  4"},
         .expected = 1},
        {.order = SortOrder::days_in_shop,
         .x = {.time_in_shop = "0800"},
         .y = {.time_in_shop = "0800"},
         .expected = 0},
        // Texts compare byte by byte, shorter prefix first.
        {.order = SortOrder::vehicle_number,
         .x = {.vehicle_number = "1000000"},
         .y = {.vehicle_number = "200"},
         .expected = -1},
        {.order = SortOrder::vehicle_number,
         .x = {.vehicle_number = "20"},
         .y = {.vehicle_number = "200"},
         .expected = -1},
        {.order = SortOrder::vehicle_number,
         .x = {.vehicle_number = "5", .days_in_shop = "  1"},
         .y = {.vehicle_number = "5", .days_in_shop = "  8"},
         .expected = 0},
        {.order = SortOrder::work_order_number,
         .x = {.work_order_number = "77", .days_in_shop = "  1"},
         .y = {.work_order_number = "77", .days_in_shop = "  8"},
         .expected = 0},
        {.order = SortOrder::work_order_number,
         .x = {.work_order_number = "B"},
         .y = {.work_order_number = "A"},
         .expected = 1},
        // Station, reason, service type and completion time fall back to days in shop.
        {.order = SortOrder::station,
         .x = {.station_id = "EAST"},
         .y = {.station_id = "WEST"},
         .expected = -1},
        {.order = SortOrder::station,
         .x = {.station_id = "EAST", .days_in_shop = "  1"},
         .y = {.station_id = "EAST", .days_in_shop = "  8"},
         .expected = 1},
        {.order = SortOrder::reason,
         .x = {.days_in_shop = "  1", .reason = "TIRES"},
         .y = {.days_in_shop = "  8", .reason = "TIRES"},
         .expected = 1},
        {.order = SortOrder::reason,
         .x = {.reason = "BRAKES"},
         .y = {.reason = "ALTERNATOR"},
         .expected = 1},
        {.order = SortOrder::service_type,
         .x = {.service_code = "RC"},
         .y = {.service_code = "P"},
         .expected = 1},
        {.order = SortOrder::service_type,
         .x = {.service_code = "P", .days_in_shop = "  8"},
         .y = {.service_code = "P", .days_in_shop = "  1"},
         .expected = -1},
        {.order = SortOrder::completion_time,
         .x = {.completion_time = " "},
         .y = {.completion_time = "0930"},
         .expected = -1},
        {.order = SortOrder::completion_time,
         .x = {.days_in_shop = "  1", .completion_time = ""},
         .y = {.days_in_shop = "  3", .completion_time = ""},
         .expected = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "order " << static_cast<int>(c.order));
        auto x = make_line(c.x);
        auto y = make_line(c.y);
        EXPECT_EQ(sign(compare_lines(c.order, *x, *y)), c.expected)
            << "x " << slot_text(x->vehicle_number);
        // Swapping the arguments must flip the sign, and a tie must stay 0. Without that symmetry
        // a sort would have no consistent order to arrive at.
        EXPECT_EQ(sign(compare_lines(c.order, *y, *x)), -c.expected);
    }
}

// Byte 0x82 is 130 when read as unsigned but -126 where plain char is signed. A signed comparison
// would therefore place it before Z (90). The escape ends after 82 because T is not a hexadecimal
// digit.
TEST(CompareLines, TextBytesAbove127SortAfterAscii) {
    auto x = make_line({.reason = "\x82TE"});
    auto y = make_line({.reason = "ZZZ"});
    EXPECT_GT(compare_lines(SortOrder::reason, *x, *y), 0);
}

// The menu's result is a key code, so F4 can select the same order as the letter D. Zero, Esc and
// a letter without an order give nullopt, which keeps "nothing chosen" apart from every real
// order.
TEST(SortMenu, LettersAndF4ChooseTheirOrders) {
    struct Case {
        int result;
        std::optional<SortOrder> order;
    };
    const Case cases[] = {
        {'D', SortOrder::days_in_shop},
        {SORT_BY_DAYS_KEY, SortOrder::days_in_shop},
        {'S', SortOrder::station},
        {'V', SortOrder::vehicle_number},
        {'W', SortOrder::work_order_number},
        {'R', SortOrder::reason},
        {'T', SortOrder::service_type},
        {'C', SortOrder::completion_time},
        {0, std::nullopt},
        {'X', std::nullopt},
        {platform::KEY_ESC, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(sort_order_for_menu_result(c.result), c.order);
    }
}

TEST(SortMenu, CompletionTimeOnlyForTheCompletedPane) {
    // Searches by command letter, so rewording a label does not affect this check.
    auto has_completion = [](std::span<const SortMenuEntry> entries) {
        for (const auto& e : entries)
            if (e.command == 'C') return true;
        return false;
    };
    EXPECT_FALSE(has_completion(sort_menu_entries(false)));
    EXPECT_TRUE(has_completion(sort_menu_entries(true)));
    EXPECT_EQ(sort_menu_entries(false).front().label, "Sort by `Days in shop   F4");
}

// GoogleTest builds a new fixture for each test, so a sort order or day offset set in one test
// does not carry over into the next.
class SortListTest : public ::testing::Test {
  protected:
    // The computer's date for every case: March 10.
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10)};
    ShopLog log;
};

// The lines are appended out of order, and the two that share 03/01 are separated only by their
// times. The line without a date gets no count, which ranks as 0 and so falls behind the vehicle
// that came in today.
TEST_F(SortListTest, DefaultOrderOldestFirstThenEarliestTimeEmptyCountsLast) {
    append_line(log.in_shop_lines, {.vehicle_number = "NODATE"});
    append_line(log.in_shop_lines,
                {.vehicle_number = "TODAY", .date_in_shop = "03/10", .time_in_shop = "0800"});
    append_line(log.in_shop_lines,
                {.vehicle_number = "OLD-PM", .date_in_shop = "03/01", .time_in_shop = "1500"});
    append_line(log.in_shop_lines,
                {.vehicle_number = "OLD-AM", .date_in_shop = "03/01", .time_in_shop = "0730"});
    append_line(log.in_shop_lines, {.vehicle_number = "MIDDLE", .date_in_shop = "03/05"});

    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(vehicle_order(log.in_shop_lines),
              (std::vector<std::string>{"OLD-AM", "OLD-PM", "MIDDLE", "TODAY", "NODATE"}));
    // Both end days are counted: 03/01 through 03/10 makes 10. The number is right-aligned in
    // three columns, hence the leading space.
    EXPECT_EQ(slot_text(log.in_shop_lines[0].days_in_shop), " 10");
}

// Station names rise while day counts fall. EAST comes first with 03/02 (9 days) before 03/10 (1
// day), then WEST with 02/20 (19 days) before 03/09 (2 days).
TEST_F(SortListTest, StationGroupsLinesOldestFirstWithinEach) {
    log.current_sort_order = SortOrder::station;
    append_line(log.in_shop_lines,
                {.station_id = "WEST", .vehicle_number = "W-NEW", .date_in_shop = "03/09"});
    append_line(log.in_shop_lines,
                {.station_id = "EAST", .vehicle_number = "E-NEW", .date_in_shop = "03/10"});
    append_line(log.in_shop_lines,
                {.station_id = "WEST", .vehicle_number = "W-OLD", .date_in_shop = "02/20"});
    append_line(log.in_shop_lines,
                {.station_id = "EAST", .vehicle_number = "E-OLD", .date_in_shop = "03/02"});
    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(vehicle_order(log.in_shop_lines),
              (std::vector<std::string>{"E-OLD", "E-NEW", "W-OLD", "W-NEW"}));
}

TEST_F(SortListTest, ComparesCountsOfTheComputersDateAndPutsTheFormsBack) {
    // With the form three days back both vehicles show an empty count; the one that came in
    // yesterday has still been in longer than today's, whatever their times in shop.
    log.day_offset = -3;
    append_line(log.in_shop_lines,
                {.vehicle_number = "TODAY", .date_in_shop = "03/10", .time_in_shop = "0100"});
    append_line(log.in_shop_lines,
                {.vehicle_number = "YESTDAY", .date_in_shop = "03/09", .time_in_shop = "2300"});
    // Fills the counts for the form's date, 03/07, which is before either vehicle came in. If
    // sort_list used these empty counts, the tie would go to the earlier time, and 0100 would
    // wrongly put TODAY ahead of 2300.
    update_days_in_shop(log.in_shop_lines, clock, log.day_offset);

    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(vehicle_order(log.in_shop_lines), (std::vector<std::string>{"YESTDAY", "TODAY"}));
    // Sorting by the computer's date must leave no trace: the form keeps its own offset, and the
    // counts are empty again as they were before the call.
    EXPECT_EQ(log.day_offset, -3);
    EXPECT_EQ(slot_text(log.in_shop_lines[0].days_in_shop), "");
    EXPECT_EQ(slot_text(log.in_shop_lines[1].days_in_shop), "");
}

// Neither line has a completion time, so the primary key ties and the day count decides: 01/09 is
// 61 days back, counting both ends, against 2 days for 03/09.
TEST_F(SortListTest, CompletionTimeOrderOnInShopLinesFallsBackToDays) {
    log.current_sort_order = SortOrder::completion_time;
    append_line(log.in_shop_lines, {.vehicle_number = "NEW", .date_in_shop = "03/09"});
    append_line(log.in_shop_lines, {.vehicle_number = "OLD", .date_in_shop = "01/09"});
    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(vehicle_order(log.in_shop_lines), (std::vector<std::string>{"OLD", "NEW"}));
}

TEST_F(SortListTest, CompletedPaneSortsByCompletionTime) {
    log.current_sort_order = SortOrder::completion_time;
    append_line(log.completed_lines, {.vehicle_number = "LATE", .completion_time = "1600"});
    append_line(log.completed_lines, {.vehicle_number = "NOTIME", .completion_time = " "});
    append_line(log.completed_lines, {.vehicle_number = "EARLY", .completion_time = "0730"});
    ASSERT_TRUE(sort_list(log, log.completed_lines, clock));
    EXPECT_EQ(vehicle_order(log.completed_lines),
              (std::vector<std::string>{"NOTIME", "EARLY", "LATE"}));
}

TEST_F(SortListTest, FewerThanTwoLinesIsNoSort) {
    EXPECT_FALSE(sort_list(log, log.in_shop_lines, clock));
    // The returned pointer lets the test look at this same line after the call.
    VehicleLine* only = append_line(log.in_shop_lines, {.date_in_shop = "03/01"});
    EXPECT_FALSE(sort_list(log, log.in_shop_lines, clock));
    // A computed count would read 10 here, so an empty one shows that sort_list turned back before
    // touching the line.
    EXPECT_EQ(slot_text(only->days_in_shop), "") << "counts are not recomputed";
}

TEST_F(SortListTest, FullListKeepsEveryLine) {
    for (int i = 0; i < MAX_LINES; ++i) {
        char date[8];
        // Days stay within 1 to 28, so every date exists in each of the three months: i = 30 gives
        // month 1 and day 3, "01/03". A date comes round again only after 84 lines. The text needs
        // six bytes with its terminator, which fits the buffer.
        std::snprintf(date, sizeof date, "%02d/%02d", 1 + i % 3, 1 + i % 28);
        append_line(log.in_shop_lines, {.vehicle_number = std::to_string(i), .date_in_shop = date});
    }
    // Remembers the lines by address, which identifies each one whatever its fields hold.
    std::vector<const VehicleLine*> before;
    for (auto& p : log.in_shop_lines.lines)
        before.push_back(p.get());
    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    // Checking neighbours is enough, because the order carries over from pair to pair. Equal
    // counts and times are allowed, hence at most 0 and not below 0.
    for (int i = 1; i < MAX_LINES; ++i) {
        EXPECT_LE(compare_days_in_shop(log.in_shop_lines[i - 1], log.in_shop_lines[i]), 0) << i;
    }
    std::vector<const VehicleLine*> after;
    for (auto& p : log.in_shop_lines.lines)
        after.push_back(p.get());
    // The sort has changed the sequence, so both address lists are put in one common order first.
    // They then match only if no line was lost, doubled or replaced.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace shoplog
