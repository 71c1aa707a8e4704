// List windows: cursor movement, paging, re-fitting after a removal, and the scroll bar.

#include "tui/list_window.h"

#include <string>

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

// Draws and moves a list through one pair of values: lw_cursor_row, the row within the window
// counted from 1, and lw_index, the item on that row counted from 0. Drawing a line paints
// whatever the pair names, so a step repaints the old line, changes the pair and paints the new
// line highlighted. list_update sets the text window, applies an operation and then brings the
// scroll bar up to date; stepping relies on that window, because scrolling acts on it.
constexpr char ARROW_UP = '\x18';
constexpr char ARROW_DOWN = '\x19';
constexpr char ARROW_BOTH = '\x12';

int height(const ListWindow& w) {
    return w.lw_bottom - w.lw_top + 1;
}

void set_list_window(Tui& ui, const ListWindow& w) {
    set_text_window(ui, w.lw_top, w.lw_left, w.lw_bottom, w.lw_right);
}

// Narrows the text window to one row so that clearing touches just that row, then restores the
// list's rectangle before lw_cursor_drawn runs. lw_draw takes precedence over lw_format.
void draw_line(Tui& ui, ListWindow& w, bool cursor_line) {
    if (list_count(w) == 0) return;
    set_text_colour(ui, cursor_line ? w.lw_cursor_fg : w.lw_fg);
    set_background_colour(ui, cursor_line ? w.lw_cursor_bg : w.lw_bg);
    const int row = w.lw_top + w.lw_cursor_row - 1;
    set_text_window(ui, row, w.lw_left, row, w.lw_right);
    clear_window(ui);
    if (w.lw_draw) {
        w.lw_draw(ui, w.lw_index, cursor_line);
    } else if (w.lw_format) {
        write_chars(ui, w.lw_format(w.lw_index));
    }
    set_list_window(ui, w);
    if (cursor_line && w.lw_cursor_drawn) w.lw_cursor_drawn(ui, w.lw_index);
}

// Walks the pair up to row 1, then down to the window's bottom or the list's end, and puts it back
// before painting the cursor line. With height 5, 4 items and the cursor on row 2, it draws rows
// 1, 3 and 4, clears row 5 and draws row 2 last.
void redraw(Tui& ui, ListWindow& w) {
    set_text_colour(ui, w.lw_fg);
    set_background_colour(ui, w.lw_bg);
    const std::int16_t row = w.lw_cursor_row;
    const std::int16_t index = w.lw_index;
    while (w.lw_cursor_row - 1 > 0) {
        --w.lw_cursor_row;
        --w.lw_index;
        draw_list_line(ui, w);
    }
    w.lw_cursor_row = row;
    w.lw_index = index;
    const int h = height(w);
    for (;;) {
        ++w.lw_cursor_row;
        if (w.lw_cursor_row > h) break;
        ++w.lw_index;
        if (w.lw_index >= list_count(w)) break;
        draw_list_line(ui, w);
    }
    const int last_drawn = w.lw_cursor_row - 1;
    if (last_drawn < h) {
        set_text_colour(ui, w.lw_fg);
        set_background_colour(ui, w.lw_bg);
        set_text_window(ui, w.lw_top + last_drawn, w.lw_left, w.lw_bottom, w.lw_right);
        clear_window(ui);
        set_list_window(ui, w);
    }
    w.lw_cursor_row = row;
    w.lw_index = index;
    draw_cursor_line(ui, w);
    set_text_position(ui, w.lw_cursor_row, 1);
}

// Expects one item to be gone from the count already, and moves back by one at most.
void refit(Tui& ui, ListWindow& w) {
    if (w.lw_index >= list_count(w)) {
        --w.lw_index;
    } else {
        const int first = w.lw_index - w.lw_cursor_row + 1;
        // Here the last row would be empty while items are hidden above. With height 5, 9 items
        // left and index 7 on row 3, the first item shown is 5 and 5 + 4 reaches 9, so the index
        // becomes 6 and items 4 to 8 fill the window.
        if (first + height(w) - 1 >= list_count(w) && first > 0) --w.lw_index;
    }
    // A list now shorter than the cursor row pulls the cursor up: 3 items left and row 4 give row
    // 3.
    if (w.lw_cursor_row > list_count(w)) --w.lw_cursor_row;
    redraw(ui, w);
}

// One character in screen column 80 of a row, through a one-cell window.
void put_bar_cell(Tui& ui, int row, char c) {
    set_text_window(ui, row, SCROLL_BAR_COLUMN, row, SCROLL_BAR_COLUMN);
    write_chars(ui, std::string_view(&c, 1));
}

}  // namespace

