// The main screen as the clerk sees it after start-up: the header with the form date and the
// counts, the menu bar, the location, the column heading, both panes with their scroll bars,
// the separator with the selected completion time, the colours by role and the pane rows on
// 25-, 43- and 50-row displays.

#include <gtest/gtest.h>

#include <string>

#include "app/app_session.h"
#include "app/main_screen.h"
#include "tui/events.h"

namespace app {
namespace {

using testing_support::session_options;

// The fields follow the columns of the pane: location, employee, vehicle, SC, spare, work order
// and its date, shop date and time, days, reason. A twelfth field, used for completed lines, holds
// the completion time. Days are right-aligned in three characters.
const LineFields BRAKES{"NORTH", "SMITH", "1234567", "SM",  "7654321", "0042",
                        "03/01", "03/08", "0850",    "  3", "BRAKES"};
const LineFields OIL_LEAK{"EAST", "", "200", "P", "", "", "", "03/10", "1350", "  1", "OIL LEAK"};
const LineFields TOWED{"WEST", "", "3300", "RC", "", "", "", "03/09", "0700", "  2", "TOW", "1125"};

std::string spaces(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// A session with two vehicles in the shop and one completed, counts current for 03/10/96.
struct DayInProgress : ::testing::Test {
    // The files are put in place before start(), which the tests call themselves, because the
    // screen is drawn from what the session loads at start-up.
    DayInProgress() {
        session.put_configuration("KV GRG 12");
        session.put_data_file("DSLG.DAT", in_shop_file({BRAKES, OIL_LEAK}));
        session.put_data_file("DSLGDV.DAT", completed_file({TOWED}));
    }
    DslgSession session;
};

TEST_F(DayInProgress, HeaderHeadingAndPanesAsLiteralRows) {
    // No value means the program is still running and has used up its scripted input; an exit code
    // would be returned here instead, as with the display that is too small.
    ASSERT_EQ(session.start(), std::nullopt);  // waiting on the main screen

    // The completed line is among the 3 listed but not among the 2 in the shop, although its own
    // day count is 2. The pieces add up to 80 columns: 9 + 17 + 28 + 4 + 19 + 2 + 1, which puts
    // the counts at column 59.
    EXPECT_EQ(session.row(2), " 03/10/96" + spaces(17) + "Last Saved 03/09/96 17:30:00" +
                                  spaces(4) + "3 Listed, 2 in Shop" + spaces(2) + " ");
    EXPECT_EQ(session.row(3),
              spaces(18) + " File    Edit    Search    Order    Config " + spaces(19));
    EXPECT_EQ(session.row(4), spaces(35) + "KV GRG 12" + spaces(36));
    EXPECT_EQ(
        session.row(5),
        " Location│ Empl│ Veh # │SC│ SPARE │WO #, Date│  In Shop │Days│    Reason" + spaces(8));
    // The line fills columns 1 to 79 and the scroll bar has column 80. The days stand in columns
    // 58 to 60 and the reason starts at 62.
    EXPECT_EQ(
        session.row(6),
        "NORTH     SMITH 1234567 SM 7654321 0042 03/01 03/08 0850   3 BRAKES" + spaces(12) + "↑");
    // This ↓ is a mark inside the scroll bar, not its end arrow, which is on row 19. With an empty
    // pane the same cell is blank.
    EXPECT_EQ(session.row(7),
              "EAST            200     P                     03/10 1350   1 "
              "OIL LEAK" +
                  spaces(10) + "↓");
    EXPECT_EQ(session.row(8), spaces(79) + " ");
    EXPECT_EQ(session.row(19), spaces(79) + "↓");
    // The count text is centred: 26 characters leave 27 blanks before it. The vehicle and
    // completion time of the selected lower line always start at column 64.
    EXPECT_EQ(session.row(20),
              spaces(27) + "1 Vehicle completed Today:" + spaces(10) + "3300 at 1125" + spaces(5));
    EXPECT_EQ(session.row(21), "WEST            3300    RC                    03/09 0700   2 TOW" +
                                   spaces(15) + "↑");
    EXPECT_EQ(session.text(1, 30, 21), " ****  KV DSLG  **** ");
}

TEST_F(DayInProgress, ColoursByRole) {
    ASSERT_EQ(session.start(), std::nullopt);
    struct Case {
        int row, col;
        std::uint8_t attr;
        const char* role;
    };
    // The high digit of each attribute is the background and the low digit the foreground. Both
    // cursor lines are on red (4), so the foreground alone tells the active pane (15) from the
    // inactive one (7), whatever colour the pane's other lines have.
    for (const Case& c : {
             Case{.row = 2, .col = 5, .attr = 0x4E, .role = "header panel: yellow on red"},
             Case{.row = 5, .col = 3, .attr = 0x30, .role = "column heading: black on cyan"},
             Case{.row = 6,
             .col = 3,
             .attr = 0x4F,
             .role = "cursor line of the active upper pane: bright white on red"},
             Case{.row = 7, .col = 3, .attr = 0x17, .role = "in-shop line: grey on blue"},
             Case{.row = 10, .col = 3, .attr = 0x17, .role = "empty rows of the upper pane"},
             Case{.row = 20, .col = 30, .attr = 0x3E, .role = "separator: yellow on cyan"},
             Case{.row = 20,
             .col = 64,
             .attr = 0x3F,
             .role = "selected completion time: bright white on cyan"},
             Case{.row = 21,
             .col = 3,
             .attr = 0x47,
             .role = "cursor line of the inactive lower pane: grey on red"},
             Case{.row = 22,
             .col = 3,
             .attr = 0x1C,
             .role = "empty rows of the lower pane: light red on blue"},
             Case{.row = 6, .col = 80, .attr = 0x70, .role = "scroll bar: black on white"},
             Case{
                 .row = 1, .col = 1, .attr = 0x34, .role = "frame of the header: the band colours"},
         }) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(session.attr(c.row, c.col), c.attr);
    }
}

TEST(MainScreen, MonochromeColoursByRole) {
    platform::HeadlessTerminal::Options options = session_options();
    // The display type has to be set before the session is built, since the options are handed to
    // its constructor.
    options.monochrome = true;
    DslgSession session(options);
    session.put_data_file("DSLG.DAT", in_shop_file({BRAKES, OIL_LEAK}));
    session.put_data_file("DSLGDV.DAT", completed_file({TOWED}));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.attr(2, 5), 0x0F);    // header: bright white on black
    EXPECT_EQ(session.attr(6, 3), 0x70);    // active cursor line: inverse
    EXPECT_EQ(session.attr(7, 3), 0x07);    // in-shop line
    EXPECT_EQ(session.attr(20, 30), 0x79);  // separator: status colour on white
    // The inactive cursor line is list_fg on cursor_bg, both 7 in the monochrome scheme.
    EXPECT_EQ(session.attr(21, 3), 0x77);
}

TEST(MainScreen, TheSeparatorFollowsTheSelectedCompletedLine) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({BRAKES}));
    // Three completed lines, told apart by vehicle number: a normal time, TOWED in the middle, and
    // one with a blank time.
    session.put_data_file(
        "DSLGDV.DAT",
        completed_file({LineFields{"", "", "1234567", "", "", "", "", "", "", "", "", "0930"},
                        TOWED, LineFields{"", "", "77", "", "", "", "", "", "", "", "", " "}}));
    // Tab moves the focus from the upper to the lower pane, then Down goes from its first line to
    // TOWED. Without the Tab, Down would act on the upper pane and the separator would stay at
    // 1234567.
    session.term.keys({tui::KEY_TAB, tui::KEY_DOWN});
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(20, 64, 17), "3300 at 1125     ");
    session.term.key(tui::KEY_DOWN);
    // The session goes on from the screen it stopped on, so each added key moves on from the line
    // selected before.
    EXPECT_FALSE(session.resume());
    // A completion time left blank is a single space, right-aligned.
    EXPECT_EQ(session.text(20, 64, 17), "77 at            ");
    session.term.key(tui::KEY_HOME);
    EXPECT_FALSE(session.resume());
    EXPECT_EQ(session.text(20, 64, 17), "1234567 at 0930  ");
}

