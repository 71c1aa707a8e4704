#pragma once
// The output side of the real terminal: from the frame the display shows and the next
// frame, the bytes that bring the display up to date. Pure: cells in, bytes out. Blocks of
// rows that moved are scrolled where the terminal can and that costs less; then only
// cells that changed are sent, row by row; SGR parameters only where the look changes;
// the cursor moves only where the next changed cell is not where it already stands.

#include <span>
#include <string>
#include <vector>

#include "platform/colour_depth.h"
#include "platform/screen_scroll.h"
#include "platform/terminal.h"

namespace platform {

// What the display can do, and the control strings that do it (from terminfo).
struct DisplayStyle {
    // Glyphs as UTF-8; otherwise DEC line drawing (when enter_line_drawing is set) or
    // ASCII stand-ins.
    bool utf8 = true;
    // direct: the PC's colours themselves (SGR 38;2 and 48;2); palette_256: their nearest
    // entries of the 256-colour palette (SGR 38;5 and 48;5); sixteen: the terminal's ANSI
    // colours, bright ones by SGR 90-97; eight: bright as bold; monochrome: bright as bold,
    // colour 1 underlined, background 7 reversed, grey on grey underlined.
    ColourDepth colours = ColourDepth::sixteen;
    std::string enter_line_drawing;  // smacs, empty when the display has none
    std::string leave_line_drawing;  // rmacs
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
    // The cursor shapes for typeover and insertion; empty where the display has no way.
    std::string cursor_block = "\x1b[2 q";
    std::string cursor_underline = "\x1b[4 q";
    // Scrolling a block of rows. A scroll region is DECSTBM (CSI top ; bottom r, reset by
    // CSI r); within it the content moves by SU/SD (CSI n S, CSI n T) where
    // scroll_by_count, by index_line at its bottom row and reverse_index_line at its top
    // (ind, ri), or by DL/IL (CSI n M, CSI n L) at its top where insert_delete_lines.
    // Without a region, DL and IL in pairs move a block. With none of these, rows that
    // moved are sent again.
    bool scroll_region = true;
    bool scroll_by_count = true;
    bool insert_delete_lines = true;
    std::string index_line = "\n";
    std::string reverse_index_line = "\x1bM";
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
    // The bytes that scroll the block on this display; empty where it cannot.
    std::string scroll_bytes(RowScroll scroll) const;

  private:
    // How a cell looks in SGR terms; -1 colours are unknown. The colours are SGR numbers
    // where the display has its own ANSI colours, else PC colour numbers.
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
    void add_colour(std::string& params, bool foreground, int colour) const;
    void move_to(int row, int col, std::string& out);
    void put_glyph(std::uint8_t ch, std::string& out);
    // The cell would be sent as it stands with the current look (a cheap gap filler).
    bool writes_as_is(const Cell& cell) const;
    void write_cursor(CursorState cursor, std::string& out);
    bool can_scroll() const;
    // The frame's bytes after the scrolls (none: cells only).
    void draw(std::span<const Cell> frame, CursorState cursor, std::span<const RowScroll> scrolls,
              std::string& out);

    // What the display shows and how the terminal stands, as far as the writer knows.
    struct Display {
        ShownRows shown;
        bool shown_known = false;
        int at_row = 0;  // where the terminal's cursor stands; 0 when not known
        int at_col = 0;
        Look look{};
        bool look_known = false;
        int look_attr = -1;
        bool line_drawing_on = false;
        bool cursor_known = false;  // whether cursor_shown is what the display does
        bool cursor_shown = false;
        CursorShape shape_sent = CursorShape::hidden;  // the last shape set; hidden: none yet
    };

    int rows_;
    int cols_;
    DisplayStyle style_;
    Display d_;
};

}  // namespace platform
