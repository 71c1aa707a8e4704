// What the main screen does around the shop log's own screens: the focus after Delete line
// and Undo empty a pane, the pane redraw and data_saved after F4, the Order menu's place,
// Adjust Days with the menu bar's shortcuts off, and the closeout's print question and its
// focus rule.

#include <gtest/gtest.h>

#include <string>

#include "app/app_session.h"
#include "tui/events.h"
#include "tui/tui.h"

namespace app {
namespace {

// The session's date is 03/10/96, and both end days count, so a vehicle in since 03/08 shows 3
// days.
const LineFields OLDER{"NORTH", "", "100", "", "", "", "", "03/08", "0800", "  3", "BRAKES"};

// The highlight of the selected line in the pane that has the focus. The tests look for it at row
// 6, the first line of the upper pane, or row 21, the first line of the lower one.
constexpr std::uint8_t ACTIVE_CURSOR = 0x4F;

// Vehicle 200 is the only line, so completing it empties the upper pane and the focus must move
// down with it. Undo then empties the lower pane and the focus must come back up. Otherwise the
// active pane would have no line to select.
TEST(DeleteAndUndo, EmptyingTheActivePaneMovesTheFocus) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.term.key(tui::KEY_DELETE);
    session.term.key(tui::KEY_ENTER);  // the completion time as offered
    // Keys are queued before start, and nullopt means that the program is still running, so the
    // screen and the data can be examined between key presses.
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.program.shop_log.in_shop_lines.count, 0);
    EXPECT_TRUE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.attr(21, 3), ACTIVE_CURSOR);
    EXPECT_EQ(session.text(21, 17, 3), "200");

    // Undo asks first, and the y answers its question.
    session.term.key(tui::alt_letter_key('U'));
    session.term.type("y");
    EXPECT_FALSE(session.resume());
    EXPECT_EQ(session.program.shop_log.completed_lines.count, 0);
    EXPECT_FALSE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.attr(6, 3), ACTIVE_CURSOR);
    EXPECT_EQ(session.text(6, 17, 3), "200");
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({IN_TODAY}));  // nothing saved
}

// Down selects the second in-shop line, vehicle 200, before Tab moves the focus. Delete still acts
// on that upper selection, and the completed line goes after DONE, at index 1. The focus stays
// below because neither pane has become empty.
TEST(DeleteAndUndo, DelFromTheLowerPaneCompletesTheSelectedInShopLine) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({OLDER, IN_TODAY}));
    session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    session.term.keys({tui::KEY_DOWN, tui::KEY_TAB, tui::KEY_DELETE, tui::KEY_ENTER});
    ASSERT_EQ(session.start(), std::nullopt);
    ASSERT_EQ(session.program.shop_log.completed_lines.count, 2);
    EXPECT_STREQ(session.program.shop_log.completed_lines[1].vehicle_number, "200");
    EXPECT_TRUE(session.program.main_screen.lower_active());
}

// With no deletion to take back, Undo must not ask its question, show a message or sound a tone.
TEST(Undo, NothingToRestoreDoesNothing) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.term.key(tui::alt_letter_key('U'));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.shows("No Vehicles listed"));
    EXPECT_FALSE(session.shows("Undo a Deletion"));
    EXPECT_TRUE(session.tones().empty());
}

TEST(Sorting, F4SortsTheActivePaneByDaysAndLeavesItUnsaved) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY, OLDER}));
    // An ordinary letter leaves the file's order and the saved state alone, which gives a known
    // starting point for the sort.
    session.term.key(platform::key_for_char('x'));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.text(6, 17, 3), "200");

    session.term.key(platform::KEY_F4);
    EXPECT_FALSE(session.resume());
    EXPECT_EQ(session.text(6, 17, 3), "100");  // three days before one
    EXPECT_EQ(session.text(7, 17, 3), "200");
    // A new order counts as a change to the data, although no line was added or removed.
    EXPECT_FALSE(session.program.shop_log.data_saved);
}

