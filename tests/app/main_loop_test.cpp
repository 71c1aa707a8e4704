// The main loop as the clerk drives it: the pane keys and their tones, the focus switch by
// Tab, Shift+Tab and Shift alone, clicks on the lines and on both scroll bars with their
// different rules, the held arrow, double click and right+left click, the menu bar by Alt,
// Alt+letter and the mouse, a shortcut through an open pull-down, and Ctrl+C.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_texts.h"
#include "app/main_screen.h"
#include "app/menu_tables.h"
#include "support/dslg_session.h"
#include "tui/events.h"

namespace app {
namespace {

using platform::MOUSE_LEFT;
using platform::MOUSE_RIGHT;
using testing_support::DslgSession;
using testing_support::LineFields;

// Drives the whole program through a headless terminal: a test queues keys, Shift states and mouse
// events, then start() plays them until the program waits for more. What follows is read from the
// selection index of a pane, the characters and colours on the screen, and the tones that were
// sounded. The input must be queued before start(). Table tests build a new BusySession for each
// case, so no selection or focus carries over from the one before.
constexpr std::uint8_t ACTIVE_CURSOR = 0x4F;    // bright white on red
// Both panes keep their selection visible, so this colour is how the tests tell the pane without
// the focus.
constexpr std::uint8_t INACTIVE_CURSOR = 0x47;  // grey on red

// In-shop lines numbered 1..n in the vehicle column, all current for 03/10/96.
std::string numbered_in_shop_lines(int n) {
    // Files of one line each are joined end to end, which gives the same bytes as one file of n
    // lines. The numbers let a test read from the screen which line stands on a row.
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        const std::string number = std::to_string(i);
        bytes += testing_support::in_shop_file(
            {LineFields{"ST", "", number, "", "", "", "", "03/10", "0800", "  1", "R"}});
    }
    return bytes;
}

// The "C" keeps these numbers apart from the in-shop ones, and the extra last field holds the
// completion time.
std::string numbered_completed_lines(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        const std::string number = "C" + std::to_string(i);
        bytes += testing_support::completed_file(
            {LineFields{"ST", "", number, "", "", "", "", "03/10", "0800", "  1", "R", "1000"}});
    }
    return bytes;
}

// Thirty vehicles in the shop (a pane of 14 rows) and twelve completed (a pane of 5).
struct BusySession {
    // The files are written here, before any start(). With completed at 0, DSLGDV.DAT is not
    // created at all, which differs from an empty file.
    explicit BusySession(int in_shop = 30, int completed = 12) {
        session.put_data_file("DSLG.DAT", numbered_in_shop_lines(in_shop));
        if (completed > 0) session.put_data_file("DSLGDV.DAT", numbered_completed_lines(completed));
    }
    // Counts from 0 over the whole list and not over the visible rows, so the thirtieth vehicle
    // has index 29.
    int upper_index() const { return session.program.main_screen.in_shop_window.lw_index; }
    int lower_index() const { return session.program.main_screen.completed_window.lw_index; }
    bool lower_active() const { return session.program.main_screen.lower_active(); }
    platform::HeadlessTerminal& term() { return session.term; }

    DslgSession session;
};

// Gives a test one ready session with the default thirty and twelve lines. The table tests use the
// fixture for its name and work on sessions of their own.
struct BusyDay : ::testing::Test, BusySession {};

TEST_F(BusyDay, PaneKeysMoveTheSelectionAndSoundAtTheEnds) {
    struct Case {
        std::vector<std::uint16_t> keys;
        int index;
        std::vector<unsigned> tones;
    };
    const std::uint16_t x = platform::key_for_char('x');
    // A move that is blocked at either end sounds 200, and a key the screen does not know sounds
    // 440. The first Page Down goes from index 0 to 13, the bottom row of the fourteen visible
    // ones. After End, both Down and Page Down are blocked at 29, hence two tones.
    for (const Case& c : {
             Case{.keys = {tui::KEY_UP}, .index = 0, .tones = {200}},
             Case{.keys = {tui::KEY_PGUP}, .index = 0, .tones = {200}},
             Case{.keys = {tui::KEY_DOWN, tui::KEY_DOWN}, .index = 2, .tones = {}},
             Case{.keys = {tui::KEY_PGDN}, .index = 13, .tones = {}},
             Case{.keys = {tui::KEY_PGDN, tui::KEY_PGUP}, .index = 0, .tones = {}},
             Case{.keys = {tui::KEY_END}, .index = 29, .tones = {}},
             Case{.keys = {tui::KEY_END, tui::KEY_DOWN, tui::KEY_PGDN},
             .index = 29,
             .tones = {200, 200}},
             Case{.keys = {tui::KEY_END, tui::KEY_HOME}, .index = 0, .tones = {}},
             Case{.keys = {x}, .index = 0, .tones = {440}},
             // At the top level Ctrl+C is a key like any other the main screen does not know.
             Case{.keys = {tui::KEY_CTRL_C}, .index = 0, .tones = {440}},
         }) {
        SCOPED_TRACE(c.keys.size());
        BusySession day;
        for (std::uint16_t k : c.keys)
            day.term().key(k);
        ASSERT_EQ(day.session.start(), std::nullopt);
        EXPECT_EQ(day.upper_index(), c.index);
        EXPECT_EQ(day.session.tones(), c.tones);
        const tui::ListWindow& w = day.session.program.main_screen.in_shop_window;
        // The cursor row counts from 1 within the pane, so 1 is subtracted to reach the screen
        // row: cursor row 1 falls on lw_top itself.
        EXPECT_EQ(day.session.attr(w.lw_top + w.lw_cursor_row - 1, 5), ACTIVE_CURSOR);
    }
}

