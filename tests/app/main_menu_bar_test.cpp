/*
 * Feeds scripted keys, Alt presses and mouse events to the main menu bar and checks what it
 * returns, what it queues and how it looks on screen. Scripted steps go through offer(), which
 * keeps the event in last so that changes made by the bar can be seen. A chosen item shows up
 * twice: as the return value, and as a command event that command() takes from the queue. Events
 * that no script step produces, such as a menu step, are built by hand and given to the bar
 * directly.
 */
#include "tui/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_tables.h"
#include "tui/toolkit_fixture.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using namespace app;
using toolkit_testing::ToolkitFixture;

// Attribute bytes hold the background in the high four bits and the foreground in the low four, so
// the hot variants differ from their plain ones just in the foreground: 0x70 becomes 0x7F and 0x07
// becomes 0x0F.
constexpr std::uint8_t BAR = 0x70;       // black on white
constexpr std::uint8_t BAR_HOT = 0x7F;   // bright white hot key on the bar
constexpr std::uint8_t SELECTED = 0x07;  // the selected item: white on black
constexpr std::uint8_t SELECTED_HOT = 0x0F;

// The main screen's bar: " File " 19-24, " Edit " 27-32, " Search " 35-42, " Order " 45-51,
// " Config " 54-61, with two-column gaps.
struct BarFixture : ToolkitFixture {
    BarFixture() {
        set_background_colour(ui, 4);  // the header panel
        // The column -1 asks for centring. The five items and their gaps take 43 columns, which
        // leaves 18 free on the left and 19 on the right of an 80-column row, hence columns 19 to
        // 61.
        install_menu_bar(ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
    }
    // Takes the next event from the script and offers it to the bar.
    int offer() {
        last = next_event();
        // The result is a command code when an item or shortcut is chosen, 1 when an open bar
        // takes a key without giving a command, and 0 otherwise. Esc also gives 0 although it is
        // consumed, so 0 alone does not mean the event was left untouched.
        return menu_bar_event(ui, last);
    }
    std::vector<int> offer_all() {
        std::vector<int> results;
        while (term.steps_left() > 0)
            results.push_back(offer());
        return results;
    }
    // Alt has to go down and up with no key between, since a letter pressed meanwhile gives its
    // command and leaves the bar closed. Both steps are used up here, so the next offer() gets the
    // key the test adds afterwards.
    void open_with_alt() {
        term.shift(platform::SHIFT_ALT);
        term.shift(0);
        offer_all();
    }
    Event command() {
        Event ev;
        // Checking for a queued event first makes a missing command show up as a failure at this
        // point, before the wait.
        EXPECT_TRUE(poll_event(ui, ev));
        wait_event(ui, ev);
        return ev;
    }
    Event last;
};

TEST(MenuBar, InstalledCentredOnRowThree) {
    BarFixture f;
    const platform::Cell gap = f.term.cell(3, 25);
    // A fixture without a bar supplies the reference cell: column 25 lies in the gap between File
    // and Edit, where the background must show through.
    ToolkitFixture plain;
    EXPECT_EQ(f.ui.menu_bar.left, 19);
    EXPECT_EQ(f.ui.menu_bar.right, 61);
    EXPECT_EQ(f.text(3, 19, 6), " File ");
    EXPECT_EQ(f.text(3, 54, 8), " Config ");
    EXPECT_EQ(f.attr_of(3, 20), BAR) << "no highlighting";
    EXPECT_EQ(gap, plain.term.cell(3, 25)) << "a TAB leaves its cell alone";
    EXPECT_EQ(last_menu_command(f.ui), 0);
}

TEST(MenuBar, AltPressAndReleaseOpensTheBarThenRightAndEnter) {
    BarFixture f;
    f.open_with_alt();
    EXPECT_TRUE(f.ui.menu_bar.open);
    // Column 19 is the blank in front of File and column 20 its hot letter, so the two checks
    // cover both colours of the selected item. Columns 28 and 29 do the same for Edit, which is
    // not selected.
    EXPECT_EQ(f.attr_of(3, 19), SELECTED);
    EXPECT_EQ(f.attr_of(3, 20), SELECTED_HOT);
    EXPECT_EQ(f.attr_of(3, 28), BAR_HOT);
    EXPECT_EQ(f.attr_of(3, 29), BAR);

    f.term.key(KEY_RIGHT);
    EXPECT_EQ(f.offer(), 1);
    EXPECT_EQ(f.last.ev_type, EventType::consumed);
    EXPECT_EQ(f.attr_of(3, 20), BAR_HOT);
    EXPECT_EQ(f.attr_of(3, 28), SELECTED_HOT);
    EXPECT_EQ(f.attr_of(3, 32), SELECTED);
    EXPECT_EQ(f.term.cell(3, 33), ToolkitFixture().term.cell(3, 33))
        << "the item's TABs are not highlighted";

    f.term.key(KEY_ENTER);
    EXPECT_EQ(f.offer(), 200);
    Event command = f.command();
    EXPECT_EQ(command.ev_type, EventType::command);
    EXPECT_EQ(command.ev_code, 200);
    // The command carries the left edge of its item, 27 for Edit, and the row of the bar.
    EXPECT_EQ(command.ev_col, 27);
    EXPECT_EQ(command.ev_row, 3);
    EXPECT_FALSE(f.ui.menu_bar.open);
    EXPECT_EQ(f.attr_of(3, 28), BAR);
    EXPECT_EQ(last_menu_command(f.ui), 200);
}

TEST(MenuBar, AltHeldWithALetterGivesTheCommandAtOnce) {
    BarFixture f;
    f.term.shift(platform::SHIFT_ALT);
    f.term.key(alt_letter_key('F'), platform::SHIFT_ALT);
    f.term.shift(0);
    // The first offer is the Alt press, the second the letter. The command is then read while the
    // Alt release is still in the script, so it must come out of the queue ahead of that step.
    EXPECT_EQ(f.offer(), 0);
    EXPECT_EQ(f.offer(), 100);
    EXPECT_EQ(f.command().ev_code, 100);
    const std::vector<int> release = f.offer_all();  // Alt let go
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(release.empty());
    for (int r : release)
        EXPECT_EQ(r, 0);
    EXPECT_FALSE(f.ui.menu_bar.open) << "releasing Alt afterwards does not open the bar";
    EXPECT_EQ(f.attr_of(3, 20), BAR);
}

TEST(MenuBar, ArrowsWrapAlongTheBar) {
    struct Case {
        int from;
        std::uint16_t key;
        int to;
    };
    const Case cases[] = {{0, KEY_LEFT, 4}, {4, KEY_RIGHT, 0}, {2, KEY_LEFT, 1}, {2, KEY_RIGHT, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        BarFixture f;
        f.open_with_alt();
        // The bar opens on item 0, so pressing Right from times reaches the starting item; from =
        // 4 stands on Config, where one more Right wraps to File.
        for (int i = 0; i < c.from; ++i)
            f.term.key(KEY_RIGHT);
        f.term.key(c.key);
        f.offer_all();
        EXPECT_EQ(f.ui.menu_bar.selected, c.to);
        EXPECT_TRUE(f.ui.menu_bar.open);
    }
}

TEST(MenuBar, KeysWhileOpen) {
    struct Case {
        const char* what;
        std::uint16_t key;
        int result;
        bool stays_open;
        std::vector<unsigned> tones;
    };
    // An unknown letter sounds a tone and keeps the bar open. Down acts like Enter on the selected
    // item, here File with 100, while the F5 shortcut gives its command without closing the bar.
    const Case cases[] = {
        {.what = "unknown letter",
         .key = platform::key_for_char('q'),
         .result = 1,
         .stays_open = true,
         .tones = {770}},
        {.what = "hot letter",
         .key = platform::key_for_char('s'),
         .result = 300,
         .stays_open = false,
         .tones = {}},
        {.what = "Down", .key = KEY_DOWN, .result = 100, .stays_open = false, .tones = {}},
        {.what = "Esc", .key = KEY_ESC, .result = 0, .stays_open = false, .tones = {}},
        {.what = "shortcut", .key = KEY_F5, .result = 105, .stays_open = true, .tones = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarFixture f;
        f.open_with_alt();
        const auto before = f.cells();
        f.term.key(c.key);
        EXPECT_EQ(f.offer(), c.result);
        EXPECT_EQ(f.ui.menu_bar.open, c.stays_open);
        EXPECT_EQ(f.tone_frequencies(), c.tones);
        if (c.result <= 1) {
            EXPECT_EQ(f.last.ev_type, EventType::consumed);
        }
        if (c.key == KEY_F5) {
            EXPECT_EQ(f.cells(), before) << "a shortcut leaves the bar as it was";
        }
    }
}

TEST(MenuBar, KeysWhileClosed) {
    struct Case {
        std::uint16_t key;
        int result;
    };
    // With the bar closed a letter needs Alt: Alt+S gives 300, plain s gives 0. Keys that match
    // nothing are passed over silently, unlike in the open bar, and the event keeps its type even
    // when a command results.
    const Case cases[] = {
        {alt_letter_key('S'), 300},
        {alt_letter_key('C'), 500},
        {platform::key_for_char('s'), 0},
        {KEY_F5, 105},
        {KEY_KEYPAD_PLUS, 202},
        {alt_letter_key('X'), 107},
        {KEY_ENTER, 0},
        {alt_letter_key('Q'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.key);
        BarFixture f;
        f.term.key(c.key);
        EXPECT_EQ(f.offer(), c.result);
        EXPECT_EQ(f.last.ev_type, EventType::key);
        EXPECT_TRUE(f.term.tones().empty());
    }
}

TEST(MenuBar, Clicks) {
    struct Case {
        int col;
        int row;
        int result;
        int command_col;
    };
    // Both edges of an item count as part of it (19 and 61), the gap columns 25 and 26 do not. The
    // command reports the item's left edge and not the clicked column: a click on 38 gives 35.
    const Case cases[] = {{.col = 25, .row = 3, .result = 0, .command_col = 0},
                          {.col = 26, .row = 3, .result = 0, .command_col = 0},
                          {.col = 38, .row = 3, .result = 300, .command_col = 35},
                          {.col = 19, .row = 3, .result = 100, .command_col = 19},
                          {.col = 61, .row = 3, .result = 500, .command_col = 54},
                          {.col = 62, .row = 3, .result = 0, .command_col = 0},
                          {.col = 38, .row = 4, .result = 0, .command_col = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        BarFixture f;
        f.term.mouse(c.col, c.row, platform::MOUSE_LEFT);
        EXPECT_EQ(f.offer(), c.result);
        if (c.result != 0) {
            EXPECT_EQ(f.command().ev_col, c.command_col);
        }
    }
}

TEST(MenuBar, MenuStepOpensTheNeighbour) {
    BarFixture f;
    // Choosing File first sets the item the steps start from. Its command is taken off the queue
    // at once, or the next command() would return it in place of the one for Config.
    f.term.key(alt_letter_key('F'));
    f.offer();
    f.command();
    Event step;
    step.ev_type = EventType::menu_step;
    step.ev_code = KEY_LEFT;
    EXPECT_EQ(menu_bar_event(f.ui, step), 500);
    EXPECT_EQ(f.command().ev_col, 54);
    // The same event is used again with a new code, which relies on the bar leaving ev_type at
    // menu_step. From Config, Right wraps round to File.
    step.ev_code = KEY_RIGHT;
    EXPECT_EQ(menu_bar_event(f.ui, step), 100);
    step.ev_code = KEY_UP;
    EXPECT_EQ(menu_bar_event(f.ui, step), 0);
}

TEST(MenuBar, HitUnderThePointer) {
    BarFixture f;
    // No button is pressed: the offered move is enough to tell the bar where the pointer is.
    // Column 40 lies in Search (35-42), column 34 in the gap before it.
    f.term.mouse(40, 3);
    f.offer();
    EXPECT_EQ(menu_bar_hit(f.ui), 300);
    f.term.mouse(34, 3);
    f.offer();
    EXPECT_EQ(menu_bar_hit(f.ui), 0) << "a gap";
    install_menu_bar(f.ui, 0, 0, {});
    EXPECT_EQ(menu_bar_hit(f.ui), 0);
}

TEST(MenuBar, RemovedBarTakesNothing) {
    BarFixture f;
    const auto before = f.cells();
    // An empty item list removes the bar and its shortcuts, so F5, which gives 105 on an installed
    // bar, now gives 0. The cells stay as drawn; clearing them is left to the caller.
    EXPECT_EQ(install_menu_bar(f.ui, 0, 0, {}), 0);
    EXPECT_EQ(f.cells(), before) << "nothing is erased";
    f.term.key(KEY_F5);
    EXPECT_EQ(f.offer(), 0);
}

}  // namespace