TEST(MainScreen, EmptyUpperPaneGivesTheFocusToTheCompletedLines) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", "");
    // Two completed lines also bring in the plural. It is one character longer than the singular,
    // so the centred text starts at column 27 and not 28.
    session.put_data_file("DSLGDV.DAT", completed_file({TOWED, TOWED}));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.attr(21, 3), 0x4F);  // the lower pane's cursor line is the active one
    EXPECT_EQ(session.row(6), spaces(79) + "↑");
    // The text starts just after the listed count in column 59. The count in the shop is 0 even
    // though both completed lines have a positive day count.
    EXPECT_EQ(session.text(2, 60, 18), " Listed, 0 in Shop");
    EXPECT_EQ(session.text(20, 27, 27), "2 Vehicles completed Today:");
}

TEST(MainScreen, NoLinesAtAll) {
    DslgSession session;
    // No completed file is put in place at all, and the session must still start and treat the
    // lower pane as empty.
    session.put_data_file("DSLG.DAT", "");
    ASSERT_EQ(session.start(), std::nullopt);
    // Zero takes the plural form, and with no line selected the right part of the separator stays
    // blank.
    EXPECT_EQ(session.row(20), spaces(26) + "0 Vehicles completed Today:" + spaces(27));
    EXPECT_EQ(session.text(2, 59, 19), "0 Listed, 0 in Shop");
    // Both scroll bars show only their arrows.
    for (int row : {7, 18, 22, 24})
        EXPECT_EQ(session.text(row, 80, 1), " ") << row;
    EXPECT_EQ(session.text(21, 80, 1), "↑");
    EXPECT_EQ(session.text(25, 80, 1), "↓");
}

