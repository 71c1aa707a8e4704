#include "tui/list_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using toolkit_testing::ToolkitFixture;

std::string item_text(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "Item %02d", index);
    return text;
}

// The upper pane of a 25-row screen: rows 6 to 19 (height 14), columns 1 to 79, white on
// blue, the cursor line bright white on red, a scroll bar in column 80.
struct Pane {
    ListWindow w;
    int count;
    std::vector<int> formatted;  // indexes the formatter was asked for, in order

    explicit Pane(int count_, int top = 6, int bottom = 19) : count(count_) {
        w.lw_top = static_cast<std::int16_t>(top);
        w.lw_left = 1;
        w.lw_bottom = static_cast<std::int16_t>(bottom);
        w.lw_right = 79;
        w.lw_bg = 1;
        w.lw_fg = 7;
        w.lw_cursor_bg = 4;
        w.lw_cursor_fg = 15;
        w.lw_count = [this] { return count; };
        w.lw_scroll_bar = 1;
        w.lw_format = [this](int index) {
            formatted.push_back(index);
            return item_text(index);
        };
    }
};

constexpr std::uint8_t ORDINARY = 0x17;
constexpr std::uint8_t CURSOR = 0x4F;

// The item shown on a screen row ("" for an empty row).
std::string shown(ToolkitFixture& f, int row) {
    std::string text = f.text(row, 1, 7);
    return text == "       " ? "" : text;
}

TEST(ListWindow, EmptyListShowsAnEmptyWindowAndMovesNowhere) {
    ToolkitFixture f;
    Pane p(0);
    list_reset(f.ui, p.w);
    for (ListOp op : {ListOp::redraw, ListOp::up, ListOp::down, ListOp::page_up, ListOp::page_down,
                      ListOp::home, ListOp::end, ListOp::refit})
        EXPECT_EQ(list_update(f.ui, p.w, op), 0) << static_cast<int>(op);
    EXPECT_TRUE(p.formatted.empty());
    for (int row = 6; row <= 19; ++row) {
        EXPECT_EQ(f.text(row, 1, 79), std::string(79, ' ')) << row;
        EXPECT_EQ(f.attr_of(row, 40), ORDINARY) << row;
    }
    EXPECT_EQ(f.char_of(6, 80), 0x18);
    EXPECT_EQ(f.char_of(19, 80), 0x19);
    for (int row = 7; row <= 18; ++row) {
        EXPECT_EQ(f.char_of(row, 80), ' ') << row;
        EXPECT_EQ(f.attr_of(row, 80), 0x70) << row;
    }
    EXPECT_EQ(p.w.lw_thumb_row, 0);
}

// The owner hears of every cursor line drawn, with its item, so that what it shows of the
// selection outside the window follows every move; an empty list has no cursor line.
TEST(ListWindow, TheOwnerHearsWhichItemTheCursorLineShows) {
    ToolkitFixture f;
    Pane p(30);
    std::vector<int> reported;
    p.w.lw_cursor_drawn = [&reported](Tui&, int index) { reported.push_back(index); };
    list_reset(f.ui, p.w);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 0);
    struct Step {
        ListOp code;
        int index;
    };
    for (const Step& step :
         {Step{.code = ListOp::down, .index = 1}, Step{.code = ListOp::page_down, .index = 14},
          Step{.code = ListOp::end, .index = 29}, Step{.code = ListOp::up, .index = 28},
          Step{.code = ListOp::home, .index = 0}}) {
        SCOPED_TRACE(static_cast<int>(step.code));
        reported.clear();
        EXPECT_EQ(list_update(f.ui, p.w, step.code), step.index);
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), step.index);
    }
    p.count = 0;
    reported.clear();
    list_update(f.ui, p.w, ListOp::redraw);
    EXPECT_TRUE(reported.empty());
}