int list_count(const ListWindow& w) {
    return w.lw_count ? w.lw_count() : 0;
}

int list_update(Tui& ui, ListWindow& w, ListOp op) {
    set_list_window(ui, w);
    const PointerHidden hidden(ui);
    if (list_count(w) <= 0) {
        set_text_colour(ui, w.lw_fg);
        set_background_colour(ui, w.lw_bg);
        clear_window(ui);
    } else {
        const int h = height(w);
        switch (op) {
            case ListOp::redraw:
                redraw(ui, w);
                break;
            case ListOp::up:
                list_step_up(ui, w);
                break;
            case ListOp::down:
                list_step_down(ui, w);
                break;
            case ListOp::page_up:
                // One step less than the height, so a window of 10 rows moves 9 items; steps past
                // either end do nothing.
                for (int i = 0; i < h - 1; ++i)
                    list_step_up(ui, w);
                break;
            case ListOp::page_down:
                for (int i = 0; i < h - 1; ++i)
                    list_step_down(ui, w);
                break;
            case ListOp::home:
                while (list_step_up(ui, w)) {
                }
                break;
            case ListOp::end:
                if (list_count(w) == 1) {
                    draw_cursor_line(ui, w);
                } else {
                    while (list_step_down(ui, w)) {
                    }
                }
                break;
            case ListOp::refit:
                refit(ui, w);
                break;
        }
    }
    if (w.lw_scroll_bar) {
        w.lw_thumb_row = static_cast<std::int16_t>(draw_scroll_bar(ui, list_count(w), w.lw_index));
    }
    return w.lw_index;
}

ListWindow& list_reset(Tui& ui, ListWindow& w) {
    w.lw_thumb_row = 0;
    w.lw_index = 0;
    w.lw_cursor_row = 1;
    list_update(ui, w, ListOp::redraw);
    return w;
}

bool list_step_up(Tui& ui, ListWindow& w) {
    if (w.lw_index < 1) return false;
    // The old line must lose its highlight before the pair moves on.
    draw_list_line(ui, w);
    if (w.lw_cursor_row == 1) {
        scroll_window_down(ui);
    } else {
        --w.lw_cursor_row;
    }
    --w.lw_index;
    draw_cursor_line(ui, w);
    return true;
}

bool list_step_down(Tui& ui, ListWindow& w) {
    // An empty list compares 0 with -1 and stops here too.
    if (w.lw_index >= list_count(w) - 1) return false;
    draw_list_line(ui, w);
    if (w.lw_cursor_row == height(w)) {
        scroll_window_up(ui);
    } else {
        ++w.lw_cursor_row;
    }
    ++w.lw_index;
    draw_cursor_line(ui, w);
    return true;
}

void draw_cursor_line(Tui& ui, ListWindow& w) {
    draw_line(ui, w, true);
}

void draw_list_line(Tui& ui, ListWindow& w) {
    draw_line(ui, w, false);
}

int draw_scroll_bar(Tui& ui, int count, int index) {
    const TextStateScope saved(ui);
    set_text_colour(ui, BLACK);
    set_background_colour(ui, WHITE);
    const int t = saved.saved().top;
    const int b = saved.saved().bottom;
    put_bar_cell(ui, t, ARROW_UP);
    put_bar_cell(ui, b, ARROW_DOWN);
    // The arrows take the end rows: a window on rows 5 to 14 leaves 8 for the thumb. A window of
    // two rows leaves none, and the result stays 0.
    const int track_rows = b - t - 1;
    int thumb_row = 0;
    if (track_rows > 0) {
        set_text_window(ui, t + 1, SCROLL_BAR_COLUMN, b - 1, SCROLL_BAR_COLUMN);
        clear_window(ui);
        if (count > 0) {
            char thumb = ARROW_BOTH;
            if (index <= 0) {
                thumb = ARROW_DOWN;
                thumb_row = 1;
            } else if (index >= count - 1) {
                thumb = ARROW_UP;
                thumb_row = track_rows;
            } else {
                // Index 10 with 40 items on 8 track rows gives 80 / 40 + 1 = 3. The index is below
                // count - 1 here, so the row cannot exceed track_rows.
                thumb_row =
                    static_cast<int>(static_cast<std::int32_t>(index) * track_rows / count) + 1;
            }
            set_text_position(ui, thumb_row, 1);
            write_chars(ui, std::string_view(&thumb, 1));
        }
    }
    return thumb_row;
}

}  // namespace tui
