#pragma once
// The output side of the real terminal: from the frame the display shows and the next
// frame, the bytes that bring the display up to date. Pure: cells in, bytes out. Only
// cells that changed are sent, row by row; SGR parameters only where the look changes;
// the cursor moves only where the next changed cell is not where it already stands.

#include <span>
#include <string>
#include <vector>

#include "tui/platform/terminal.h"

namespace platform {

// What the display can do, and the control strings that do it (from terminfo).
struct DisplayStyle {
    // Glyphs as UTF-8; otherwise DEC line drawing (when enter_line_drawing is set) or
    // ASCII stand-ins.
    bool utf8 = true;
    // 16 or more: bright colours by SGR 90-97; 8 to 15: bright as bold; fewer: monochrome
    // (bright as bold, colour 1 underlined, background 7 reversed).
    int colours = 16;
    std::string enter_line_drawing;  // smacs, empty when the display has none
    std::string leave_line_drawing;  // rmacs
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
    // The cursor shapes for typeover and insertion; empty where the display has no way.
    std::string cursor_block = "\x1b[2 q";
    std::string cursor_underline = "\x1b[4 q";
};

struct CursorState {
    int row = 1;  // from 1
    int col = 1;
    CursorShape shape = CursorShape::hidden;
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

class ScreenWriter {
  public:
    ScreenWriter(int rows, int cols, DisplayStyle style);

    // Appends the bytes that make the display show `frame` (rows * cols cells) and the
    // cursor; afterwards the writer takes that as what the display shows.
    void write_frame(std::span<const Cell> frame, CursorState cursor, std::string& out);
    // What the display shows is not known any more (after a suspend, a resize or a notice
    // written over it): the next frame clears the screen and is sent whole.
    void forget();

    const DisplayStyle& style() const { return style_; }

  private:
    // How a cell looks in SGR terms; -1 colours are unknown.
    struct Look {
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool dim = false;
        bool underline = false;
        bool reverse = false;
        bool blink = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look_of(std::uint8_t attr) const;
    void set_look(std::uint8_t attr, std::string& out);
    void move_to(int row, int col, std::string& out);
    void put_glyph(std::uint8_t ch, std::string& out);
    // The cell would be sent as it stands with the current look (a cheap gap filler).
    bool writes_as_is(const Cell& cell) const;
    void write_cursor(CursorState cursor, std::string& out);

    int rows_;
    int cols_;
    DisplayStyle style_;
    std::vector<Cell> shown_;
    bool shown_known_ = false;
    int at_row_ = 0;  // where the terminal's cursor stands; 0 when not known
    int at_col_ = 0;
    Look look_{};
    bool look_known_ = false;
    int look_attr_ = -1;
    bool line_drawing_on_ = false;
    bool cursor_known_ = false;  // whether cursor_shown_ is what the display does
    bool cursor_shown_ = false;
    CursorShape shape_sent_ = CursorShape::hidden;  // the last shape set; hidden: none yet
};

}  // namespace platform
