// Find in Current DSLG: the search order over both panes, and what the clerk sees: the
// dialog, the pane switch, the selection moved step by step, the highlighted occurrences
// and the "was not found" notice.

#include "search/form_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_screen_fixture.h"
#include "shoplog/line_fixture.h"
#include "shoplog/line_format.h"
#include "tui/list_window.h"

namespace {

using search::FormMatch;
using shoplog::testing::append_line;

TEST(FindInForm, SearchesAfterTheSelectionThenTheOtherPaneThenBackToTheSelection) {
    struct Case {
        const char* name;
        std::vector<std::string> active;
        // Index into active. An empty pane has no selection, which is written as -1; the search
        // must then start in the other pane.
        int selected;
        std::vector<std::string> other;
        // The bool is true for a match in the other pane, and the number is the line's index
        // within the pane that holds it. nullopt means that neither pane has the text.
        std::optional<FormMatch> expected;
    };
    const std::vector<Case> cases = {
        {.name = "the line after the selection, not a later one",
         .active = {"A", "XA", "XB"},
         .selected = 0,
         .other = {"X"},
         .expected = FormMatch{false, 1}},
        {.name = "the other pane before the lines above the selection",
         .active = {"X", "A", "B"},
         .selected = 1,
         .other = {"B", "X"},
         .expected = FormMatch{true, 1}},
        {.name = "back to the top of the active pane",
         .active = {"X", "A", "B"},
         .selected = 1,
         .other = {"C"},
         .expected = FormMatch{false, 0}},
        {.name = "only the selected line: found last",
         .active = {"A", "X", "B"},
         .selected = 1,
         .other = {"C"},
         .expected = FormMatch{false, 1}},
        {.name = "the last line selected: straight to the other pane",
         .active = {"X", "X"},
         .selected = 1,
         .other = {"AX"},
         .expected = FormMatch{true, 0}},
        {.name = "case-sensitive",
         .active = {"x", "a"},
         .selected = 0,
         .other = {"x"},
         .expected = std::nullopt},
        {.name = "an empty active pane",
         .active = {},
         .selected = -1,
         .other = {"B", "AX"},
         .expected = FormMatch{true, 1}},
        {.name = "both panes empty",
         .active = {},
         .selected = -1,
         .other = {},
         .expected = std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all the cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search::find_in_form(c.active, c.selected, c.other, "X"), c.expected);
    }
}

TEST(FindInForm, OccurrencesResumeAfterThePreviousOne) {
    // Matches are plain substrings, not whole words, so the "V1" that begins "V12" at offset 6
    // counts too.
    EXPECT_EQ(search::occurrences("V1 V1 V12", "V1"), (std::vector<std::size_t>{0, 3, 6}));
    // After the match at 0 the search goes on at 0 + 2, so the overlapping "AA" at offset 1 is not
    // reported.
    EXPECT_EQ(search::occurrences("AAAA", "AA"), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(search::occurrences("ABC", "D"), std::vector<std::size_t>{});
}

// The main screen's two panes over a shop log, with the pane switch of the main screen.
struct FormFixture : search_test::SearchScreenFixture {
    // The windows' callbacks hold references to this log's lists and active points at a member, so
    // a copied fixture would still refer to the original. The tests build each fixture in place.
    shoplog::ShopLog log;
    tui::ListWindow upper;
    tui::ListWindow lower;
    tui::ListWindow* active = &upper;
    // Counts calls of the pane switch, so a test can tell one switch from several that end on the
    // same pane.
    int switches = 0;
    // Outlives a single search() call, which is how the text of one search is offered in the next.
    search::FormSearchState state;

    // Both ends are included, so each pane shows 5 rows: 6 to 10 and 12 to 16.
    static constexpr int UPPER_TOP = 6, UPPER_BOTTOM = 10, LOWER_TOP = 12, LOWER_BOTTOM = 16;

    FormFixture() {
        set_up(upper, UPPER_TOP, UPPER_BOTTOM, log.in_shop_lines);
        set_up(lower, LOWER_TOP, LOWER_BOTTOM, log.completed_lines);
    }
    void set_up(tui::ListWindow& w, int top, int bottom, shoplog::LineList& list) {
        w.lw_top = static_cast<std::int16_t>(top);
        w.lw_bottom = static_cast<std::int16_t>(bottom);
        w.lw_left = 1;
        w.lw_right = 79;
        w.lw_bg = 1;
        w.lw_fg = 7;
        w.lw_cursor_bg = 4;
        w.lw_cursor_fg = 15;
        w.lw_scroll_bar = 1;
        // The list is captured by reference, so lines appended after construction are seen. The
        // index goes straight to the list and must be below lw_count().
        w.lw_format = [&list](int i) { return shoplog::format_line(list[i]); };
        w.lw_count = [&list] { return list.count; };
    }
    // Call this once the lines are appended and before searching, so that the panes start from the
    // log's current contents with the first line selected.
    void show_panes() {
        tui::list_reset(ui, upper);
        tui::list_reset(ui, lower);
    }
    // Runs the whole dialog, so the keys it needs must be typed beforehand. A test that expects it
    // to stop and wait wraps it in run_until_waiting.
    void search() {
        search::search_current_form(ui, log,
                                    {upper, lower, active,
                                     [this] {
                                         ++switches;
                                         active = active == &upper ? &lower : &upper;
                                     }},
                                    state);
    }
    // The attribute of the highlight: bright white on light grey.
    static constexpr std::uint8_t FOUND = tui::make_attr(15, 7);
};

TEST(SearchCurrentForm, AMatchInTheOtherPaneMovesTheFocusThereAndHighlightsEveryOccurrence) {
    FormFixture f;
    append_line(f.log.in_shop_lines, {.station_id = "STA1", .vehicle_number = "V100"});
    append_line(f.log.completed_lines, {.station_id = "STA2", .vehicle_number = "V200"});
    // The text stands in two fields of one line, to show that the highlight does not stop at the
    // first occurrence.
    append_line(f.log.completed_lines,
                {.station_id = "STA3", .vehicle_number = "V300", .spare_vehicle = "V300"});
    f.show_panes();

    f.term.type("v300\r");  // typed in lower case, searched in capitals
    f.search();

    EXPECT_EQ(f.active, &f.lower);
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.lower.lw_index, 1);
    EXPECT_EQ(f.state.find_text, "V300");
    // Item 1 of an unscrolled pane is on its second row: 12 + 1 = 13.
    const int row = FormFixture::LOWER_TOP + 1;
    // The vehicle number at column 17 and the spare vehicle at column 28, nothing else.
    for (int col = 1; col <= 79; ++col) {
        const bool in_occurrence = (col >= 17 && col < 21) || (col >= 28 && col < 32);
        // Comparing the two conditions checks both ways: a cell of an occurrence without the
        // highlight fails, and so does a highlighted cell outside one.
        EXPECT_EQ(f.attr(row, col) == FormFixture::FOUND, in_occurrence) << "column " << col;
    }
    EXPECT_EQ(f.text(row, 17, 4), "V300");
    EXPECT_EQ(f.text(row, 28, 4), "V300");
}

TEST(SearchCurrentForm, TheSelectionMovesStepByStepAndThePaneScrolls) {
    FormFixture f;
    // Twelve lines in a pane of 5 rows put the match, item 9, below the first screenful, so
    // reaching it must scroll.
    for (int i = 0; i < 12; ++i)
        append_line(f.log.in_shop_lines,
                    {.vehicle_number = i == 9 ? std::string_view("V999") : std::string_view("V1")});
    f.show_panes();

    f.term.type("V999\r");
    f.search();

    EXPECT_EQ(f.active, &f.upper);
    EXPECT_EQ(f.switches, 0);
    EXPECT_EQ(f.upper.lw_index, 9);
    // The cursor row counts from 1. With item 9 on row 5, the pane shows items 5 to 9.
    EXPECT_EQ(f.upper.lw_cursor_row, 5);  // scrolled: item 9 on the pane's last row
    EXPECT_EQ(f.text(FormFixture::UPPER_BOTTOM, 17, 4), "V999");
    EXPECT_EQ(f.attr(FormFixture::UPPER_BOTTOM, 17), FormFixture::FOUND);
    EXPECT_EQ(f.text(FormFixture::UPPER_TOP, 17, 4), "V1  ");  // item 5 on the first row

    // Searched again from there, the same line is found last and stays selected.
    f.term.key(tui::KEY_ENTER);
    // Enter alone accepts the offered "V999". Items 10 and 11, the empty lower pane and items 0 to
    // 8 do not match, so the search comes round to item 9.
    f.search();
    EXPECT_EQ(f.upper.lw_index, 9);
    EXPECT_EQ(f.attr(FormFixture::UPPER_BOTTOM, 17), FormFixture::FOUND);
}

TEST(SearchCurrentForm, NotFoundShowsTheTextInTheNoticeAndLeavesTheSelection) {
    FormFixture f;
    append_line(f.log.in_shop_lines, {.vehicle_number = "V100"});
    append_line(f.log.in_shop_lines, {.vehicle_number = "V200"});
    f.show_panes();
    tui::list_update(f.ui, f.upper, tui::ListOp::down);

    f.term.type("QX7\r");
    // No key is queued to answer the notice, so the search is run only until it waits for one, and
    // the screen is examined at that point.
    f.run_until_waiting([&] { f.search(); });
    EXPECT_TRUE(f.shows("\"QX7\" was not found"));
    EXPECT_EQ(f.upper.lw_index, 1);
    EXPECT_EQ(f.active, &f.upper);

    // Both panes empty: the same notice.
    FormFixture empty;
    // A fresh fixture is used because the first one is still waiting at its notice.
    empty.show_panes();
    empty.term.type("V1\r");
    empty.run_until_waiting([&] { empty.search(); });
    EXPECT_TRUE(empty.shows("\"V1\" was not found"));
}

TEST(SearchCurrentForm, EscOrABlankTextSearchesNothingAndKeepsThePreviousText) {
    struct Case {
        const char* name;
        std::string typed;  // what is typed over the preselected "V100"
        std::uint16_t last_key;
    };
    const std::vector<Case> cases = {
        {.name = "Esc", .typed = "V200", .last_key = tui::KEY_ESC},
        {.name = "blanks", .typed = "   ", .last_key = tui::KEY_ENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        append_line(f.log.in_shop_lines, {.vehicle_number = "V100"});
        append_line(f.log.in_shop_lines, {.vehicle_number = "V200"});
        f.show_panes();
        f.state.find_text = "V100";

        f.term.type(c.typed);
        f.term.key(c.last_key);
        f.search();

        EXPECT_EQ(f.state.find_text, "V100");
        EXPECT_EQ(f.upper.lw_index, 0);
        // The second row shows "V200" from column 17, where a wrongly made search would leave its
        // highlight.
        EXPECT_NE(f.attr(FormFixture::UPPER_TOP + 1, 17), FormFixture::FOUND);
    }
}

TEST(SearchCurrentForm, ThePreviousTextIsOfferedAgainAndReplacedOrEdited) {
    // The dialog shows the old text. (A screen left waiting is not used again.)
    FormFixture shown;
    shown.state.find_text = "V1";
    // Nothing is typed, so the dialog stays open with the old text on show.
    shown.run_until_waiting([&] { shown.search(); });
    EXPECT_TRUE(shown.shows("Search for: [V1"));

    FormFixture f;
    append_line(f.log.in_shop_lines, {.vehicle_number = "V1"});
    append_line(f.log.in_shop_lines, {.vehicle_number = "V12"});
    append_line(f.log.in_shop_lines, {.vehicle_number = "W5"});
    f.show_panes();
    f.state.find_text = "V1";

    // A cursor key keeps it for editing: End, then "2" makes V12.
    f.term.key(tui::KEY_END);
    f.term.type("2\r");
    f.search();
    EXPECT_EQ(f.state.find_text, "V12");
    EXPECT_EQ(f.upper.lw_index, 1);

    // A typed character replaces it.
    f.term.type("W\r");
    // The dialog now offers "V12". Were "W" added to it, the text would be "V12W", which no line
    // holds.
    f.search();
    EXPECT_EQ(f.state.find_text, "W");
    EXPECT_EQ(f.upper.lw_index, 2);
}

}  // namespace