TEST_F(BusyDay, PageDownThenEndShowsTheLastFourteenLines) {
    term().keys({tui::KEY_PGDN, tui::KEY_END});
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(6, 17, 2), "17");
    EXPECT_EQ(session.text(19, 17, 2), "30");
    EXPECT_EQ(session.attr(19, 5), ACTIVE_CURSOR);
    EXPECT_EQ(session.text(18, 80, 1), "↑");  // the thumb at the end of the track
}

TEST_F(BusyDay, TabShiftTabAndShiftAloneSwitchPanes) {
    struct Case {
        const char* what;
        // A script instead of a key list, because pressing and releasing Shift or Alt are events
        // that have no key code.
        std::function<void(platform::HeadlessTerminal&)> script;
        bool lower;
    };
    for (const Case& c : {
             Case{.what = "Tab", .script = [](auto& t) { t.key(tui::KEY_TAB); }, .lower = true},
             Case{.what = "Tab twice",
             .script =
                      [](auto& t) {
                          t.keys({tui::KEY_TAB, tui::KEY_TAB});
                      },
             .lower = false},
             Case{.what = "Shift+Tab",
             .script = [](auto& t) { t.key(tui::KEY_SHIFT_TAB, platform::SHIFT_LEFT); },
             .lower = true},
             Case{.what = "left Shift pressed and released",
             .script =
                      [](auto& t) {
                          t.shift(platform::SHIFT_LEFT);
                          // State 0 means that all the modifiers are released. A press and release
                          // with no key between them makes one switch.
                          t.shift(0);
                      },
             .lower = true},
             Case{.what = "right Shift, then left Shift",
             .script =
                      [](auto& t) {
                          // Two full presses make two switches, so the focus is back in the upper
                          // pane.
                          t.shift(platform::SHIFT_RIGHT);
                          t.shift(0);
                          t.shift(platform::SHIFT_LEFT);
                          t.shift(0);
                      },
             .lower = false},
             Case{.what = "Shift held while Tab: twice",
             .script =
                      [](auto& t) {
                          // Shift+Tab switches once and the Shift press and release count once
                          // more, so the focus ends where it began. The earlier Shift+Tab case
                          // sends the key without separate Shift events and switches once.
                          t.shift(platform::SHIFT_LEFT);
                          t.key(tui::KEY_SHIFT_TAB, platform::SHIFT_LEFT);
                          t.shift(0);
                      },
             .lower = false},
             Case{.what = "Alt alone opens the menu bar, no switch",
             .script =
                      [](auto& t) {
                          t.shift(platform::SHIFT_ALT);
                          t.shift(0);
                      },
             .lower = false},
         }) {
        SCOPED_TRACE(c.what);
        BusySession day;
        c.script(day.term());
        ASSERT_EQ(day.session.start(), std::nullopt);
        EXPECT_EQ(day.lower_active(), c.lower);
        // The selection stays visible in both panes; only its colour tells the focus.
        EXPECT_EQ(day.session.attr(6, 5), c.lower ? INACTIVE_CURSOR : ACTIVE_CURSOR);
        // Rows 6 and 21 are the first rows of the two panes, where both selections start. Checking
        // both colours shows that one pane gained the focus and the other lost it.
        EXPECT_EQ(day.session.attr(21, 5), c.lower ? ACTIVE_CURSOR : INACTIVE_CURSOR);
    }
}