TEST(ListWindow, CursorLineSpansTheWholeWidth) {
    ToolkitFixture f;
    Pane p(3);
    list_reset(f.ui, p.w);
    EXPECT_EQ(shown(f, 6), "Item 00");
    EXPECT_EQ(f.attr_of(6, 1), CURSOR);
    EXPECT_EQ(f.attr_of(6, 79), CURSOR);
    EXPECT_EQ(f.attr_of(7, 79), ORDINARY);
    EXPECT_EQ(shown(f, 8), "Item 02");
    EXPECT_EQ(shown(f, 9), "") << "rows below the last item are cleared";
    EXPECT_EQ(f.attr_of(19, 50), ORDINARY);
}

TEST(ListWindow, PagingAndEnds) {
    ToolkitFixture f;
    Pane p(30);
    list_reset(f.ui, p.w);
    EXPECT_EQ(list_update(f.ui, p.w, ListOp::page_down), 13);
    EXPECT_EQ(p.w.lw_cursor_row, 14);
    EXPECT_EQ(f.attr_of(19, 1), CURSOR);

    EXPECT_EQ(list_update(f.ui, p.w, ListOp::end), 29);
    EXPECT_EQ(p.w.lw_cursor_row, 14);
    EXPECT_EQ(shown(f, 6), "Item 16");
    EXPECT_EQ(shown(f, 19), "Item 29");

    EXPECT_EQ(list_update(f.ui, p.w, ListOp::page_up), 16);
    EXPECT_EQ(p.w.lw_cursor_row, 1);
    EXPECT_EQ(shown(f, 6), "Item 16");

    EXPECT_EQ(list_update(f.ui, p.w, ListOp::up), 15) << "on the first row with items above";
    EXPECT_EQ(p.w.lw_cursor_row, 1);
    EXPECT_EQ(shown(f, 6), "Item 15");
    EXPECT_EQ(shown(f, 7), "Item 16");
    EXPECT_EQ(f.attr_of(7, 1), ORDINARY);

    EXPECT_EQ(list_update(f.ui, p.w, ListOp::home), 0);
    EXPECT_EQ(p.w.lw_cursor_row, 1);
    EXPECT_EQ(shown(f, 19), "Item 13");
    EXPECT_EQ(list_update(f.ui, p.w, ListOp::up), 0);
}

// A single move redraws the row left and the row reached, and scrolls at the edge.
TEST(ListWindow, OneStepDrawsTwoRows) {
    ToolkitFixture f;
    Pane p(30);
    list_reset(f.ui, p.w);
    p.formatted.clear();
    list_update(f.ui, p.w, ListOp::down);
    EXPECT_EQ(p.formatted, (std::vector<int>{0, 1}));
    EXPECT_EQ(f.attr_of(6, 1), ORDINARY);
    EXPECT_EQ(f.attr_of(7, 1), CURSOR);

    for (int i = 0; i < 12; ++i)
        list_update(f.ui, p.w, ListOp::down);
    p.formatted.clear();
    list_update(f.ui, p.w, ListOp::down);  // from the bottom row
    EXPECT_EQ(p.formatted, (std::vector<int>{13, 14}));
    EXPECT_EQ(shown(f, 6), "Item 01");
    EXPECT_EQ(shown(f, 18), "Item 13");
    EXPECT_EQ(shown(f, 19), "Item 14");
    EXPECT_EQ(f.attr_of(19, 1), CURSOR);
}

TEST(ListWindow, EndOnOneItemJustDrawsTheCursorLine) {
    ToolkitFixture f;
    Pane p(1);
    list_reset(f.ui, p.w);
    p.formatted.clear();
    EXPECT_EQ(list_update(f.ui, p.w, ListOp::end), 0);
    EXPECT_EQ(p.formatted, std::vector<int>{0});
    EXPECT_EQ(f.attr_of(6, 1), CURSOR);
}

