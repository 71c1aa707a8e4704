#include "platform/screen_diff.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"
#include "platform/pc_palette.h"

namespace platform {
namespace {

// PC colour numbers (blue 1, green 2, cyan 3, red 4, ...) to ANSI ones (red 1, green 2,
// yellow 3, blue 4, ...).
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A gap of unchanged cells up to this long is sent again rather than jumped over: a jump
// costs at least four bytes.
constexpr int LONGEST_REWRITTEN_GAP = 3;

void append_number(std::string& out, int n) {
    char buf[12];
    const auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, result.ptr);
}

}  // namespace

ScreenWriter::ScreenWriter(int rows, int cols, DisplayStyle style)
    : rows_(std::max(rows, 0)), cols_(std::max(cols, 0)), style_(std::move(style)) {
    d_.shown.rows = rows_;
    d_.shown.cols = cols_;
    d_.shown.cells.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_));
    d_.shown.stale.assign(static_cast<std::size_t>(rows_), 0);
}

void ScreenWriter::forget() {
    d_.shown_known = false;
    d_.at_row = d_.at_col = 0;
    d_.look_known = false;
    d_.look_attr = -1;
    d_.cursor_known = false;
    d_.shape_sent = CursorShape::hidden;
}

ScreenWriter::Look ScreenWriter::look_of(std::uint8_t attr) const {
    Look look;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    look.blink = (attr & 0x80) != 0;
    switch (style_.colours) {
        case ColourDepth::direct:
        case ColourDepth::palette_256:
            look.fg = fg;
            look.bg = bg;
            return look;
        case ColourDepth::sixteen:
            look.fg = fg >= 8 ? 90 + ANSI_OF_PC[fg - 8] : 30 + ANSI_OF_PC[fg];
            look.bg = 40 + ANSI_OF_PC[bg];
            return look;
        case ColourDepth::eight:
            look.fg = 30 + ANSI_OF_PC[fg & 7];
            look.bold = fg >= 8;
            look.bg = 40 + ANSI_OF_PC[bg];
            return look;
        case ColourDepth::monochrome:
            break;
    }
    // Monochrome, as the PC's monochrome adapter shows attributes; but grey on grey, which
    // that adapter shows as plain text, is underlined: it marks the selected line of the
    // inactive pane, which would otherwise look like every other line.
    look.fg = 39;
    look.bg = 49;
    if (bg == 7) {
        look.reverse = (fg & 7) != 7;
        look.underline = fg == 7;
    } else if ((fg & 7) == 0) {
        look.dim = true;
    } else if ((fg & 7) == 1) {
        look.underline = true;
    }
    look.bold = fg >= 8 && !look.dim;
    return look;
}

// The parameters of one colour: its SGR number where the display has its own ANSI colours,
// else the nearest palette entry or the PC's colour itself.
void ScreenWriter::add_colour(std::string& params, bool foreground, int colour) const {
    if (!params.empty()) params.push_back(';');
    if (style_.colours == ColourDepth::palette_256) {
        params += foreground ? "38;5;" : "48;5;";
        append_number(params, PALETTE_256_OF_PC[static_cast<std::size_t>(colour)]);
    } else if (style_.colours == ColourDepth::direct) {
        const Rgb rgb = PC_PALETTE[static_cast<std::size_t>(colour)];
        params += foreground ? "38;2;" : "48;2;";
        append_number(params, rgb.r);
        params.push_back(';');
        append_number(params, rgb.g);
        params.push_back(';');
        append_number(params, rgb.b);
    } else {
        append_number(params, colour);
    }
}

// Sends only the SGR parameters that differ from the current look; a full reset first
// when the current look is not known.
void ScreenWriter::set_look(std::uint8_t attr, std::string& out) {
    if (d_.look_known && d_.look_attr == attr) return;
    const Look want = look_of(attr);
    if (d_.look_known && want == d_.look) {
        d_.look_attr = attr;
        return;
    }
    std::string params;
    auto add = [&params](int p) {
        if (!params.empty()) params.push_back(';');
        append_number(params, p);
    };
    Look from = d_.look;
    if (!d_.look_known) {
        params = "0";
        from = Look{};
    }
    if (from.bold != want.bold || from.dim != want.dim) {
        if ((from.bold && !want.bold) || (from.dim && !want.dim)) {
            add(22);
            from.bold = from.dim = false;
        }
        if (want.bold && !from.bold) add(1);
        if (want.dim && !from.dim) add(2);
    }
    if (from.underline != want.underline) add(want.underline ? 4 : 24);
    if (from.blink != want.blink) add(want.blink ? 5 : 25);
    if (from.reverse != want.reverse) add(want.reverse ? 7 : 27);
    if (from.fg != want.fg) add_colour(params, true, want.fg);
    if (from.bg != want.bg) add_colour(params, false, want.bg);
    out += "\x1b[";
    out += params;
    out += 'm';
    d_.look = want;
    d_.look_attr = attr;
    d_.look_known = true;
}

