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

std::vector<std::string> vehicle_order(const LineList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(slot_text(list[i].vehicle_number));
    return out;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CompareLines, PrimaryKeysAndTieBreaks) {
    struct Case {
        SortOrder order;
        LineFields x;
        LineFields y;
        int expected;  // sign of compare(x, y)
    };
    const Case cases[] = {
        // Larger count first, then the earlier time in shop; an empty count reads as 0.
        {SortOrder::days_in_shop, {.days_in_shop = "  9"}, {.days_in_shop = " 10"}, 1},
        {SortOrder::days_in_shop, {.days_in_shop = "  2"}, {.days_in_shop = ""}, -1},
        {SortOrder::days_in_shop, {.days_in_shop = "***"}, {.days_in_shop = "999"}, -1},
        {SortOrder::days_in_shop,
         {.time_in_shop = "1350", .days_in_shop = "  4"},
         {.time_in_shop = "0930", .days_in_shop = "  4"},
         1},
        {SortOrder::days_in_shop, {.time_in_shop = "0800"}, {.time_in_shop = "0800"}, 0},
        // Texts compare byte by byte, shorter prefix first.
        {SortOrder::vehicle_number, {.vehicle_number = "1000000"}, {.vehicle_number = "200"}, -1},
        {SortOrder::vehicle_number, {.vehicle_number = "20"}, {.vehicle_number = "200"}, -1},
        {SortOrder::vehicle_number,
         {.vehicle_number = "5", .days_in_shop = "  1"},
         {.vehicle_number = "5", .days_in_shop = "  8"},
         0},
        {SortOrder::work_order_number,
         {.work_order_number = "77", .days_in_shop = "  1"},
         {.work_order_number = "77", .days_in_shop = "  8"},
         0},
        {SortOrder::work_order_number, {.work_order_number = "B"}, {.work_order_number = "A"}, 1},
        // Station, reason, service type and completion time fall back to days in shop.
        {SortOrder::station, {.station_id = "EAST"}, {.station_id = "WEST"}, -1},
        {SortOrder::station,
         {.station_id = "EAST", .days_in_shop = "  1"},
         {.station_id = "EAST", .days_in_shop = "  8"},
         1},
        {SortOrder::reason,
         {.days_in_shop = "  1", .reason = "TIRES"},
         {.days_in_shop = "  8", .reason = "TIRES"},
         1},
        {SortOrder::reason, {.reason = "BRAKES"}, {.reason = "ALTERNATOR"}, 1},
        {SortOrder::service_type, {.service_code = "RC"}, {.service_code = "P"}, 1},
        {SortOrder::service_type,
         {.service_code = "P", .days_in_shop = "  8"},
         {.service_code = "P", .days_in_shop = "  1"},
         -1},
        {SortOrder::completion_time, {.completion_time = " "}, {.completion_time = "0930"}, -1},
        {SortOrder::completion_time,
         {.days_in_shop = "  1", .completion_time = ""},
         {.days_in_shop = "  3", .completion_time = ""},
         1},
    };
    for (const Case& c : cases) {
        auto x = make_line(c.x);
        auto y = make_line(c.y);
        EXPECT_EQ(sign(compare_lines(c.order, *x, *y)), c.expected)
            << "order " << static_cast<int>(c.order) << ", x " << slot_text(x->vehicle_number);
        EXPECT_EQ(sign(compare_lines(c.order, *y, *x)), -c.expected);
    }
}

TEST(CompareLines, TextBytesAbove127SortAfterAscii) {
    auto x = make_line({.reason = "\x82TE"});
    auto y = make_line({.reason = "ZZZ"});
    EXPECT_GT(compare_lines(SortOrder::reason, *x, *y), 0);
}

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
    for (const Case& c : cases)
        EXPECT_EQ(sort_order_for_menu_result(c.result), c.order) << c.result;
}

TEST(SortMenu, CompletionTimeOnlyForTheCompletedPane) {
    auto has_completion = [](std::span<const SortMenuEntry> entries) {
        for (const auto& e : entries)
            if (e.command == 'C') return true;
        return false;
    };
    EXPECT_FALSE(has_completion(sort_menu_entries(false)));
    EXPECT_TRUE(has_completion(sort_menu_entries(true)));
    EXPECT_EQ(sort_menu_entries(false).front().label, "Sort by `Days in shop   F4");
}

class SortListTest : public ::testing::Test {
  protected:
    // The computer's date for every case: March 10.
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10)};
    ShopLog log;
};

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
    EXPECT_EQ(slot_text(log.in_shop_lines[0].days_in_shop), " 10");
}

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
    update_days_in_shop(log.in_shop_lines, clock, log.day_offset);

    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(vehicle_order(log.in_shop_lines), (std::vector<std::string>{"YESTDAY", "TODAY"}));
    EXPECT_EQ(log.day_offset, -3);
    EXPECT_EQ(slot_text(log.in_shop_lines[0].days_in_shop), "");
    EXPECT_EQ(slot_text(log.in_shop_lines[1].days_in_shop), "");
}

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
    VehicleLine* only = append_line(log.in_shop_lines, {.date_in_shop = "03/01"});
    EXPECT_FALSE(sort_list(log, log.in_shop_lines, clock));
    EXPECT_EQ(slot_text(only->days_in_shop), "") << "counts are not recomputed";
}

TEST_F(SortListTest, FullListKeepsEveryLine) {
    for (int i = 0; i < MAX_LINES; ++i) {
        char date[8];
        std::snprintf(date, sizeof date, "%02d/%02d", 1 + i % 3, 1 + i % 28);
        append_line(log.in_shop_lines, {.vehicle_number = std::to_string(i), .date_in_shop = date});
    }
    std::vector<const VehicleLine*> before;
    for (auto& p : log.in_shop_lines.lines)
        before.push_back(p.get());
    ASSERT_TRUE(sort_list(log, log.in_shop_lines, clock));
    for (int i = 1; i < MAX_LINES; ++i) {
        EXPECT_LE(compare_days_in_shop(log.in_shop_lines[i - 1], log.in_shop_lines[i]), 0) << i;
    }
    std::vector<const VehicleLine*> after;
    for (auto& p : log.in_shop_lines.lines)
        after.push_back(p.get());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace shoplog
