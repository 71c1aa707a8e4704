// The frame writer's bytes applied to a terminal rebuilt with libvterm: after every frame,
// every cell of the terminal (character, colours, blink) and the cursor are the frame's.
// Random frame sequences where blocks of rows scroll as list panes do, with the rows
// scrolled in blank in other colours, on displays with each way of scrolling.

#include <vterm.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_diff.h"
#include "scroll_styles.h"
#include "support/shown_colours.h"

namespace platform {
namespace {

using testing::scroll_style;

// A terminal of rows x cols that the bytes are written to, as a terminal emulator shows them.
class VtermDisplay {
  public:
    VtermDisplay(int rows, int cols) : vt_(vterm_new(rows, cols)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
                static_cast<VtermDisplay*>(user)->cursor_visible_ = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        write("\x1b[?7l");  // autowrap off, as the terminal backend sets it
    }
    ~VtermDisplay() { vterm_free(vt_); }
    VtermDisplay(const VtermDisplay&) = delete;
    VtermDisplay& operator=(const VtermDisplay&) = delete;

    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // The first difference between the display and the frame, or "" when there is none.
    std::string difference(const std::vector<Cell>& frame, int rows, int cols, CursorState cursor,
                           ColourDepth depth = ColourDepth::sixteen) const {
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                const Cell want = frame[static_cast<std::size_t>((row - 1) * cols + col - 1)];
                VTermScreenCell got{};
                vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &got);
                const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
                const bool blink = (want.attr & 0x80) != 0;
                if (glyph != cp437::to_unicode(want.ch) ||
                    !colour_is(got.fg, depth, want.attr & 0x0F) ||
                    !colour_is(got.bg, depth, (want.attr >> 4) & 0x07) ||
                    (got.attrs.blink != 0) != blink)
                    return "cell " + std::to_string(row) + "," + std::to_string(col);
            }
        }
        if (cursor.shape != CursorShape::hidden) {
            VTermPos pos{};
            vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
            if (!cursor_visible_ || pos.row + 1 != cursor.row || pos.col + 1 != cursor.col)
                return "cursor";
        } else if (cursor_visible_) {
            return "cursor shown";
        }
        return "";
    }

  private:
    static bool colour_is(const VTermColor& colour, ColourDepth depth, int pc) {
        const int index = VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
        const int rgb = VTERM_COLOR_IS_RGB(&colour)
                            ? colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue
                            : -1;
        return testing_support::shows_pc_colour(index, rgb, depth, pc);
    }

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    bool cursor_visible_ = true;
};

// Frames like the program's: list panes of distinct lines in their colours, a scroll bar,
// a highlighted cursor line; each step moves a pane's lines by a few rows (sometimes two
// panes at once), changes a few cells, and fills the rows that come in with new lines or
// blanks of another colour.
class FrameMaker {
  public:
    FrameMaker(int rows, int cols, unsigned seed) : rows_(rows), cols_(cols), random_(seed) {
        frame_.resize(static_cast<std::size_t>(rows * cols));
        for (int row = 1; row <= rows_; ++row)
            fill_row(row);
    }
    const std::vector<Cell>& frame() const { return frame_; }

    void step() {
        const int panes = pick(1, 3) == 3 ? 2 : 1;
        for (int p = 0; p < panes; ++p) {
            const int top = pick(1, rows_ - 1);
            const int bottom = pick(top + 1, rows_);
            const int most = std::min(3, bottom - top);
            const int lines = pick(1, most) * (pick(0, 1) ? 1 : -1);
            move_block(top, bottom, lines);
        }
        for (int changes = pick(0, 6); changes > 0; --changes) {
            Cell& c = at(pick(1, rows_), pick(1, cols_));
            c = Cell{glyph(), colour()};
        }
        // The highlight moves within a block: one row changes its colour.
        const int row = pick(1, rows_);
        const std::uint8_t attr = colour();
        for (int col = 1; col < cols_; ++col)
            at(row, col).attr = attr;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    Cell& at(int row, int col) {
        return frame_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)];
    }
    std::uint8_t colour() {
        static constexpr std::array<std::uint8_t, 8> colours = {0x07, 0x1F, 0x1E, 0x70,
                                                                0x4F, 0x30, 0x9E, 0x02};
        return colours[static_cast<std::size_t>(pick(0, colours.size() - 1))];
    }
    std::uint8_t glyph() {
        static constexpr std::array<std::uint8_t, 16> glyphs = {
            'A', 'Z', 'm', '0', '7', ' ', '/', ':', 0xC4, 0xB3, 0xDA, 0xBF, 0xB0, 0xDB, 0x10, 0x1E};
        return glyphs[static_cast<std::size_t>(pick(0, glyphs.size() - 1))];
    }
    // A new line of text in one or two colours; a blank row in one colour at times.
    void fill_row(int row) {
        const std::uint8_t attr = colour();
        if (pick(0, 4) == 0) {
            for (int col = 1; col <= cols_; ++col)
                at(row, col) = Cell{' ', attr};
            return;
        }
        const std::uint8_t second = colour();
        const int split = pick(1, cols_);
        for (int col = 1; col <= cols_; ++col)
            at(row, col) = Cell{glyph(), col < split ? attr : second};
        at(row, cols_) = Cell{0xB0, 0x70};  // the scroll-bar track
    }
    void move_block(int top, int bottom, int lines) {
        std::vector<Cell> copy = frame_;
        auto row_of = [&](std::vector<Cell>& cells, int row) {
            return cells.begin() + (row - 1) * cols_;
        };
        for (int row = top; row <= bottom; ++row) {
            const int from = row + lines;
            if (from < top || from > bottom)
                fill_row(row);
            else
                std::copy(row_of(copy, from), row_of(copy, from) + cols_, row_of(frame_, row));
        }
    }

    int rows_;
    int cols_;
    std::mt19937 random_;
    std::vector<Cell> frame_;
};