void ScreenWriter::move_to(int row, int col, std::string& out) {
    if (row == d_.at_row && col == d_.at_col) return;
    if (row == d_.at_row && d_.at_col > 0 && col > d_.at_col) {
        out += "\x1b[";
        if (col - d_.at_col > 1) append_number(out, col - d_.at_col);
        out += 'C';
    } else {
        out += "\x1b[";
        append_number(out, row);
        out += ';';
        append_number(out, col);
        out += 'H';
    }
    d_.at_row = row;
    d_.at_col = col;
}

void ScreenWriter::put_glyph(std::uint8_t ch, std::string& out) {
    if (style_.utf8) {
        cp437::append_utf8(out, ch);
        return;
    }
    const char line = style_.enter_line_drawing.empty() ? 0 : cp437::dec_graphics_stand_in(ch);
    if (line != 0) {
        if (!d_.line_drawing_on) out += style_.enter_line_drawing;
        d_.line_drawing_on = true;
        out += line;
        return;
    }
    if (d_.line_drawing_on) out += style_.leave_line_drawing;
    d_.line_drawing_on = false;
    out += cp437::ascii_stand_in(ch);
}

bool ScreenWriter::writes_as_is(const Cell& cell) const {
    if (!d_.look_known || d_.look_attr != cell.attr) return false;
    if (style_.utf8 || style_.enter_line_drawing.empty()) return true;
    return (cp437::dec_graphics_stand_in(cell.ch) != 0) == d_.line_drawing_on;
}

bool ScreenWriter::can_scroll() const {
    const bool moves_in_region = style_.scroll_by_count || style_.insert_delete_lines ||
                                 (!style_.index_line.empty() && !style_.reverse_index_line.empty());
    return (style_.scroll_region && moves_in_region) || style_.insert_delete_lines;
}