TEST(MainScreen, DayLabelAndCountsInTheHeader) {
    // Only lines with a positive day count are "in Shop"; "Listed" counts every line.
    DslgSession session;
    // The second line has an empty day count, so it raises the listed count to 2 but not the count
    // in the shop.
    session.put_data_file(
        "DSLG.DAT",
        in_shop_file({BRAKES, LineFields{"X", "", "9", "", "", "", "", "", "", "", ""}}));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(2, 59, 19), "2 Listed, 1 in Shop");
    // The offset is set directly and the screen drawn again without any key, which tests just the
    // label: two days after 03/10/96 is 03/12/96.
    session.program.shop_log.day_offset = 2;
    draw_main_screen(session.program);
    EXPECT_EQ(session.text(2, 2, 20), "03/12/96 (Today+2)  ");
}

// Rows 6 to c, the separator on c + 1, c + 2 to the last row; the colours from the scheme.
TEST(PaneLayout, FollowsTheScreenHeightAndTheScheme) {
    struct Case {
        int rows;
        int upper_bottom;
        int separator;
        int lower_top;
    };
    // Up to 29 rows the lower pane has 5 rows, from 30 on it has 11, and the upper pane gets what
    // is left. The step makes the upper pane shrink from 18 rows (6-23) on a 29-row display to 13
    // (6-18) on a 30-row one.
    const Case cases[] = {{.rows = 25, .upper_bottom = 19, .separator = 20, .lower_top = 21},
                          {.rows = 29, .upper_bottom = 23, .separator = 24, .lower_top = 25},
                          {.rows = 30, .upper_bottom = 18, .separator = 19, .lower_top = 20},
                          {.rows = 43, .upper_bottom = 31, .separator = 32, .lower_top = 33},
                          {.rows = 50, .upper_bottom = 38, .separator = 39, .lower_top = 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const PaneLayout layout = pane_layout(c.rows, tui::COLOUR_SCHEME);
        // The numbers are top, left, bottom, right, then foreground and background of the lines
        // and of the cursor line. The right edge is 79 because column 80 belongs to the scroll
        // bar. The casts are needed as braces do not allow narrowing from int.
        EXPECT_EQ(layout.upper,
                  (PaneGeometry{6, 1, static_cast<std::int16_t>(c.upper_bottom), 79, 7, 1, 15, 4}));
        EXPECT_EQ(layout.separator_row, c.separator);
        EXPECT_EQ(layout.lower, (PaneGeometry{static_cast<std::int16_t>(c.lower_top), 1,
                                              static_cast<std::int16_t>(c.rows), 79, 12, 1, 7, 4}));
    }
    // In monochrome the upper cursor line is 0 on 7, inverse, and the lower one 7 on 7, which
    // gives the 0x77 seen on the screen.
    const PaneLayout mono = pane_layout(25, tui::MONOCHROME_SCHEME);
    EXPECT_EQ(mono.upper, (PaneGeometry{6, 1, 19, 79, 7, 0, 0, 7}));
    EXPECT_EQ(mono.lower, (PaneGeometry{21, 1, 25, 79, 7, 0, 7, 7}));
}

TEST(MainScreen, PaneRowsOnTallerDisplays) {
    struct Case {
        int rows, separator;
    };
    // The heights and separator rows repeat those of the layout test above, this time through a
    // real start, so a change to the split has to be made in both tables.
    for (const Case& c : {Case{25, 20}, Case{29, 24}, Case{30, 19}, Case{43, 32}, Case{50, 39}}) {
        SCOPED_TRACE(c.rows);
        DslgSession session(session_options(c.rows));
        session.put_data_file("DSLG.DAT", in_shop_file({BRAKES}));
        session.put_data_file("DSLGDV.DAT", completed_file({TOWED}));
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_EQ(session.program.main_screen.separator_row, c.separator);
        EXPECT_EQ(session.text(c.separator, 28, 26), "1 Vehicle completed Today:");
        EXPECT_EQ(session.text(c.separator - 1, 80, 1), "↓");  // upper pane's end
        EXPECT_EQ(session.text(c.separator + 1, 1, 4), "WEST");
        EXPECT_EQ(session.text(c.separator + 1, 80, 1), "↑");
        EXPECT_EQ(session.text(c.rows, 80, 1), "↓");
    }
}

// Standard output holds just the program's own line; the size goes to standard error.
TEST(MainScreen, DisplayTooSmallEndsWithThreeAndSaysWhatIsNeeded) {
    platform::HeadlessTerminal::Options options = session_options();
    // One row below the minimum of 24, so this is the tallest display that is refused.
    options.rows = 23;
    DslgSession session(options);
    session.put_data_file("DSLG.DAT", in_shop_file({BRAKES}));
    EXPECT_EQ(session.start(), 3);
    EXPECT_EQ(session.console.output(), "Video mode not supported\n");
    EXPECT_EQ(session.console.errors(), "Screen size 80x23; at least 80x24 is needed.\n");
    // The refused start must leave the data file exactly as it was put there.
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({BRAKES}));
}