TEST(PaneSwitch, AnEmptyPaneNeverTakesTheFocus) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", numbered_in_shop_lines(2));
    session.term.keys({tui::KEY_TAB, tui::KEY_SHIFT_TAB});
    // Mouse calls take the column first and then the row, while text() and attr() take the row
    // first.
    session.term.click(10, 22);  // the empty lower pane
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.attr(6, 5), ACTIVE_CURSOR);
}

TEST_F(BusyDay, ClicksOnTheUpperScrollBar) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys_first;
        int row;
        int index;
    };
    // The bar covers rows 6 to 19 of column 80, with an arrow at each end. The row next to an
    // arrow jumps to the first or last line. Elsewhere on the track the thumb moves towards the
    // click and stops on reaching it, so row 12 gives index 13 from the top and row 9 gives index
    // 7 from the end.
    for (const Case& c : {
             Case{.what = "second row: first line",
            .keys_first = {tui::KEY_END},
            .row = 7,
            .index = 0},
             Case{
                 .what = "second-to-last row: last line", .keys_first = {}, .row = 18, .index = 29},
             // The thumb walks down one line at a time until it stands on row 12.
             Case{.what = "track below the thumb", .keys_first = {}, .row = 12, .index = 13},
             Case{.what = "track above the thumb",
             .keys_first = {tui::KEY_END},
             .row = 9,
             .index = 7},
             Case{.what = "up arrow, one step",
             .keys_first = {tui::KEY_DOWN, tui::KEY_DOWN},
             .row = 6,
             .index = 1},
             Case{.what = "down arrow, one step", .keys_first = {}, .row = 19, .index = 1},
         }) {
        SCOPED_TRACE(c.what);
        BusySession day;
        for (std::uint16_t k : c.keys_first)
            day.term().key(k);
        day.term().click(80, c.row);
        ASSERT_EQ(day.session.start(), std::nullopt);
        EXPECT_EQ(day.upper_index(), c.index);
        // Stopping at the clicked row is not a blocked move, so no tone may sound.
        EXPECT_EQ(day.session.tones(), std::vector<unsigned>{});
    }
}

TEST_F(BusyDay, ClicksOnTheLowerScrollBarPageAndTakeTheFocus) {
    struct Case {
        const char* what;
        std::vector<int> rows;  // clicks in column 80, in order
        int index;
    };
    // Here the row next to an arrow moves by a page, where the same row on the upper bar jumps to
    // the end. A first page down goes from index 0 to 4, the last of the five visible rows. With
    // rows 24, 24 and 22 the second page down and the page up cancel out, which leaves 4 again.
    for (const Case& c : {
             Case{.what = "second row: page up at the top", .rows = {22}, .index = 0},
             Case{.what = "second-to-last row: page down", .rows = {24}, .index = 4},
             Case{.what = "twice page down, once page up", .rows = {24, 24, 22}, .index = 4},
             Case{.what = "track below the thumb: page down", .rows = {23}, .index = 4},
             // After one page the thumb stands on row 23: a click on it does nothing.
             Case{.what = "on the thumb: nothing", .rows = {23, 23}, .index = 4},
             Case{.what = "down arrow", .rows = {25}, .index = 1},
         }) {
        SCOPED_TRACE(c.what);
        BusySession day;
        for (int row : c.rows)
            day.term().click(80, row);
        ASSERT_EQ(day.session.start(), std::nullopt);
        // The click both moves the lower selection and takes the focus, even when it is a page up
        // that cannot move. The upper selection has to stay on its first line.
        EXPECT_TRUE(day.lower_active());
        EXPECT_EQ(day.lower_index(), c.index);
        EXPECT_EQ(day.upper_index(), 0);
    }
}

TEST_F(BusyDay, AHeldArrowRepeatsUntilTheButtonIsReleased) {
    // One step at the press, the next after five ticks, then one a tick or two apart.
    term().mouse(80, 19, MOUSE_LEFT);
    // The press itself makes the first step. Six ticks pass the five-tick delay and make the
    // second, and the two waits of two ticks add one each, which gives index 4.
    term().advance(6);
    term().advance(2);
    term().advance(2);
    // No button is down in this event, so it is the release. The thirty ticks after it would add
    // many steps if the repeat went on.
    term().mouse(80, 19, 0);
    term().advance(30);  // released: no more steps
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(upper_index(), 4);
}

TEST_F(BusyDay, AClickOnALineMovesTheSelectionThere) {
    // Clicks further apart than a double click.
    for (int row : {9, 19, 8}) {
        term().click(30, row);
        // Ten ticks is more than the five allowed between the presses of a double click, so the
        // next click is a single one and no edit form opens.
        term().advance(10);
    }
    ASSERT_EQ(session.start(), std::nullopt);
    // The last click decides: the pane starts on row 6, so row 8 is index 8 - 6 = 2.
    EXPECT_EQ(upper_index(), 2);
    EXPECT_EQ(session.attr(8, 5), ACTIVE_CURSOR);
}

