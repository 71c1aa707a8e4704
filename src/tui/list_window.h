#pragma once
// A list window: one item per screen row in a rectangle, one item under a highlighted cursor
// line, scrolled so that the cursor line stays visible, optionally with a scroll bar in
// screen column 80. All movement goes through list_update, which redraws only what changed.
//
// The window knows nothing about its items: lw_count asks the owner how many there are
// (the window keeps no count of its own to be kept in step with the list), and lw_format
// turns an item index (0 to the count - 1) into the text of its row. An owner that draws rows
// itself (a pull-down menu's separators reach into its frame) sets lw_draw instead; it is called
// with the text window set to the row, the row cleared in the row's colours.

#include <cstdint>
#include <functional>
#include <string>

namespace tui {

struct Tui;

struct ListWindow {
    std::int16_t lw_top = 1;
    std::int16_t lw_left = 1;
    std::int16_t lw_bottom = 1;
    std::int16_t lw_right = 1;
    std::int16_t lw_bg = 0;
    std::int16_t lw_fg = 7;
    std::int16_t lw_cursor_bg = 7;
    std::int16_t lw_cursor_fg = 0;
    std::function<int()> lw_count;  // empty: no items
    std::int16_t lw_scroll_bar = 0;
    std::function<std::string(int index)> lw_format;
    std::function<void(Tui& ui, int index, bool cursor_line)> lw_draw;
    // Called after the cursor line is drawn, with its item: for what the owner shows of the
    // selected item outside the window (formatters only return text, they draw nothing).
    std::function<void(Tui& ui, int index)> lw_cursor_drawn;
    // Kept by the list operations.
    std::int16_t lw_cursor_row = 1;
    std::int16_t lw_index = 0;
    std::int16_t lw_thumb_row = 0;
};

// What list_update does.
enum class ListOp {
    redraw,
    up,
    down,
    page_up,
    page_down,
    home,
    end,
    refit,  // after the owner removed the item at the cursor
};

inline constexpr int SCROLL_BAR_COLUMN = 80;

// The number of items the owner's list holds now.
int list_count(const ListWindow& w);
// Applies an operation and returns the new lw_index. Leaves the text window set to the
// list's rectangle and the mouse pointer shown.
int list_update(Tui& ui, ListWindow& w, ListOp op);
// Cursor to the first item on the first row, full redraw.
ListWindow& list_reset(Tui& ui, ListWindow& w);
// One item up or down (scrolling at the edge of the window); true when the cursor moved.
// The text window must be the list's rectangle.
bool list_step_up(Tui& ui, ListWindow& w);
bool list_step_down(Tui& ui, ListWindow& w);
// Item lw_index on row lw_cursor_row, highlighted or ordinary; nothing for an empty list.
void draw_cursor_line(Tui& ui, ListWindow& w);
void draw_list_line(Tui& ui, ListWindow& w);
// Arrows and the thumb in screen column 80 beside the text window's rows; returns the
// thumb's track row (0 for an empty list).
int draw_scroll_bar(Tui& ui, int count, int index);

}  // namespace tui
