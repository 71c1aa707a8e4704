// Boxes with shadows, labels with hot-key marks, centred text.

#include <string>

#include "tui/tui.h"

namespace tui {
namespace {

constexpr char BOX_TOP_LEFT = '\xDA';
constexpr char BOX_TOP_RIGHT = '\xBF';
constexpr char BOX_BOTTOM_LEFT = '\xC0';
constexpr char BOX_BOTTOM_RIGHT = '\xD9';
constexpr char BOX_HORIZONTAL = '\xC4';
constexpr char BOX_VERTICAL = '\xB3';

constexpr char HOT_KEY_MARK = '`';
constexpr char HIDDEN_KEY_MARK = '~';

}  // namespace

// The shadow falls one row down and two columns right. A box over rows 5 to 8 and columns 10 to 20
// shades rows 6 to 9 of columns 21 and 22, and columns 12 to 22 of row 9.
void draw_shadow(Tui& ui, int top, int left, int bottom, int right) {
    shade_cells(ui, top + 1, right + 1, bottom + 1, right + 2);
    shade_cells(ui, bottom + 1, left + 2, bottom + 1, right + 2);
}

void draw_frame(Tui& ui, int top, int left, int bottom, int right) {
    set_text_window(ui, top, left, bottom, right);
    clear_window(ui);
    const Rect w = get_text_window(ui);
    const int width = right - left + 1;
    const int height = w.bottom - w.top + 1;
    // The guard keeps a width below 2 from turning into a huge unsigned length.
    const std::string line(static_cast<std::size_t>(width > 2 ? width - 2 : 0), BOX_HORIZONTAL);
    set_text_position(ui, 1, 1);
    write_chars(ui, BOX_TOP_LEFT + line + BOX_TOP_RIGHT);
    for (int r = 2; r < height; ++r) {
        set_text_position(ui, r, 1);
        write_chars(ui, std::string(1, BOX_VERTICAL));
        if (width > 1) {
            set_text_position(ui, r, width);
            write_chars(ui, std::string(1, BOX_VERTICAL));
        }
    }
    set_text_position(ui, height, 1);
    write_chars(ui, BOX_BOTTOM_LEFT + line + BOX_BOTTOM_RIGHT);
}

void open_box(Tui& ui, int top, int left, int bottom, int right) {
    pointer_hide(ui);
    // The pushed area is one row and two columns larger than the box, so that it takes in the
    // shadow; it must be pushed before anything is drawn over it.
    screen_push(ui, top, left, bottom + 1, right + 2);
    draw_shadow(ui, top, left, bottom, right);
    draw_frame(ui, top, left, bottom, right);
}

int hot_key_colour(Tui& ui) {
    ensure_screen_size(ui);
    return ui.screen.video_mode == VIDEO_MODE_MONO_TEXT ? 1 : BRIGHT_WHITE;
}

// Returns the columns used, not the characters read: "By `Station name" has 16 characters and
// gives 15.
int print_label(Tui& ui, std::string_view text) {
    ensure_screen_size(ui);
    int columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == HOT_KEY_MARK) {
            if (i + 1 >= text.size()) break;
            const int previous = set_text_colour(ui, hot_key_colour(ui));
            // The index moves on to the letter here, so that the loop does not print it a second
            // time.
            write_chars(ui, text.substr(++i, 1));
            set_text_colour(ui, previous);
            ++columns;
        } else if (c == HIDDEN_KEY_MARK) {
            ++i;  // the mark and its character take no column
        } else if (c == '\t') {
            // One column right; the cell keeps what it showed.
            TextState& t = ui.screen.text;
            // The cursor stops one column past the right edge, but the tab is counted all the
            // same.
            if (t.cursor_col <= t.right - t.left + 1) ++t.cursor_col;
            ++columns;
        } else {
            write_chars(ui, text.substr(i, 1));
            ++columns;
        }
    }
    return columns;
}

void print_centred(Tui& ui, std::string_view text) {
    const Rect w = get_text_window(ui);
    const int width = w.right - w.left + 1;
    // With a width of 20 and a text of 5 this gives column 8, leaving 7 columns free on the left
    // and 8 on the right. A text longer than the window gives a column below 1.
    const int col = (width - static_cast<int>(text.size()) + 2) / 2;
    set_text_position(ui, get_text_position(ui).row, col);
    write_text(ui, text);
}

}  // namespace tui