std::string ScreenWriter::scroll_bytes(RowScroll scroll) const {
    std::string out;
    const int n = std::abs(scroll.lines);
    if (n == 0 || scroll.top < 1 || scroll.bottom > rows_ || scroll.bottom - scroll.top < n)
        return out;
    const bool up = scroll.lines > 0;
    // CSI, the count where it is not the default 1, and the final byte.
    auto csi = [](std::string& s, int count, char final) {
        s += "\x1b[";
        if (count != 1) append_number(s, count);
        s += final;
    };
    auto row_home = [&csi](std::string& s, int row) { csi(s, row, 'H'); };
    const bool whole_screen = scroll.top == 1 && scroll.bottom == rows_;
    if (style_.scroll_region) {
        std::vector<std::string> ways;
        if (style_.scroll_by_count) {
            csi(ways.emplace_back(), n, up ? 'S' : 'T');
        }
        if (!style_.index_line.empty() && !style_.reverse_index_line.empty()) {
            std::string& s = ways.emplace_back();
            row_home(s, up ? scroll.bottom : scroll.top);
            for (int i = 0; i < n; ++i)
                s += up ? style_.index_line : style_.reverse_index_line;
        }
        if (style_.insert_delete_lines) {
            std::string& s = ways.emplace_back();
            row_home(s, scroll.top);
            csi(s, n, up ? 'M' : 'L');
        }
        if (!ways.empty()) {
            const auto shortest = std::ranges::min_element(
                ways,
                [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
            if (!whole_screen) {
                out += "\x1b[";
                append_number(out, scroll.top);
                out += ';';
                append_number(out, scroll.bottom);
                out += 'r';
            }
            out += *shortest;
            if (!whole_screen) out += "\x1b[r";
            return out;
        }
    }
    if (!style_.insert_delete_lines) return out;
    // Without a region: lines deleted at one end of the block pull up everything below,
    // and as many inserted at the other end push it back down.
    // Where the block ends at the bottom of the screen, one of the two does it.
    if (scroll.bottom == rows_) {
        row_home(out, scroll.top);
        csi(out, n, up ? 'M' : 'L');
        return out;
    }
    row_home(out, up ? scroll.top : scroll.bottom - n + 1);
    csi(out, n, 'M');
    row_home(out, up ? scroll.bottom - n + 1 : scroll.top);
    csi(out, n, 'L');
    return out;
}

void ScreenWriter::write_frame(std::span<const Cell> frame, CursorState cursor, std::string& out) {
    const std::size_t size = d_.shown.cells.size();
    if (frame.size() < size) return;
    frame = frame.first(size);
    std::vector<RowScroll> scrolls;
    if (d_.shown_known && can_scroll()) {
        scrolls = find_row_scrolls(d_.shown, frame, [this](const RowScroll& s) {
            const std::string bytes = scroll_bytes(s);
            // A scroll that this display cannot do is never worth it.
            return bytes.empty() ? cols_ * rows_ * 8 : static_cast<int>(bytes.size());
        });
    }
    if (scrolls.empty()) {
        draw(frame, cursor, {}, out);
        return;
    }
    // The estimate chose the scrolls; the exact bytes decide whether they are sent. Every
    // differing cell costs a byte at least: fewer bytes than that are surely fewer.
    const std::size_t least_without = differing_cells(d_.shown, frame);
    const Display before = d_;
    std::string scrolled;
    draw(frame, cursor, scrolls, scrolled);
    if (scrolled.size() < least_without) {
        out += scrolled;
        return;
    }
    Display after_scrolls = std::move(d_);
    d_ = before;
    std::string plain;
    draw(frame, cursor, {}, plain);
    if (scrolled.size() < plain.size()) {
        d_ = std::move(after_scrolls);
        out += scrolled;
    } else {
        out += plain;
    }
}

void ScreenWriter::draw(std::span<const Cell> frame, CursorState cursor,
                        std::span<const RowScroll> scrolls, std::string& out) {
    bool drawing = false;
    auto start_drawing = [&] {
        if (drawing) return;
        drawing = true;
        // The cursor is hidden while cells are drawn, so it does not run across the screen.
        if (d_.cursor_known && d_.cursor_shown) {
            out += style_.hide_cursor;
            d_.cursor_shown = false;
        }
    };
    if (!d_.shown_known) {
        start_drawing();
        out += "\x1b[0m\x1b[H\x1b[2J";
        d_.look_known = false;
        d_.at_row = d_.at_col = 1;
    }
    for (const RowScroll& scroll : scrolls) {
        start_drawing();
        out += scroll_bytes(scroll);
        apply_row_scroll(d_.shown, scroll);
        // Setting the region moves the cursor, and so do the scrolls.
        d_.at_row = d_.at_col = 0;
    }
    std::vector<Cell>& shown = d_.shown.cells;
    for (int row = 1; row <= rows_; ++row) {
        const std::size_t base =
            static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_);
        const bool row_known = d_.shown_known && !d_.shown.stale[static_cast<std::size_t>(row - 1)];
        if (row_known &&
            same_cells(frame.subspan(base, static_cast<std::size_t>(cols_)),
                       std::span<const Cell>(shown).subspan(base, static_cast<std::size_t>(cols_))))
            continue;
        int col = 1;
        while (col <= cols_) {
            const std::size_t i = base + static_cast<std::size_t>(col - 1);
            if (row_known && frame[i] == shown[i]) {
                ++col;
                continue;
            }
            start_drawing();
            // A short gap of unchanged cells on the same row costs less sent again.
            if (d_.at_row == row && d_.at_col > 0 && d_.at_col < col &&
                col - d_.at_col <= LONGEST_REWRITTEN_GAP) {
                bool cheap = true;
                for (int g = d_.at_col; g < col && cheap; ++g)
                    cheap = writes_as_is(frame[base + static_cast<std::size_t>(g - 1)]);
                if (cheap) {
                    for (int g = d_.at_col; g < col; ++g)
                        put_glyph(frame[base + static_cast<std::size_t>(g - 1)].ch, out);
                    d_.at_col = col;
                }
            }
            move_to(row, col, out);
            set_look(frame[i].attr, out);
            put_glyph(frame[i].ch, out);
            shown[i] = frame[i];
            // After the last column the terminal's cursor position is uncertain.
            d_.at_col = col < cols_ ? col + 1 : 0;
            if (d_.at_col == 0) d_.at_row = 0;
            ++col;
        }
        d_.shown.stale[static_cast<std::size_t>(row - 1)] = 0;
    }
    if (d_.line_drawing_on) {
        out += style_.leave_line_drawing;
        d_.line_drawing_on = false;
    }
    d_.shown_known = true;
    write_cursor(cursor, out);
}

void ScreenWriter::write_cursor(CursorState cursor, std::string& out) {
    cursor.row = std::clamp(cursor.row, 1, std::max(rows_, 1));
    cursor.col = std::clamp(cursor.col, 1, std::max(cols_, 1));
    if (cursor.shape == CursorShape::hidden) {
        if (!d_.cursor_known || d_.cursor_shown) out += style_.hide_cursor;
        d_.cursor_shown = false;
    } else {
        move_to(cursor.row, cursor.col, out);
        if (d_.shape_sent != cursor.shape) {
            out +=
                cursor.shape == CursorShape::block ? style_.cursor_block : style_.cursor_underline;
            d_.shape_sent = cursor.shape;
        }
        if (!d_.cursor_known || !d_.cursor_shown) out += style_.show_cursor;
        d_.cursor_shown = true;
    }
    d_.cursor_known = true;
}

}  // namespace platform
