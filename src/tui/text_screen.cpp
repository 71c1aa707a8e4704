// The text layer over the terminal's cell buffer: window, cursor, colours, output,
// clearing, scrolling and cursor shape.

#include <algorithm>

#include "tui/tui.h"

namespace tui {
namespace {

// Both edges belong to the window: rows 3 to 7 make a height of 5, and equal edges make 1.
int window_height(const TextState& t) {
    return t.bottom - t.top + 1;
}
int window_width(const TextState& t) {
    return t.right - t.left + 1;
}

platform::CursorShape platform_shape(std::uint16_t shape) {
    if (shape & CURSOR_HIDDEN) return platform::CursorShape::hidden;
    const int start = (shape >> 8) & 0x1F;
    const int end = shape & 0x1F;
    return (start > 0 && start >= end - 2) ? platform::CursorShape::underline
                                           : platform::CursorShape::block;
}

// Tells the terminal where the cursor is; a cursor past the window's right edge (after
// clipped output) shows at the edge.
void sync_cursor(Tui& ui) {
    const TextState& t = ui.screen.text;
    // Only the column sent to the terminal is limited. The stored cursor_col keeps its value,
    // since put_glyph reads width + 1 as "this row is full".
    const int col = std::min<int>(t.cursor_col, window_width(t));
    ui.terminal.set_cursor(t.top + t.cursor_row - 1, t.left + col - 1,
                           platform_shape(ui.screen.cursor_shape));
}

void new_line(Tui& ui) {
    TextState& t = ui.screen.text;
    t.cursor_col = 1;
    // On the last row the text moves up and the cursor row stays, so the cursor never leaves the
    // window.
    if (t.cursor_row >= window_height(t)) {
        scroll_window_up(ui);
    } else {
        ++t.cursor_row;
    }
}

// One glyph at the cursor: clipped beyond the right edge, or wrapped while wrapping is on.
void put_glyph(Tui& ui, std::uint8_t ch) {
    TextState& t = ui.screen.text;
    // The break waits for the next glyph: in an 80-column window the 80th glyph leaves cursor_col
    // at 81 and nothing scrolls until an 81st arrives. With wrapping off that glyph is dropped and
    // the column does not advance, so it stays at width + 1.
    if (t.cursor_col > window_width(t)) {
        if (!ui.screen.wrap) return;
        new_line(ui);
    }
    const int row = t.top + t.cursor_row - 1;
    const int col = t.left + t.cursor_col - 1;
    if (on_screen(ui, row, col)) {
        cell_at(ui, row, col) = platform::Cell{ch, make_attr(t.text_colour, t.background)};
    }
    ++t.cursor_col;
}

// Takes absolute screen rows but the columns of the current window, and leaves the cursor alone.
void fill_rows(Tui& ui, int first_row, int last_row) {
    const TextState& t = ui.screen.text;
    // The mask drops the blink bit of text colours 16 to 31, so blanks carry only the plain
    // colour.
    const platform::Cell blank{' ', make_attr(t.text_colour & 0x0F, t.background)};
    for (int r = first_row; r <= last_row; ++r) {
        for (int c = t.left; c <= t.right; ++c)
            cell_at(ui, r, c) = blank;
    }
}

}  // namespace

void ensure_screen_size(Tui& ui) {
    ScreenState& s = ui.screen;
    if (s.size_known) return;
    // At least one row, so that the clamps to 1..screen_rows have a valid range.
    s.screen_rows = std::max(1, ui.terminal.rows());
    // The screen is the PC's 80 columns at the left of a wider window; the terminal keeps
    // the cells beyond them blank.
    s.screen_cols = std::clamp(ui.terminal.cols(), 1, platform::SMALLEST_COLUMNS);
    s.video_mode = ui.terminal.monochrome() ? VIDEO_MODE_MONO_TEXT : VIDEO_MODE_COLOUR_TEXT;
    s.size_known = true;
    // The window starts as the whole screen; a cursor already moved stays where it is.
    TextState& t = s.text;
    t.top = 1;
    t.left = 1;
    t.bottom = static_cast<std::int16_t>(s.screen_rows);
    t.right = static_cast<std::int16_t>(s.screen_cols);
    t.cursor_row = static_cast<std::int16_t>(std::clamp<int>(t.cursor_row, 1, s.screen_rows));
    // One column past the edge is allowed, as that is where a full row leaves the cursor.
    t.cursor_col = static_cast<std::int16_t>(std::clamp<int>(t.cursor_col, 1, s.screen_cols + 1));
}

int screen_rows(Tui& ui) {
    ensure_screen_size(ui);
    return ui.screen.screen_rows;
}

int screen_cols(Tui& ui) {
    ensure_screen_size(ui);
    return ui.screen.screen_cols;
}

bool on_screen(Tui& ui, int row, int col) {
    ensure_screen_size(ui);
    return row >= 1 && row <= ui.screen.screen_rows && col >= 1 && col <= ui.screen.screen_cols;
}

// Rows are a terminal width apart, not screen_cols: on a terminal 100 columns wide, row 2, column
// 3 is index 102. Nothing is checked here, and row or column 0 would wrap to a huge index, so
// callers test on_screen first or stay inside the clipped window.
platform::Cell& cell_at(Tui& ui, int row, int col) {
    ensure_screen_size(ui);
    // The terminal's rows may be wider than the screen.
    return ui.terminal
        .cells()[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(ui.terminal.cols()) +
                 static_cast<std::size_t>(col - 1)];
}

void set_text_window(Tui& ui, int top, int left, int bottom, int right) {
    ensure_screen_size(ui);
    // Swapping before clipping keeps top <= bottom afterwards, so the window has at least one row
    // and one column. On 25 rows, 30 and 20 become 20 to 25.
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    TextState& t = ui.screen.text;
    t.top = static_cast<std::int16_t>(std::clamp(top, 1, ui.screen.screen_rows));
    t.bottom = static_cast<std::int16_t>(std::clamp(bottom, 1, ui.screen.screen_rows));
    t.left = static_cast<std::int16_t>(std::clamp(left, 1, ui.screen.screen_cols));
    t.right = static_cast<std::int16_t>(std::clamp(right, 1, ui.screen.screen_cols));
    // The cursor always goes home, so a caller that wants another position must set it after the
    // window.
    t.cursor_row = 1;
    t.cursor_col = 1;
    sync_cursor(ui);
}

Rect get_text_window(Tui& ui) {
    ensure_screen_size(ui);
    const TextState& t = ui.screen.text;
    return Rect{t.top, t.left, t.bottom, t.right};
}

void set_text_position(Tui& ui, int row, int col) {
    ensure_screen_size(ui);
    TextState& t = ui.screen.text;
    t.cursor_row = static_cast<std::int16_t>(std::clamp(row, 1, window_height(t)));
    // The limit is the width itself, so a position just past the edge cannot be set here;
    // restore_text_state writes the cursor directly for that reason.
    t.cursor_col = static_cast<std::int16_t>(std::clamp(col, 1, window_width(t)));
    sync_cursor(ui);
}

TextPosition get_text_position(Tui& ui) {
    ensure_screen_size(ui);
    return TextPosition{ui.screen.text.cursor_row, ui.screen.text.cursor_col};
}

int set_text_colour(Tui& ui, int colour) {
    const int previous = ui.screen.text.text_colour;
    // Only the low five bits are kept, 0 to 31. Cells already written keep their attribute; the
    // colour counts for later output.
    ui.screen.text.text_colour = static_cast<std::int16_t>(colour & 0x1F);
    return previous;
}

int text_colour(Tui& ui) {
    return ui.screen.text.text_colour;
}

int set_background_colour(Tui& ui, int colour) {
    const int previous = ui.screen.text.background;
    ui.screen.text.background = static_cast<std::int16_t>(colour & 0x07);
    return previous;
}

int background_colour(Tui& ui) {
    return ui.screen.text.background;
}

void write_text(Tui& ui, std::string_view text) {
    ensure_screen_size(ui);
    for (char c : text) {
        if (c == '\n') {
            new_line(ui);
        } else {
            put_glyph(ui, static_cast<std::uint8_t>(c));
        }
    }
    // new_line and put_glyph move only the stored cursor, so the terminal is told once, after the
    // whole text.
    sync_cursor(ui);
}

// Unlike write_text, a '\n' here takes up a cell and starts no new row; a full row still wraps
// while wrapping is on.
void write_chars(Tui& ui, std::string_view text) {
    ensure_screen_size(ui);
    for (char c : text)
        put_glyph(ui, static_cast<std::uint8_t>(c));
    sync_cursor(ui);
}

void clear_window(Tui& ui) {
    ensure_screen_size(ui);
    TextState& t = ui.screen.text;
    fill_rows(ui, t.top, t.bottom);
    t.cursor_row = 1;
    t.cursor_col = 1;
    sync_cursor(ui);
}

void clear_screen(Tui& ui) {
    ensure_screen_size(ui);
    TextState& t = ui.screen.text;
    // fill_rows takes its columns from the window, so the window is widened to the whole screen
    // for the fill and its edges are then put back. The cursor ends at row 1, column 1 of the
    // caller's window, not of the screen.
    const TextState window = t;
    t.top = 1;
    t.left = 1;
    t.bottom = static_cast<std::int16_t>(ui.screen.screen_rows);
    t.right = static_cast<std::int16_t>(ui.screen.screen_cols);
    fill_rows(ui, t.top, t.bottom);
    t.top = window.top;
    t.left = window.left;
    t.bottom = window.bottom;
    t.right = window.right;
    t.cursor_row = 1;
    t.cursor_col = 1;
    sync_cursor(ui);
}

void scroll_window_up(Tui& ui) {
    ensure_screen_size(ui);
    const TextState& t = ui.screen.text;
    // Going downwards, each row is read before it is overwritten; the other way round, the bottom
    // row would be copied into every row. A one-row window skips the loop and is just blanked. The
    // cursor does not move.
    for (int r = t.top; r < t.bottom; ++r) {
        for (int c = t.left; c <= t.right; ++c)
            cell_at(ui, r, c) = cell_at(ui, r + 1, c);
    }
    fill_rows(ui, t.bottom, t.bottom);
}

void scroll_window_down(Tui& ui) {
    ensure_screen_size(ui);
    const TextState& t = ui.screen.text;
    // Runs from the bottom up for the same reason: the source row above must still hold its old
    // cells.
    for (int r = t.bottom; r > t.top; --r) {
        for (int c = t.left; c <= t.right; ++c)
            cell_at(ui, r, c) = cell_at(ui, r - 1, c);
    }
    fill_rows(ui, t.top, t.top);
}

std::uint16_t set_cursor_shape(Tui& ui, std::uint16_t shape) {
    const std::uint16_t previous = ui.screen.cursor_shape;
    ui.screen.cursor_shape = shape;
    // sync_cursor works from the window edges, which are only the defaults until the size has been
    // read.
    ensure_screen_size(ui);
    sync_cursor(ui);
    return previous;
}

void wrap_off(Tui& ui) {
    ui.screen.wrap = false;
}

void restore_video_mode(Tui& ui) {
    ui.terminal.close();
}

TextState save_text_state(Tui& ui) {
    // Without this, a state saved before any drawing would hold the default 25 by 80 window
    // instead of the real one.
    ensure_screen_size(ui);
    return ui.screen.text;
}

void save_text_state(Tui& ui, TextState& state) {
    state = save_text_state(ui);
}

void restore_text_state(Tui& ui, const TextState& state) {
    // The window must come first, because setting it sends the cursor home and would undo a cursor
    // restored earlier.
    set_text_window(ui, state.top, state.left, state.bottom, state.right);
    set_text_colour(ui, state.text_colour);
    set_background_colour(ui, state.background);
    // The cursor comes back exactly, also just past the right edge after clipped output.
    TextState& t = ui.screen.text;
    t.cursor_row =
        static_cast<std::int16_t>(std::clamp<int>(state.cursor_row, 1, window_height(t)));
    // With set_text_position a saved column 81 of 80 would come back as 80, and the next glyph
    // would overwrite the last cell.
    t.cursor_col =
        static_cast<std::int16_t>(std::clamp<int>(state.cursor_col, 1, window_width(t) + 1));
    sync_cursor(ui);
}

}  // namespace tui