TEST(PaneClicks, BelowTheLastLineSelectsTheLastLine) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", numbered_in_shop_lines(3));
    // Row 15 would be index 9 in a full pane. With three lines the selection is held at the last
    // one, index 2.
    session.term.click(30, 15);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.program.main_screen.in_shop_window.lw_index, 2);
}

TEST_F(BusyDay, DoubleClickEditsTheClickedLine) {
    // A click is a press with its release, so the button event below is the second press. No time
    // passes between them.
    term().click(30, 8);
    term().mouse(30, 8, MOUSE_LEFT);  // the second press within five ticks
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(upper_index(), 2);
    // The title on row 1 tells which form is open, and the index above shows that it is the form
    // of the clicked line.
    EXPECT_NE(session.row(1).find(" Editing Existing Line "), std::string::npos);
}

TEST_F(BusyDay, RightAndLeftClickCompletesUpperAndRestoresLower) {
    struct Case {
        int row;
        const char* title;
    };
    // The same two buttons act by pane: row 7 is in the upper one and opens the delete form, row
    // 22 is in the lower one and opens the undo form.
    for (const Case& c : {Case{7, " Delete Line "}, Case{22, " Undo a Deletion "}}) {
        SCOPED_TRACE(c.row);
        BusySession day;
        // Both buttons go down in one event, so neither is first seen as a plain click.
        day.term().mouse(30, c.row, MOUSE_LEFT | MOUSE_RIGHT);
        ASSERT_EQ(day.session.start(), std::nullopt);
        EXPECT_NE(day.session.row(1).find(c.title), std::string::npos);
    }
}

TEST_F(BusyDay, MenusOpenByAltByAltLetterAndByMouse) {
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessTerminal&)> script;
        int first_item_row;
        const char* first_item;
        const char* title;
    };
    // Every pull-down has its first item on row 5, so the item text and the title on row 1 tell
    // the menus apart. The last case shows that Right in an open menu closes it and opens its
    // neighbour, without a return to the menu bar.
    for (const Case& c : {
             Case{.what = "Alt alone, then Enter",
            .script =
                      [](auto& t) {
                          t.shift(platform::SHIFT_ALT);
                          t.shift(0);
                          t.key(tui::KEY_ENTER);
                      },
            .first_item_row = 5,
            .first_item = "ReOpen",
            .title = " File Menu "},
             Case{.what = "Alt alone, Right, Enter",
             .script =
                      [](auto& t) {
                          t.shift(platform::SHIFT_ALT);
                          t.shift(0);
                          t.keys({tui::KEY_RIGHT, tui::KEY_ENTER});
                      },
             .first_item_row = 5,
             .first_item = "Add vehicle  F2,  KeyPad +",
             .title = " Edit the DSLG "},
             Case{.what = "Alt+S",
             .script = [](auto& t) { t.key(tui::alt_letter_key('S')); },
             .first_item_row = 5,
             .first_item = "Find in Current DSLG",
             .title = " Search Menu "},
             Case{.what = "click on Config",
             .script = [](auto& t) { t.click(55, 3); },
             .first_item_row = 5,
             .first_item = "Printer Port",
             .title = " Configure: Select Save to keep "},
             Case{.what = "File open, Right steps to Edit",
             .script =
                      [](auto& t) {
                          t.keys({tui::alt_letter_key('F'), tui::KEY_RIGHT});
                      },
             .first_item_row = 5,
             .first_item = "Add vehicle  F2,  KeyPad +",
             .title = " Edit the DSLG "},
         }) {
        SCOPED_TRACE(c.what);
        BusySession day;
        c.script(day.term());
        ASSERT_EQ(day.session.start(), std::nullopt);
        EXPECT_NE(day.session.row(c.first_item_row).find(c.first_item), std::string::npos)
            << day.session.row(c.first_item_row);
        EXPECT_NE(day.session.row(1).find(c.title), std::string::npos);
    }
}

TEST(EditMenu, UndoOnlyWhenALineCanBeRestored) {
    // With no completed line the bottom frame is on row 8, leaving rows 5 to 7 for the menu. With
    // one completed line the frame moves down to row 10, and the undo item stands on row 9.
    for (int completed : {0, 1}) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", numbered_in_shop_lines(1));
        if (completed) session.put_data_file("DSLGDV.DAT", numbered_completed_lines(completed));
        session.term.key(tui::alt_letter_key('E'));
        ASSERT_EQ(session.start(), std::nullopt);
        // The pull-down opens below " Edit " (column 27): frame at column 26, rows from 4.
        const int bottom = completed ? 10 : 8;
        EXPECT_EQ(session.text(bottom, 26, 1), "└") << completed;
        EXPECT_EQ(session.row(9).find("Undo deletion") != std::string::npos, completed == 1);
    }
}

