#include "platform/screen_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "scroll_styles.h"

namespace platform {
namespace {

using testing::scroll_style;

// A writer for an 80 x 25 display that has already sent one blank frame in grey on black.
struct WriterFixture {
    explicit WriterFixture(DisplayStyle style = {}) : writer(ROWS, COLS, std::move(style)) {
        frame.assign(ROWS * COLS, Cell{' ', 0x07});
        writer.write_frame(frame, {}, first);
    }
    Cell& at(int row, int col) { return frame[(row - 1) * COLS + (col - 1)]; }
    void put(int row, int col, std::string_view text, std::uint8_t attr) {
        for (char c : text)
            at(row, col++) = Cell{static_cast<std::uint8_t>(c), attr};
    }
    std::string next(CursorState cursor = {}) {
        std::string out;
        writer.write_frame(frame, cursor, out);
        return out;
    }
    static constexpr int ROWS = 25;
    static constexpr int COLS = 80;
    ScreenWriter writer;
    std::vector<Cell> frame;
    std::string first;
};

TEST(ScreenWriter, FirstFrameClearsAndSendsEveryCell) {
    WriterFixture f;
    EXPECT_EQ(f.first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(f.first.find("\x1b[0;37;40m"), std::string::npos);
    EXPECT_EQ(std::count(f.first.begin(), f.first.end(), ' '), 80 * 25);
    EXPECT_EQ(f.next(), "");  // nothing changed: nothing sent
}

TEST(ScreenWriter, OneChangedCellSendsAMoveAndThatCell) {
    WriterFixture f;
    f.at(10, 20) = Cell{'X', 0x07};
    EXPECT_EQ(f.next(), "\x1b[10;20HX");
    f.at(10, 21) = Cell{'Y', 0x07};  // right after it: no move at all
    EXPECT_EQ(f.next(), "Y");
    f.at(25, 80) = Cell{'Z', 0x07};
    EXPECT_EQ(f.next(), "\x1b[25;80HZ");
}

TEST(ScreenWriter, ColoursChangeOnlyWhereTheyChange) {
    WriterFixture f;
    f.put(5, 1, "AB", 0x1F);  // bright white on blue
    f.put(5, 3, "CD", 0x1E);  // yellow on blue: only the foreground changes
    f.put(6, 1, "E", 0x1E);   // same look again: no SGR
    f.put(7, 1, "F", 0x9E);   // blinking
    EXPECT_EQ(f.next(), "\x1b[5;1H\x1b[97;44mAB\x1b[93mCD\x1b[6;1HE\x1b[7;1H\x1b[5mF");
    f.put(7, 1, "G", 0x1E);
    EXPECT_EQ(f.next(), "\x1b[7;1H\x1b[25mG");
}

TEST(ScreenWriter, GapsBetweenChangesOnARow) {
    WriterFixture f;
    f.put(3, 1, "A", 0x07);
    f.put(3, 3, "C", 0x07);   // one unchanged cell between: sent again
    f.put(3, 20, "T", 0x07);  // a long gap: jumped over
    EXPECT_EQ(f.next(), "\x1b[3;1HA C\x1b[16CT");
    f.put(4, 1, "A", 0x1F);
    f.put(4, 3, "C", 0x07);  // the gap cell has another look than the current one: jumped
    EXPECT_EQ(f.next(), "\x1b[4;1H\x1b[97;44mA\x1b[C\x1b[37;40mC");
}

TEST(ScreenWriter, PositionAfterTheLastColumnIsNotTrusted) {
    WriterFixture f;
    f.put(2, 80, "A", 0x07);
    f.put(3, 1, "B", 0x07);
    EXPECT_EQ(f.next(), "\x1b[2;80HA\x1b[3;1HB");
}

TEST(ScreenWriter, GlyphsAsUtf8OrStandIns) {
    const std::string glyphs = {'\xDA', '\xC4', 'A', '\x01', '\xB0'};
    DisplayStyle utf8;
    DisplayStyle line_drawing;
    line_drawing.utf8 = false;
    line_drawing.enter_line_drawing = "\x1b(0";
    line_drawing.leave_line_drawing = "\x1b(B";
    DisplayStyle ascii;
    ascii.utf8 = false;
    const char face = cp437::ascii_stand_in(0x01);
    const struct {
        const char* name;
        DisplayStyle style;
        std::string expected;
    } cases[] = {
        {.name = "UTF-8",
         .style = utf8,
         .expected = "\x1b[1;1H\xE2\x94\x8C\xE2\x94\x80"
                     "A\xE2\x98\xBA\xE2\x96\x91"},
        {.name = "DEC line drawing",
         .style = line_drawing,
         .expected = std::string("\x1b[1;1H\x1b(0lq\x1b(BA") + face + "\x1b(0a\x1b(B"},
        {.name = "ASCII",
         .style = ascii,
         .expected = std::string("\x1b[1;1H+-A") + face + cp437::ascii_stand_in(0xB0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriterFixture f(c.style);
        f.put(1, 1, glyphs, 0x07);
        EXPECT_EQ(f.next(), c.expected);
    }
    EXPECT_GE(face, 0x20);
    EXPECT_LT(face, 0x7F);
}

TEST(ScreenWriter, ColoursOfEachDepth) {
    struct Case {
        const char* name;
        ColourDepth colours;
        std::uint8_t attr;
        std::string sgr;
    };
    const std::vector<Case> cases = {
        {.name = "direct: the PC's own white on grey",
         .colours = ColourDepth::direct,
         .attr = 0x7F,
         .sgr = "\x1b[38;2;255;255;255;48;2;170;170;170m"},
        {.name = "direct: brown, blinking on blue",
         .colours = ColourDepth::direct,
         .attr = 0x96,
         .sgr = "\x1b[5;38;2;170;85;0;48;2;0;0;170m"},
        {.name = "256: nearest cube and grey entries",
         .colours = ColourDepth::palette_256,
         .attr = 0x7F,
         .sgr = "\x1b[38;5;231;48;5;248m"},
        {.name = "256: dark grey on red",
         .colours = ColourDepth::palette_256,
         .attr = 0x48,
         .sgr = "\x1b[38;5;240;48;5;124m"},
        {.name = "sixteen: bright by 90-97",
         .colours = ColourDepth::sixteen,
         .attr = 0x7F,
         .sgr = "\x1b[97;47m"},
        {.name = "eight colours: bright as bold",
         .colours = ColourDepth::eight,
         .attr = 0x1E,
         .sgr = "\x1b[1;33;44m"},
        {.name = "monochrome: background 7 reversed",
         .colours = ColourDepth::monochrome,
         .attr = 0x70,
         .sgr = "\x1b[7;39;49m"},
        {.name = "monochrome: bright white bold",
         .colours = ColourDepth::monochrome,
         .attr = 0x0F,
         .sgr = "\x1b[1;39;49m"},
        {.name = "monochrome: colour 1 underlined",
         .colours = ColourDepth::monochrome,
         .attr = 0x01,
         .sgr = "\x1b[4;39;49m"},
        {.name = "monochrome: colour 9 bright underlined",
         .colours = ColourDepth::monochrome,
         .attr = 0x09,
         .sgr = "\x1b[1;4;39;49m"},
        {.name = "monochrome: grey on grey underlined",
         .colours = ColourDepth::monochrome,
         .attr = 0x77,
         .sgr = "\x1b[4;39;49m"},
        {.name = "monochrome: bright white on grey bold only",
         .colours = ColourDepth::monochrome,
         .attr = 0x7F,
         .sgr = "\x1b[1;39;49m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayStyle style;
        style.colours = c.colours;
        WriterFixture f(style);
        // Whatever the first frame left, a reset is the base for the expected look.
        f.writer.forget();
        f.put(1, 1, "X", c.attr);
        const std::string out = f.next();
        const std::string expected = std::string("\x1b[0;") + c.sgr.substr(2);
        EXPECT_NE(out.find(expected + "X"), std::string::npos) << out;
    }
}

// In direct colour and in the 256-colour palette only the colour that changes is sent, as
// in 16 colours.
TEST(ScreenWriter, OnlyTheChangedColourIsSentAtEachDepth) {
    struct Case {
        ColourDepth colours;
        std::string expected;
    };
    const Case cases[] = {
        {ColourDepth::direct,
         "\x1b[5;1H\x1b[38;2;255;255;255;48;2;170;0;0mAB\x1b[38;2;170;170;170mC"
         "\x1b[48;2;0;0;170mD\x1b[6;1HE\x1b[7;1H\x1b[5mF"},
        {ColourDepth::palette_256,
         "\x1b[5;1H\x1b[38;5;231;48;5;124mAB\x1b[38;5;248mC\x1b[48;5;19mD\x1b[6;1HE\x1b[7;1H"
         "\x1b[5mF"},
    };
    for (const Case& c : cases) {
        DisplayStyle style;
        style.colours = c.colours;
        WriterFixture f(style);
        f.put(5, 1, "AB", 0x4F);  // bright white on red, the active cursor line
        f.put(5, 3, "C", 0x47);   // grey on red: the foreground alone
        f.put(5, 4, "D", 0x17);   // grey on blue: the background alone
        f.put(6, 1, "E", 0x17);   // the same look again: no SGR
        f.put(7, 1, "F", 0x97);   // blinking
        EXPECT_EQ(f.next(), c.expected) << colour_depth_name(c.colours);
    }
}

TEST(ScreenWriter, CursorShapeAndPosition) {
    WriterFixture f;
    EXPECT_EQ(f.next({5, 6, CursorShape::underline}), "\x1b[5;6H\x1b[4 q\x1b[?25h");
    EXPECT_EQ(f.next({5, 6, CursorShape::underline}), "");
    EXPECT_EQ(f.next({5, 6, CursorShape::block}), "\x1b[2 q");
    EXPECT_EQ(f.next({5, 7, CursorShape::block}), "\x1b[C");
    // Drawing hides the cursor first and brings it back where it belongs.
    f.put(1, 1, "A", 0x07);
    EXPECT_EQ(f.next({5, 7, CursorShape::block}), "\x1b[?25l\x1b[1;1HA\x1b[5;7H\x1b[?25h");
    EXPECT_EQ(f.next({5, 7, CursorShape::hidden}), "\x1b[?25l");
}

TEST(ScreenWriter, ForgottenDisplayIsSentWhole) {
    WriterFixture f;
    f.put(1, 1, "A", 0x07);
    f.next();
    f.writer.forget();
    const std::string out = f.next();
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(out.find('A'), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 80 * 25 - 1);
}

// --- scrolling blocks of rows ---------------------------------------------------------------

// A pane of rows 5 to 18 in the fixture: "LINE n" on each row, a scroll-bar track ':' in
// the last column with its thumb '#' on one row.
struct PaneFixture : WriterFixture {
    static constexpr int TOP = 5;
    static constexpr int BOTTOM = 18;
    explicit PaneFixture(DisplayStyle style = {}, int thumb_row = TOP + 2)
        : WriterFixture(std::move(style)) {
        show_lines(1, thumb_row);
        next();
    }
    // Rows TOP..BOTTOM show lines first_line, first_line + 1, ...; the thumb stands on thumb_row.
    void show_lines(int first_line, int thumb_row) {
        for (int row = TOP; row <= BOTTOM; ++row) {
            put(row, 1, std::string(COLS, ' '), 0x07);
            put(row, 1, text_of(first_line + row - TOP), 0x07);
            put(row, COLS, row == thumb_row ? "#" : ":", 0x07);
        }
    }
    // Neighbouring lines differ in most of their cells, as the lines of a list do.
    static std::string text_of(int line) {
        return "LINE " + std::to_string(line) + " " +
               std::string(12, static_cast<char>('A' + line));
    }
    // The bytes of the row as sent whole.
    static std::string whole_row(int line, char bar) {
        std::string text = text_of(line);
        text.resize(COLS - 1, ' ');
        return text + bar;
    }
};

TEST(ScreenWriterScrolling, AMovedBlockIsScrolledAndOnlyTheNewRowSent) {
    struct Case {
        const char* name;
        DisplayStyle style;
        std::string up;    // the scroll by one line up of rows 5 to 18
        std::string down;  // and down
    };
    const Case cases[] = {
        {.name = "SU and SD",
         .style = scroll_style(true, true, true, true),
         .up = "\x1b[5;18r\x1b[S\x1b[r",
         .down = "\x1b[5;18r\x1b[T\x1b[r"},
        {.name = "index and reverse index",
         .style = scroll_style(true, false, true, false),
         .up = "\x1b[5;18r\x1b[18H\n\x1b[r",
         .down = "\x1b[5;18r\x1b[5H\x1bM\x1b[r"},
        {.name = "delete and insert line in a region",
         .style = scroll_style(true, false, false, true),
         .up = "\x1b[5;18r\x1b[5H\x1b[M\x1b[r",
         .down = "\x1b[5;18r\x1b[5H\x1b[L\x1b[r"},
        {.name = "delete and insert line without a region",
         .style = scroll_style(false, false, false, true),
         .up = "\x1b[5H\x1b[M\x1b[18H\x1b[L",
         .down = "\x1b[18H\x1b[M\x1b[5H\x1b[L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneFixture f(c.style, 0);  // no thumb: only whole rows move
        f.show_lines(2, 0);
        // The row scrolled in arrives blank in a colour of the terminal's choosing: sent whole.
        EXPECT_EQ(f.next(), c.up + "\x1b[18;1H" + PaneFixture::whole_row(15, ':'));
        f.show_lines(1, 0);
        EXPECT_EQ(f.next(), c.down + "\x1b[5;1H" + PaneFixture::whole_row(1, ':'));
    }
}

TEST(ScreenWriterScrolling, SeveralLinesAtOnceAndCellsThatDifferAfterTheMove) {
    PaneFixture f;
    // Three lines on; the thumb moves from row 7 to row 9, which leaves two cells of the
    // moved rows to send after the scroll.
    f.show_lines(4, 9);
    std::string expected = "\x1b[5;18r\x1b[3S\x1b[r";
    expected += "\x1b[9;80H#";
    expected += "\x1b[16;1H" + PaneFixture::whole_row(15, ':') + "\x1b[17;1H" +
                PaneFixture::whole_row(16, ':') + "\x1b[18;1H" + PaneFixture::whole_row(17, ':');
    EXPECT_EQ(f.next(), expected);
}

TEST(ScreenWriterScrolling, TwoPanesScrollTheirOwnWays) {
    PaneFixture f({}, 0);  // the upper pane, rows 5 to 18
    // The lower pane, rows 20 to 24: a line of one letter across the row on each.
    auto lower_line = [](int line) { return std::string(PaneFixture::COLS, 'a' + line); };
    for (int row = 20; row <= 24; ++row)
        f.put(row, 1, lower_line(row - 20), 0x1F);
    f.next();
    f.show_lines(2, 0);
    for (int row = 21; row <= 24; ++row)
        f.put(row, 1, lower_line(row - 21), 0x1F);
    f.put(20, 1, std::string(PaneFixture::COLS, ' '), 0x1F);
    f.put(20, 1, "NEW", 0x1F);
    // The block that saves more goes first; each row scrolled in is sent whole.
    EXPECT_EQ(f.next(), "\x1b[20;24r\x1b[T\x1b[r\x1b[5;18r\x1b[S\x1b[r\x1b[18;1H\x1b[37;40m" +
                            PaneFixture::whole_row(15, ':') + "\x1b[20;1H\x1b[97;44mNEW" +
                            std::string(PaneFixture::COLS - 3, ' '));
}

TEST(ScreenWriterScrolling, UsedOnlyWhereItSendsFewerBytes) {
    // The same step on a display that cannot scroll sends every moved row again, from the
    // first cell that differs on row 5.
    PaneFixture scrolling({}, 0);
    PaneFixture plain(scroll_style(false, false, false, false), 0);
    scrolling.show_lines(2, 0);
    plain.show_lines(2, 0);
    const std::string scrolled = scrolling.next();
    const std::string all_rows = plain.next();
    EXPECT_EQ(all_rows.rfind("\x1b[5;6H2 C", 0), 0u) << all_rows;
    EXPECT_LT(scrolled.size() * 2, all_rows.size());

    // Two short rows that move: sending them costs less than a scroll and a whole row.
    WriterFixture f;
    f.put(10, 1, "A", 0x07);
    f.put(11, 1, "B", 0x07);
    f.next();
    f.put(10, 1, "B", 0x07);
    f.put(11, 1, "C", 0x07);
    EXPECT_EQ(f.next(), "\x1b[10;1HB\x1b[11;1HC");
}

TEST(ScreenWriterScrolling, TheCursorIsHiddenWhileScrollingAndPlacedAfter) {
    PaneFixture f;
    f.next({3, 4, CursorShape::block});
    f.show_lines(2, 8);
    const std::string out = f.next({3, 4, CursorShape::block});
    EXPECT_EQ(out.rfind("\x1b[?25l\x1b[5;18r\x1b[S\x1b[r", 0), 0u) << out;
    const std::string tail = "\x1b[3;4H\x1b[?25h";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace
}  // namespace platform