// Sorting either pane recomputes the in-shop day counts; after midnight they change, and the
// upper pane must show them even when the lower pane was the one sorted.
TEST(Sorting, SortingTheLowerPaneAfterMidnightRedrawsTheNewDayCounts) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({OLDER}));
    // The two completed lines are identical, so sorting them changes nothing in their own pane.
    // What changes on the screen must come from the day counts above.
    session.put_data_file("DSLGDV.DAT", completed_file({DONE, DONE}));
    session.term.key(tui::KEY_TAB);
    ASSERT_EQ(session.start(), std::nullopt);
    ASSERT_TRUE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.text(6, 58, 3), "  3");

    // A day is 1,573,040 clock ticks at about 18.2 a second, so this goes 60 ticks, some three
    // seconds, past a full day.
    session.term.advance(1'573'100);  // one day and a little more
    session.term.key(platform::KEY_F4);
    EXPECT_FALSE(session.resume());
    // The stored count and the screen are checked separately, since the count could be right while
    // the upper pane still showed the old one.
    EXPECT_STREQ(session.program.shop_log.in_shop_lines[0].days_in_shop, "  4");
    EXPECT_EQ(session.text(6, 58, 3), "  4");
}

TEST(Sorting, TheOrderMenuOpensBelowItsTitle) {
    // The menu's place must not depend on the active pane, but its items do: sorting by completion
    // time is offered only for the lower pane.
    for (bool lower : {false, true}) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY, OLDER}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
        if (lower) session.term.key(tui::KEY_TAB);
        session.term.key(tui::alt_letter_key('O'));
        ASSERT_EQ(session.start(), std::nullopt);
        // " Order " starts in column 45 of the bar: the menu's frame at row 4, column 44.
        EXPECT_EQ(session.text(4, 44, 1), "┌") << lower;
        EXPECT_EQ(session.text(5, 46, 20), "Sort by Days in shop") << lower;
        EXPECT_EQ(session.shows("By Completion time"), lower);
    }
}

// On the main screen the same key is a shortcut that adds a vehicle, so a count still at 1 shows
// that the shortcut did not fire. The date moving to 03/11 and vehicle 200 going from 1 day to 2
// show that the choice list took the key as tomorrow.
TEST(AdjustDays, PlusReachesTheChoiceListNotTheShortcut) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("d");  // Adjust Days...
    session.term.key(tui::KEY_KEYPAD_PLUS);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.program.shop_log.in_shop_lines.count, 1);  // nothing added
    EXPECT_EQ(session.text(2, 2, 21), "03/11/96 (Tomorrow)  ");
    EXPECT_EQ(session.text(6, 58, 3), "  2");
    EXPECT_FALSE(session.program.shop_log.data_saved);
    EXPECT_TRUE(session.program.ui->menu_bar.installed);  // back with the main screen
    EXPECT_EQ(session.text(3, 20, 4), "File");
}

// The first pass stops at the open question to check its wording. The second answers it with Esc
// and checks that the closeout was dropped as a whole: the completed line is kept, no history file
// is written and no box is left open.
TEST(Closeout, EscAtThePrintQuestionChangesNothing) {
    for (bool escape : {false, true}) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
        session.term.key(tui::alt_letter_key('F'));
        session.term.type("c");
        if (escape) session.term.key(tui::KEY_ESC);
        ASSERT_EQ(session.start(), std::nullopt);
        if (!escape) {
            EXPECT_TRUE(session.shows("Print Form before closeout?"));
            EXPECT_TRUE(session.shows(" Print KV DSLG before closing out? "));
            // The question is still on the screen in this pass, so the checks below, which expect
            // the main screen, do not apply.
            continue;
        }
        EXPECT_EQ(session.program.shop_log.completed_lines.count, 1);
        EXPECT_FALSE(session.dir.has("DSLGDEL.DAT"));
        EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
        EXPECT_EQ(tui::saved_region_depth(*session.program.ui), 0u);
    }
}

// The closeout moves the completed lines to DSLGDEL.DAT and empties the lower pane, which had the
// focus. The focus must therefore go to the upper pane, where vehicle 200 still is. The date also
// moves on to the next day, 03/11/96.
TEST(Closeout, DoneFromTheLowerPaneGivesTheFocusBackToTheShop) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    session.term.key(tui::KEY_TAB);
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("cn");           // no print first
    session.term.key(tui::KEY_ENTER);  // close out
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.program.shop_log.completed_lines.count, 0);
    EXPECT_FALSE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.attr(6, 3), ACTIVE_CURSOR);
    EXPECT_TRUE(session.dir.has("DSLGDEL.DAT"));
    EXPECT_EQ(session.text(2, 2, 8), "03/11/96");
    EXPECT_EQ(session.text(20, 27, 27), "0 Vehicles completed Today:");
}

}  // namespace
}  // namespace app
