/*
 * Turns a frame of cells into terminal bytes by comparing it with shown_, the copy of the cells
 * last sent. For each cell that differs, write_frame calls move_to, set_look and put_glyph in that
 * order, and write_cursor ends the frame. These helpers skip whatever the tracked position, look,
 * character set and cursor state say the terminal already has. The output therefore has to reach
 * the terminal complete and in order; after anything else has written there, forget() must come
 * before the next frame.
 */
#include "tui/platform/screen_diff.h"

#include <algorithm>
#include <charconv>

#include "tui/platform/cp437.h"

namespace platform {
namespace {

// PC colour numbers (blue 1, green 2, cyan 3, red 4, ...) to ANSI ones (red 1, green 2,
// yellow 3, blue 4, ...).
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A gap of unchanged cells up to this long is sent again rather than jumped over: a jump
// costs at least four bytes.
constexpr int LONGEST_REWRITTEN_GAP = 3;

// Twelve bytes hold the longest int, the 11 characters of -2147483648, so to_chars cannot run out
// of room. It writes no terminator, hence the append up to result.ptr.
void append_number(std::string& out, int n) {
    char buf[12];
    const auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, result.ptr);
}

}  // namespace

// Negative sizes count as zero, since cast to size_t they would ask for a huge vector.
ScreenWriter::ScreenWriter(int rows, int cols, DisplayStyle style)
    : rows_(rows),
      cols_(cols),
      style_(std::move(style)),
      shown_(static_cast<std::size_t>(std::max(rows, 0)) *
             static_cast<std::size_t>(std::max(cols, 0))) {}

// line_drawing_on_ needs no reset here because write_frame leaves it off at its end.
void ScreenWriter::forget() {
    shown_known_ = false;
    at_row_ = at_col_ = 0;
    look_known_ = false;
    look_attr_ = -1;
    cursor_known_ = false;
    shape_sent_ = CursorShape::hidden;
}

ScreenWriter::Look ScreenWriter::look_of(std::uint8_t attr) const {
    Look look;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    look.blink = (attr & 0x80) != 0;
    // Attribute 0x1E is foreground 14 on background 1: with 16 colours it gives 93 and 44, with 8
    // it gives 33 plus bold and 44. Bit 7 is blink, so backgrounds have no bright half.
    if (style_.colours >= 8) {
        const bool bright = fg >= 8;
        if (style_.colours >= 16)
            look.fg = bright ? 90 + ANSI_OF_PC[fg - 8] : 30 + ANSI_OF_PC[fg];
        else
            look.fg = 30 + ANSI_OF_PC[fg & 7], look.bold = bright;
        look.bg = 40 + ANSI_OF_PC[bg];
        return look;
    }
    // Monochrome, as the PC's monochrome adapter shows attributes.
    look.fg = 39;
    look.bg = 49;
    if (bg == 7) {
        look.reverse = (fg & 7) != 7;
    } else if ((fg & 7) == 0) {
        look.dim = true;
    } else if ((fg & 7) == 1) {
        look.underline = true;
    }
    // Foreground 8 on a background other than 7 has already become dim, and dim excludes bold
    // here.
    look.bold = fg >= 8 && !look.dim;
    return look;
}

// Sends only the SGR parameters that differ from the current look; a full reset first
// when the current look is not known.
void ScreenWriter::set_look(std::uint8_t attr, std::string& out) {
    if (look_known_ && look_attr_ == attr) return;
    const Look want = look_of(attr);
    // Different attributes can look alike: in monochrome 0x07 and 0x17 both come out plain. The
    // new attribute is still recorded, because writes_as_is compares attributes and not looks.
    if (look_known_ && want == look_) {
        look_attr_ = attr;
        return;
    }
    std::string params;
    auto add = [&params](int p) {
        if (!params.empty()) params.push_back(';');
        append_number(params, p);
    };
    Look from = look_;
    if (!look_known_) {
        params = "0";
        // A default Look has both colours at -1, so they are always sent after a reset: 0x07 with
        // 16 colours gives "0;37;40".
        from = Look{};
    }
    if (from.bold != want.bold || from.dim != want.dim) {
        if ((from.bold && !want.bold) || (from.dim && !want.dim)) {
            // SGR 22 ends bold and dim together, so both are cleared in from and the wanted one is
            // set again. Going from bold to dim sends "22;2".
            add(22);
            from.bold = from.dim = false;
        }
        if (want.bold && !from.bold) add(1);
        if (want.dim && !from.dim) add(2);
    }
    if (from.underline != want.underline) add(want.underline ? 4 : 24);
    if (from.blink != want.blink) add(want.blink ? 5 : 25);
    if (from.reverse != want.reverse) add(want.reverse ? 7 : 27);
    if (from.fg != want.fg) add(want.fg);
    if (from.bg != want.bg) add(want.bg);
    // params is not empty here, as the looks differ or a reset was added; an empty list would
    // itself mean a reset.
    out += "\x1b[";
    out += params;
    out += 'm';
    look_ = want;
    look_attr_ = attr;
    look_known_ = true;
}

