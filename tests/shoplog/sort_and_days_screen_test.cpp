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

// Row 4, column 44 of the 80 x 25 display, handed to sort_list as the place for its menu. The
// tests here check what the menu shows and returns, not where it lands.
constexpr tui::TextPosition BELOW_ORDER_TITLE{4, 44};

// Rows count from 1, so the loop runs to 25 inclusive. The text has to lie within one row; a
// phrase broken across two rows is not found.
bool screen_shows(const testing_support::ScreenFixture& f, std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
        if (f.row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

class SortMenuTest : public ShopScreenTest {
  protected:
    // With the fixture's clock on 01/22 the day of arrival counts too, so WEST gets 13 days and
    // EAST 3. The days are worked out before the panes are drawn, because drawing formats the
    // lines as they stand at that moment.
    void two_stations() {
        append_line(log.in_shop_lines, {.station_id = "WEST", .date_in_shop = "01/10"});
        append_line(log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        update_days_in_shop(log.in_shop_lines, f.clock, 0);
        show_panes();
    }
};

TEST_F(SortMenuTest, CompletionTimeIsOfferedForTheCompletedPaneOnly) {
    two_stations();
    // No key is scripted, so the menu waits until the idle limit throws ScriptExhausted. That
    // leaves the open menu on the display for the checks that follow.
    EXPECT_THROW(sort_list(screens, BELOW_ORDER_TITLE, upper), ScriptExhausted);
    EXPECT_TRUE(screen_shows(f, "By Service Type"));
    EXPECT_FALSE(screen_shows(f, "By Completion time"));
    EXPECT_TRUE(screen_shows(f, "Sort the DSLG"));

    // A second world has its own terminal and lists, so nothing left on the first display can
    // satisfy the search below.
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
        // Only the stored order at the start; the lines themselves are not sorted by it.
        SortOrder start;
        bool result;
        SortOrder order;
        std::string stations;
    };
    const Case cases[] = {
        {.what = "S sorts by station",
         .key = platform::key_for_char('s'),
         .start = SortOrder::days_in_shop,
         .result = true,
         .order = SortOrder::station,
         .stations = "EAST WEST "},
        {.what = "F4 counts as D",
         .key = platform::KEY_F4,
         .start = SortOrder::station,
         .result = true,
         .order = SortOrder::days_in_shop,
         .stations = "WEST EAST "},
        {.what = "Esc keeps the order",
         .key = tui::KEY_ESC,
         .start = SortOrder::station,
         .result = false,
         .order = SortOrder::station,
         .stations = "WEST EAST "},
    };
    // Each case gets a fresh world, since a sort changes both the stored order and the sequence of
    // the lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "WEST", .date_in_shop = "01/10"});
        append_line(w.log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        w.show_panes();
        // The lines stay as appended, WEST before EAST, even where the start order is station.
        // That is how the Esc case shows that nothing was sorted: it still expects WEST first.
        w.log.current_sort_order = c.start;
        w.f.term.key(c.key);
        EXPECT_EQ(sort_list(w.screens, BELOW_ORDER_TITLE, w.upper), c.result);
        EXPECT_EQ(w.log.current_sort_order, c.order);
        std::string got;
        for (int i = 0; i < 2; ++i)
            got += std::string(slot_text(w.log.in_shop_lines[i].station_id)) + " ";
        EXPECT_EQ(got, c.stations);
        EXPECT_EQ(w.f.tone_frequencies(), std::vector<unsigned>{});
    }
}

// The result tells whether a sort took place, not whether a choice was made. With a single line V
// still stores vehicle_number but returns false, the same result as Esc, so a caller must read
// current_sort_order to tell the two apart.
TEST_F(SortMenuTest, OneLineTakesTheOrderButReportsNoSort) {
    append_line(log.in_shop_lines, {.station_id = "WEST"});
    show_panes();
    f.term.type("v");
    EXPECT_FALSE(sort_list(screens, BELOW_ORDER_TITLE, upper));
    EXPECT_EQ(log.current_sort_order, SortOrder::vehicle_number);
}

class AdjustDaysScreenTest : public ShopScreenTest {};

TEST_F(AdjustDaysScreenTest, ChoicesAndPassKeys) {
    struct Case {
        const char* what;
        std::uint16_t key;
        int start_offset;
        bool result;
        int offset;
        std::string days;  // of the vehicle that came in on 01/20
    };
    // Worked from 01/22: a vehicle in since 01/20 has 3 days at offset 0, 4 at offset 1 and 1 at
    // offset -2. Recalculate returns the offset to 0 whatever it was, so from 2 the count drops
    // from 5 to 3; at 0 already, it reports false.
    const Case cases[] = {
        {.what = "plus adds a day at once",
         .key = '+',
         .start_offset = 0,
         .result = true,
         .offset = 1,
         .days = "  4"},
        {.what = "Alt+A adds a day",
         .key = platform::alt_letter_key('A'),
         .start_offset = 0,
         .result = true,
         .offset = 1,
         .days = "  4"},
        {.what = "minus takes one off",
         .key = '-',
         .start_offset = 0,
         .result = true,
         .offset = -1,
         .days = "  2"},
        {.what = "Alt+S",
         .key = platform::alt_letter_key('S'),
         .start_offset = 1,
         .result = true,
         .offset = 0,
         .days = "  3"},
        {.what = "S from a day back",
         .key = platform::key_for_char('s'),
         .start_offset = -1,
         .result = true,
         .offset = -2,
         .days = "  1"},
        {.what = "Recalculate",
         .key = platform::key_for_char('r'),
         .start_offset = 2,
         .result = true,
         .offset = 0,
         .days = "  3"},
        {.what = "Alt+R",
         .key = platform::alt_letter_key('R'),
         .start_offset = 2,
         .result = true,
         .offset = 0,
         .days = "  3"},
        {.what = "Recalculate with nothing to change",
         .key = platform::key_for_char('r'),
         .start_offset = 0,
         .result = false,
         .offset = 0,
         .days = "  3"},
        {.what = "Esc",
         .key = tui::KEY_ESC,
         .start_offset = 1,
         .result = false,
         .offset = 1,
         .days = "  4"},
        {.what = "Enter on the first item",
         .key = tui::KEY_ENTER,
         .start_offset = 1,
         .result = true,
         .offset = 0,
         .days = "  3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
        w.log.day_offset = c.start_offset;
        // The days must match the offset stored just above. Esc leaves both alone, so its expected
        // 4 days come from this call and not from adjust_days.
        update_days_in_shop(w.log.in_shop_lines, w.f.clock, c.start_offset);
        w.show_panes();
        w.f.term.key(c.key);
        EXPECT_EQ(adjust_days(w.screens), c.result);
        EXPECT_EQ(w.log.day_offset, c.offset);
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[0].days_in_shop)), c.days);
        // The one scripted key was used up, and a request for a second would have thrown
        // ScriptExhausted, so each choice takes effect without a further question.
        EXPECT_TRUE(w.f.term.script_done());
    }
}

TEST_F(AdjustDaysScreenTest, ListStandsOnRowEightUnderItsTitle) {
    append_line(log.in_shop_lines, {.station_id = "EAST", .date_in_shop = "01/20"});
    show_panes();
    EXPECT_THROW(adjust_days(screens), ScriptExhausted);
    // The top border is on row 8 and the items follow from row 9. Recalculate comes first, which
    // is why Enter alone in the cases above brings offset 1 back to 0.
    EXPECT_NE(f.row(8).find("┌"), std::string::npos);
    EXPECT_NE(f.row(9).find("Recalculate"), std::string::npos);
    EXPECT_NE(f.row(10).find("Add a day"), std::string::npos);
    EXPECT_NE(f.row(11).find("Subtract a day"), std::string::npos);
    EXPECT_TRUE(screen_shows(f, "Change \"Days in Shop\" for ALL vehicles"));
}

}  // namespace
}  // namespace shoplog::screen_testing
