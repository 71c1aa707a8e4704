// The sort menu and the Adjust Days choice at their screens.

#include <string>
#include <vector>

#include "line_fixture.h"
#include "shop_screen_fixture.h"
#include "shoplog/dates.h"
#include "tui/events.h"

namespace shoplog::screen_testing {
namespace {

using platform::ScriptExhausted;
using testing::append_line;

constexpr tui::TextPosition BELOW_ORDER_TITLE{4, 44};

bool screen_shows(const testing_support::ScreenFixture& f, std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
        if (f.row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

class SortMenuTest : public ShopScreenTest {
  protected:
    void two_stations() {
        append_line(log.in_shop_lines, {.station_id = "WEST", .date_in_shop = "01/10"});
        append_line(log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        update_days_in_shop(log.in_shop_lines, f.clock, 0);
        show_panes();
    }
};

TEST_F(SortMenuTest, CompletionTimeIsOfferedForTheCompletedPaneOnly) {
    two_stations();
    EXPECT_THROW(sort_list(screens, BELOW_ORDER_TITLE, upper), ScriptExhausted);
    EXPECT_TRUE(screen_shows(f, "By Service Type"));
    EXPECT_FALSE(screen_shows(f, "By Completion time"));
    EXPECT_TRUE(screen_shows(f, "Sort the DSLG"));

    ShopWorld w;
    append_line(w.log.completed_lines, {.station_id = "A", .completion_time = "1300"});
    w.show_panes();
    w.active = &w.lower;
    EXPECT_THROW(sort_list(w.screens, BELOW_ORDER_TITLE, w.lower), ScriptExhausted);
    EXPECT_TRUE(screen_shows(w.f, "By Completion time"));
}

TEST_F(SortMenuTest, MenuChoicesAndTheirResults) {
    struct Case {
        const char* what;
        std::uint16_t key;
        SortOrder start;
        int result;
        SortOrder order;
        std::string stations;
    };
    const Case cases[] = {
        {"S sorts by station", platform::key_for_char('s'), SortOrder::days_in_shop, 1,
         SortOrder::station, "EAST WEST "},
        {"F4 counts as D", platform::KEY_F4, SortOrder::station, 1, SortOrder::days_in_shop,
         "WEST EAST "},
        {"Esc keeps the order", tui::KEY_ESC, SortOrder::station, 0, SortOrder::station,
         "WEST EAST "},
    };
    for (const Case& c : cases) {
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "WEST", .date_in_shop = "01/10"});
        append_line(w.log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        w.show_panes();
        w.log.current_sort_order = c.start;
        w.f.term.key(c.key);
        EXPECT_EQ(sort_list(w.screens, BELOW_ORDER_TITLE, w.upper), c.result) << c.what;
        EXPECT_EQ(w.log.current_sort_order, c.order) << c.what;
        std::string got;
        for (int i = 0; i < 2; ++i)
            got += std::string(slot_text(w.log.in_shop_lines[i].station_id)) + " ";
        EXPECT_EQ(got, c.stations) << c.what;
        EXPECT_EQ(w.f.tone_frequencies(), std::vector<unsigned>{}) << c.what;
    }
}

TEST_F(SortMenuTest, OneLineTakesTheOrderButReportsNoSort) {
    append_line(log.in_shop_lines, {.station_id = "WEST"});
    show_panes();
    f.term.type("v");
    EXPECT_EQ(sort_list(screens, BELOW_ORDER_TITLE, upper), 0);
    EXPECT_EQ(log.current_sort_order, SortOrder::vehicle_number);
}

class AdjustDaysScreenTest : public ShopScreenTest {};

TEST_F(AdjustDaysScreenTest, ChoicesAndPassKeys) {
    struct Case {
        const char* what;
        std::uint16_t key;
        int start_offset;
        int result;
        int offset;
        std::string days;  // of the vehicle that came in on 01/20
    };
    const Case cases[] = {
        {"plus adds a day at once", '+', 0, 1, 1, "  4"},
        {"Alt+A adds a day", platform::alt_letter_key('A'), 0, 1, 1, "  4"},
        {"minus takes one off", '-', 0, 1, -1, "  2"},
        {"Alt+S", platform::alt_letter_key('S'), 1, 1, 0, "  3"},
        {"S from a day back", platform::key_for_char('s'), -1, 1, -2, "  1"},
        {"Recalculate", platform::key_for_char('r'), 2, 1, 0, "  3"},
        {"Alt+R", platform::alt_letter_key('R'), 2, 1, 0, "  3"},
        {"Recalculate with nothing to change", platform::key_for_char('r'), 0, 0, 0, "  3"},
        {"Esc", tui::KEY_ESC, 1, 0, 1, "  4"},
        {"Enter on the first item", tui::KEY_ENTER, 1, 1, 0, "  3"},
    };
    for (const Case& c : cases) {
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        w.log.day_offset = c.start_offset;
        update_days_in_shop(w.log.in_shop_lines, w.f.clock, c.start_offset);
        w.show_panes();
        w.f.term.key(c.key);
        EXPECT_EQ(adjust_days(w.screens), c.result) << c.what;
        EXPECT_EQ(w.log.day_offset, c.offset) << c.what;
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[0].days_in_shop)), c.days) << c.what;
        EXPECT_TRUE(w.f.term.script_done()) << c.what;
    }
}

TEST_F(AdjustDaysScreenTest, ListStandsOnRowEightUnderItsTitle) {
    append_line(log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
    show_panes();
    EXPECT_THROW(adjust_days(screens), ScriptExhausted);
    EXPECT_NE(f.row(8).find("┌"), std::string::npos);
    EXPECT_NE(f.row(9).find("Recalculate"), std::string::npos);
    EXPECT_NE(f.row(10).find("Add a day"), std::string::npos);
    EXPECT_NE(f.row(11).find("Subtract a day"), std::string::npos);
    EXPECT_TRUE(screen_shows(f, "Change \"Days in Shop\" for ALL vehicles"));
}

}  // namespace
}  // namespace shoplog::screen_testing