TEST(ScreenWriterOnATerminal, EveryFrameShowsExactlyWhatWasDrawn) {
    struct Case {
        const char* name;
        DisplayStyle style;
    };
    const Case cases[] = {
        {"SU and SD in a region", scroll_style(true, true, false, false)},
        {"index and reverse index in a region", scroll_style(true, false, true, false)},
        {"delete and insert line in a region", scroll_style(true, false, false, true)},
        {"delete and insert line without a region", scroll_style(false, false, false, true)},
        {"every way, the cheapest taken", scroll_style(true, true, true, true)},
        {"no scrolling", scroll_style(false, false, false, false)},
    };
    const struct {
        int rows;
        int cols;
    } sizes[] = {{25, 80}, {50, 80}, {30, 100}};
    for (const Case& c : cases) {
        for (const auto& size : sizes) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size.rows) +
                             " rows, seed " + std::to_string(seed));
                VtermDisplay display(size.rows, size.cols);
                ScreenWriter writer(size.rows, size.cols, c.style);
                FrameMaker maker(size.rows, size.cols, seed);
                std::mt19937 cursor_random(seed);
                for (int frame = 0; frame < 40; ++frame) {
                    if (frame > 0) maker.step();
                    CursorState cursor{
                        1 + static_cast<int>(cursor_random() % size.rows),
                        1 + static_cast<int>(cursor_random() % size.cols),
                        cursor_random() % 3 ? CursorShape::block : CursorShape::hidden};
                    std::string out;
                    writer.write_frame(maker.frame(), cursor, out);
                    display.write(out);
                    const std::string wrong =
                        display.difference(maker.frame(), size.rows, size.cols, cursor);
                    ASSERT_EQ(wrong, "") << "frame " << frame;
                }
            }
        }
    }
}

// In direct colour and in the 256-colour palette every cell shows its PC colour exactly as
// meant, frame after frame: only the colours that change are sent, and no change is lost.
TEST(ScreenWriterOnATerminal, EveryFrameShowsThePcColoursAtEachDepth) {
    for (const ColourDepth depth : {ColourDepth::direct, ColourDepth::palette_256}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(colour_depth_name(depth)) + ", seed " + std::to_string(seed));
            DisplayStyle style = scroll_style(true, true, true, true);
            style.colours = depth;
            VtermDisplay display(25, 80);
            ScreenWriter writer(25, 80, style);
            FrameMaker maker(25, 80, seed);
            for (int frame = 0; frame < 40; ++frame) {
                if (frame > 0) maker.step();
                std::string out;
                writer.write_frame(maker.frame(), {}, out);
                display.write(out);
                ASSERT_EQ(display.difference(maker.frame(), 25, 80, {}, depth), "")
                    << "frame " << frame;
            }
        }
    }
}

// Scrolling pays: over the same frames, a display that can scroll is sent fewer bytes.
TEST(ScreenWriterOnATerminal, ScrollingSendsFewerBytes) {
    ScreenWriter scrolling_writer(25, 80, scroll_style(true, true, true, true));
    ScreenWriter plain_writer(25, 80, scroll_style(false, false, false, false));
    FrameMaker maker(25, 80, 7);
    std::size_t scrolled = 0;
    std::size_t plain = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame > 0) maker.step();
        std::string out;
        scrolling_writer.write_frame(maker.frame(), {}, out);
        if (frame > 0) scrolled += out.size();
        out.clear();
        plain_writer.write_frame(maker.frame(), {}, out);
        if (frame > 0) plain += out.size();
    }
    EXPECT_LT(scrolled * 10, plain * 8) << scrolled << " against " << plain;
}

}  // namespace
}  // namespace platform