void ScreenWriter::move_to(int row, int col, std::string& out) {
    if (row == at_row_ && col == at_col_) return;
    // Moving right from column 5 to 9 sends ESC[4C, and a step of one leaves the number out. An
    // unknown position (0) falls through to the absolute form.
    if (row == at_row_ && at_col_ > 0 && col > at_col_) {
        out += "\x1b[";
        if (col - at_col_ > 1) append_number(out, col - at_col_);
        out += 'C';
    } else {
        out += "\x1b[";
        append_number(out, row);
        out += ';';
        append_number(out, col);
        out += 'H';
    }
    at_row_ = row;
    at_col_ = col;
}

// Leaves at_col_ alone, so the caller must advance it. Line drawing stays switched on between
// calls, so a run of box characters pays for one switch.
void ScreenWriter::put_glyph(std::uint8_t ch, std::string& out) {
    if (style_.utf8) {
        cp437::append_utf8(out, ch);
        return;
    }
    const char line = style_.enter_line_drawing.empty() ? 0 : cp437::dec_graphics_stand_in(ch);
    if (line != 0) {
        if (!line_drawing_on_) out += style_.enter_line_drawing;
        line_drawing_on_ = true;
        out += line;
        return;
    }
    if (line_drawing_on_) out += style_.leave_line_drawing;
    line_drawing_on_ = false;
    out += cp437::ascii_stand_in(ch);
}

bool ScreenWriter::writes_as_is(const Cell& cell) const {
    if (!look_known_ || look_attr_ != cell.attr) return false;
    if (style_.utf8 || style_.enter_line_drawing.empty()) return true;
    return (cp437::dec_graphics_stand_in(cell.ch) != 0) == line_drawing_on_;
}

void ScreenWriter::write_frame(std::span<const Cell> frame, CursorState cursor, std::string& out) {
    const std::size_t size = shown_.size();
    // A short frame is dropped whole: no bytes, no cursor change, and shown_ stays as it was.
    if (frame.size() < size) return;
    bool drawing = false;
    auto start_drawing = [&] {
        if (drawing) return;
        drawing = true;
        // The cursor is hidden while cells are drawn, so it does not run across the screen.
        if (cursor_known_ && cursor_shown_) {
            out += style_.hide_cursor;
            cursor_shown_ = false;
        }
    };
    if (!shown_known_) {
        start_drawing();
        // Attributes are reset before the erase because many terminals fill cleared cells with the
        // current background.
        out += "\x1b[0m\x1b[H\x1b[2J";
        look_known_ = false;
        at_row_ = at_col_ = 1;
    }
    for (int row = 1; row <= rows_; ++row) {
        const std::size_t base =
            static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_);
        int col = 1;
        while (col <= cols_) {
            const std::size_t i = base + static_cast<std::size_t>(col - 1);
            if (shown_known_ && frame[i] == shown_[i]) {
                ++col;
                continue;
            }
            start_drawing();
            // A short gap of unchanged cells on the same row costs less sent again.
            if (at_row_ == row && at_col_ > 0 && at_col_ < col &&
                col - at_col_ <= LONGEST_REWRITTEN_GAP) {
                // With the cursor at column 5 and the next change at 8, cells 5 to 7 can be sent
                // again if each needs its glyph alone. One cell needing another look or character
                // set makes the jump the choice.
                bool cheap = true;
                for (int g = at_col_; g < col && cheap; ++g)
                    cheap = writes_as_is(frame[base + static_cast<std::size_t>(g - 1)]);
                if (cheap) {
                    for (int g = at_col_; g < col; ++g)
                        put_glyph(frame[base + static_cast<std::size_t>(g - 1)].ch, out);
                    at_col_ = col;
                }
            }
            move_to(row, col, out);
            set_look(frame[i].attr, out);
            put_glyph(frame[i].ch, out);
            shown_[i] = frame[i];
            // After the last column the terminal's cursor position is uncertain.
            at_col_ = col < cols_ ? col + 1 : 0;
            if (at_col_ == 0) at_row_ = 0;
            ++col;
        }
    }
    if (line_drawing_on_) {
        out += style_.leave_line_drawing;
        line_drawing_on_ = false;
    }
    shown_known_ = true;
    write_cursor(cursor, out);
}

void ScreenWriter::write_cursor(CursorState cursor, std::string& out) {
    // The inner max keeps the upper bound at 1 or more for an empty screen, as std::clamp
    // requires.
    cursor.row = std::clamp(cursor.row, 1, std::max(rows_, 1));
    cursor.col = std::clamp(cursor.col, 1, std::max(cols_, 1));
    if (cursor.shape == CursorShape::hidden) {
        if (!cursor_known_ || cursor_shown_) out += style_.hide_cursor;
        cursor_shown_ = false;
    } else {
        // Position and shape go out before the show string, so a hidden cursor reappears already
        // in place.
        move_to(cursor.row, cursor.col, out);
        if (shape_sent_ != cursor.shape) {
            out +=
                cursor.shape == CursorShape::block ? style_.cursor_block : style_.cursor_underline;
            shape_sent_ = cursor.shape;
        }
        if (!cursor_known_ || !cursor_shown_) out += style_.show_cursor;
        cursor_shown_ = true;
    }
    cursor_known_ = true;
}

}  // namespace platform