TEST(PaneLineFormat, DaysColumnAndCutFields) {
    struct Case {
        const char* days;
        const char* reason;
        std::string expected_tail;  // columns 58 to 77
    };
    // A count that is empty, zero or negative prints as three blanks, so the reason keeps its
    // column. Asterisks are printed as they stand. The reason is cut at 16 characters: the
    // seventeenth, the final 7, is dropped.
    for (const Case& c : {
             Case{.days = "", .reason = "R", .expected_tail = "    R               "},
             Case{.days = "  0", .reason = "R", .expected_tail = "    R               "},
             Case{.days = " -4", .reason = "R", .expected_tail = "    R               "},
             Case{.days = "  1", .reason = "R", .expected_tail = "  1 R               "},
             Case{.days = "999", .reason = "R", .expected_tail = "999 R               "},
             Case{.days = "***", .reason = "R", .expected_tail = "*** R               "},
             Case{.days = " 12",
             .reason = "SIXTEEN CHARS 16",
             .expected_tail = " 12 SIXTEEN CHARS 16"},
             Case{.days = " 12",
             .reason = "SEVENTEEN CHARS17",
             .expected_tail = " 12 SEVENTEEN CHARS1"},
         }) {
        SCOPED_TRACE(::testing::Message() << c.days << " " << c.reason);
        DslgSession session;
        session.put_data_file("DSLG.DAT", "");
        // The session is not started; the line is placed straight into the log, so that just the
        // formatting is tested. The count is kept apart from the slots and has to be set along
        // with them.
        session.program.shop_log.in_shop_lines.lines[0] =
            std::make_unique<shoplog::VehicleLine>(testing_support::make_line(
                LineFields{"", "", "", "", "", "", "", "", "", c.days, c.reason}));
        session.program.shop_log.in_shop_lines.count = 1;
        const std::string text = format_in_shop_line(session.program, 0);
        // The check must stop the test on failure, because substr(57) throws when the text is
        // shorter than that. The length is 57 columns before the days plus 3 for days, 1 blank and
        // 16 for the reason.
        ASSERT_EQ(text.size(), 77u);
        EXPECT_EQ(text.substr(57), c.expected_tail);
    }
}

}  // namespace
}  // namespace app