// The owner removes the item at the cursor, lowers the count, and asks for a re-fit.
TEST(ListWindow, RefitAfterARemoval) {
    struct Case {
        const char* what;
        int count;
        int moves_down;  // from the first item, before the removal
        int moves_up;
        int index, cursor_row;
        std::string first_shown, cursor_shows;
    };
    const Case cases[] = {
        // 30 items, cursor on the last (29, row 14): the new last item takes the cursor.
        {.what = "last item",
         .count = 30,
         .moves_down = 29,
         .moves_up = 0,
         .index = 28,
         .cursor_row = 14,
         .first_shown = "Item 15",
         .cursor_shows = "Item 28"},
        // cursor on item 2 of 20, row 3: the following item comes under the cursor.
        {.what = "middle, rows below",
         .count = 20,
         .moves_down = 2,
         .moves_up = 0,
         .index = 2,
         .cursor_row = 3,
         .first_shown = "Item 00",
         .cursor_shows = "Item 03"},
        // view 16-29, cursor on item 20 (row 5): an empty bottom row would show, so the
        // view moves down one and the cursor lands on the item before the removed one.
        {.what = "middle, empty row at the bottom",
         .count = 30,
         .moves_down = 29,
         .moves_up = 9,
         .index = 19,
         .cursor_row = 5,
         .first_shown = "Item 15",
         .cursor_shows = "Item 19"},
        // three items, cursor on the last one (row 3): it moves to row 2.
        {.what = "last of a short list",
         .count = 3,
         .moves_down = 2,
         .moves_up = 0,
         .index = 1,
         .cursor_row = 2,
         .first_shown = "Item 00",
         .cursor_shows = "Item 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        std::vector<int> items;
        for (int i = 0; i < c.count; ++i)
            items.push_back(i);
        Pane p(c.count);
        p.w.lw_format = [&items](int index) {
            return item_text(items.at(static_cast<std::size_t>(index)));
        };
        list_reset(f.ui, p.w);
        for (int i = 0; i < c.moves_down; ++i)
            list_update(f.ui, p.w, ListOp::down);
        for (int i = 0; i < c.moves_up; ++i)
            list_update(f.ui, p.w, ListOp::up);
        items.erase(items.begin() + p.w.lw_index);
        --p.count;
        EXPECT_EQ(list_update(f.ui, p.w, ListOp::refit), c.index);
        EXPECT_EQ(p.w.lw_cursor_row, c.cursor_row);
        EXPECT_EQ(shown(f, 6), c.first_shown);
        EXPECT_EQ(shown(f, 5 + c.cursor_row), c.cursor_shows);
        EXPECT_EQ(f.attr_of(5 + c.cursor_row, 1), CURSOR);
        const int last_row = 6 + (p.count - 1 - (p.w.lw_index - p.w.lw_cursor_row + 1));
        if (last_row < 19) {
            EXPECT_EQ(shown(f, last_row + 1), "") << "the freed row";
        }
    }
}

// 10 items in a 12-row window: a track of 10 rows, rows 7 to 16.
TEST(ScrollBar, ThumbShapeAndRow) {
    struct Case {
        int index;
        int track_row;
        std::uint8_t thumb;
    };
    const Case cases[] = {{0, 1, 0x19}, {9, 10, 0x18}, {5, 6, 0x12}, {1, 2, 0x12}, {8, 9, 0x12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ToolkitFixture f;
        set_text_window(f.ui, 6, 1, 17, 79);
        EXPECT_EQ(draw_scroll_bar(f.ui, 10, c.index), c.track_row);
        for (int track = 1; track <= 10; ++track) {
            const int row = 6 + track;
            EXPECT_EQ(f.char_of(row, 80), track == c.track_row ? c.thumb : ' ') << track;
            EXPECT_EQ(f.attr_of(row, 80), 0x70);
        }
        EXPECT_EQ(f.char_of(6, 80), 0x18);
        EXPECT_EQ(f.char_of(17, 80), 0x19);
        EXPECT_EQ(get_text_window(f.ui), (Rect{6, 1, 17, 79})) << "the caller's window is kept";
    }
}

TEST(ScrollBar, ListKeepsTheThumbRow) {
    ToolkitFixture f;
    Pane p(10, 6, 17);
    list_reset(f.ui, p.w);
    EXPECT_EQ(p.w.lw_thumb_row, 1);
    list_update(f.ui, p.w, ListOp::end);
    EXPECT_EQ(p.w.lw_thumb_row, 10);
    EXPECT_EQ(f.char_of(16, 80), 0x18);
}

}  // namespace