TEST_F(BusyDay, F5ThroughTheOpenFileMenuShowsTheTotals) {
    term().keys({tui::alt_letter_key('F'), tui::KEY_F5});
    ASSERT_EQ(session.start(), std::nullopt);
    // The whole screen is searched, so the test does not depend on where the box is placed.
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        shown = shown || session.row(r).find("Today's Totals") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(session.row(5).find("ReOpen"), std::string::npos);  // the pull-down is closed
}

TEST_F(BusyDay, EscClosesAPullDownAndTheMainScreenComesBack) {
    term().keys({tui::alt_letter_key('O'), tui::KEY_ESC});
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(1, 30, 21), " ****  KV DSLG  **** ");
    EXPECT_EQ(session.text(5, 2, 8), "Location");
    // F1 shows the text that this context points to. If Esc restored the screen but not the
    // context, help would still be that of the closed menu.
    EXPECT_EQ(session.program.ui->events.help_context, app::MAIN_SCREEN_HELP);
}

TEST_F(BusyDay, F1ShowsTheMainScreenHelpAgainAfterACommand) {
    // Opening and leaving a menu changes the help context, so F1 comes last to show that the main
    // screen's own text is back.
    term().keys({tui::alt_letter_key('F'), tui::KEY_ESC, tui::KEY_F1});
    ASSERT_EQ(session.start(), std::nullopt);
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        shown = shown || session.row(r).find(" Main Screen and Menu Help ") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(BusyDay, CtrlVShowsTheVersionUntilTheNextTitle) {
    term().key(platform::KEY_CTRL_V);
    // The wait takes this key for itself. Had it reached the main screen, it would have sounded
    // the 440 of an unknown key.
    term().type("q");  // ends the wait; the title stays
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(1, 30, 22), " KV DSLG Version 2.3a ");
    EXPECT_EQ(session.tones(), std::vector<unsigned>{});  // the key only ended the wait
}

TEST_F(BusyDay, CommandsThatNeedLinesSayNoVehiclesListed) {
    struct Case {
        std::uint16_t key;
        const char* what;
    };
    // Two of these commands act on a selected line and the third on the whole list; all three have
    // to check for an empty list first.
    for (const Case& c : {Case{tui::KEY_F3, "F3 Edit line"}, Case{tui::KEY_DELETE, "Del"},
                          Case{tui::KEY_F4, "F4 sort"}}) {
        SCOPED_TRACE(c.what);
        DslgSession empty_day;
        // The file exists but holds no lines, so start-up does not ask about a missing data file.
        empty_day.put_data_file("DSLG.DAT", "");
        empty_day.term.key(c.key);
        ASSERT_EQ(empty_day.start(), std::nullopt);
        bool shown = false;
        for (int r = 1; r <= 25; ++r)
            shown = shown || empty_day.row(r).find("No Vehicles listed") != std::string::npos;
        EXPECT_TRUE(shown);
    }
}

TEST_F(BusyDay, CtrlCThroughNestedDialogsArrivesOnceAtTheTop) {
    session.program.shop_log.data_saved = false;  // so that Exit asks
    term().key(tui::alt_letter_key('X'));         // the save question
    term().key(tui::KEY_F1);                      // help over it
    // Both open boxes have to close on this key, the help first and then the question under it,
    // without either being answered.
    term().key(tui::KEY_CTRL_C);
    ASSERT_EQ(session.start(), std::nullopt);
    // One tone shows that the key came through to the main screen a single time and was unknown
    // there. A tone for each closed box would give more than one.
    EXPECT_EQ(session.tones(), std::vector<unsigned>{440});
    // An open box keeps the screen area it covers on a stack. A depth of 0 means that both areas
    // were taken off again on the way out.
    EXPECT_EQ(tui::saved_region_depth(*session.program.ui), 0u);
    EXPECT_EQ(session.text(1, 30, 21), " ****  KV DSLG  **** ");
    // Leaving the save question this way counts neither as Yes nor as No: the data stays unsaved,
    // the file keeps its bytes and the program goes on.
    EXPECT_FALSE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.dir.get("DSLG.DAT"), numbered_in_shop_lines(30));
}

}  // namespace
}  // namespace app
