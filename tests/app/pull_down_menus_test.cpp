/*
 * Runs choice_list against the real menu tables on a headless terminal. Input is queued on f.term
 * before the call, because choice_list returns only once a key or the mouse has settled the
 * choice. The tests then check its result, the tones, the cells it leaves behind and the events
 * still queued. Where the open box itself is the subject, run_until_waiting stops while the list
 * waits for input. Some tests install a menu bar first, which changes what Left, Right, pass keys
 * and presses on the bar lead to.
 */
#include "tui/choice_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_tables.h"
#include "tui/toolkit_fixture.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using namespace app;
using testing_support::key_event;
using toolkit_testing::remaining_events;
using toolkit_testing::ToolkitFixture;

// As text attributes, 0x70 is black on light grey and 0x07 is the same pair swapped, so the cursor
// line shows up as a reversed row.
constexpr std::uint8_t ORDINARY = 0x70;
constexpr std::uint8_t CURSOR = 0x07;

// The Search menu at row 4, column 34: box rows 4-8, columns 34-58; items on rows 5-7.
int search_menu(ToolkitFixture& f, int initial = 0, std::span<const std::uint16_t> pass = {}) {
    return choice_list(f.ui, 4, 34, search_menu_items(), initial, pass);
}
// The File menu at row 4, column 18: box rows 4-14, columns 18-40; separators on rows 7, 11.
int file_menu(ToolkitFixture& f, int initial = 0) {
    return choice_list(f.ui, 4, 18, file_menu_items(false), initial, FILE_MENU_PASS_KEYS);
}

// Keeps the command events in queue order and drops the rest, so leftover keys or mouse events
// cannot upset a count of commands.
std::vector<Event> commands_queued(ToolkitFixture& f) {
    std::vector<Event> out;
    for (const Event& ev : remaining_events(f)) {
        if (ev.ev_type == EventType::command) out.push_back(ev);
    }
    return out;
}

TEST(ChoiceList, DrawsItemsSeparatorsAndTheCursor) {
    ToolkitFixture f;
    // The box has to be examined while the list is still waiting, since choice_list puts the
    // covered cells back before it returns.
    f.run_until_waiting([&] { file_menu(f, 1); });
    EXPECT_EQ(f.text(4, 18, 23), "┌─────────────────────┐");
    EXPECT_EQ(f.text(5, 18, 23), "│ ReOpen              │");
    EXPECT_EQ(f.text(7, 18, 23), "├─────────────────────┤");
    EXPECT_EQ(f.text(12, 18, 23), "│ Daily Close & Save  │");
    EXPECT_EQ(f.attr_of(5, 22), 0x7F) << "hot key O";
    // Separators take up an index like any item, so an entry's row is 5 plus its index: index 1 is
    // row 6, the separator at index 2 is row 7, and Daily Close at index 7 is row 12.
    EXPECT_EQ(f.attr_of(6, 19), CURSOR) << "initial index 1";
    EXPECT_EQ(f.attr_of(6, 39), CURSOR);
    // A hot key keeps its bright foreground (F) and takes the background of its line: 0x7F on an
    // ordinary line, 0x0F under the cursor.
    EXPECT_EQ(f.attr_of(6, 20), 0x0F) << "hot key on the cursor line";
    EXPECT_EQ(f.attr_of(6, 40), ORDINARY) << "the frame";
    EXPECT_EQ(f.attr_of(5, 19), ORDINARY);
    // The frame's bottom right corner is row 14, column 40, so this cell, one down and one to the
    // right, belongs to the shadow.
    EXPECT_EQ(f.attr_of(15, 41), SHADOW_ATTR);
}

// The Search menu has three items, so initial 2 is the last one. A refused key sounds one 440 tone
// and leaves the list open: the Esc or Enter queued after it still decides the result. Leaving
// without a choice gives 0 and no tone.
TEST(ChoiceList, KeysChooseAndMove) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;
        int initial;
        int result;
        std::vector<unsigned> tones;
    };
    const Case cases[] = {
        {.what = "Enter on the initial index",
         .keys = {KEY_ENTER},
         .initial = 2,
         .result = CMD_SEARCH_PAST,
         .tones = {}},
        {.what = "Up wraps to the last",
         .keys = {KEY_UP, KEY_ENTER},
         .initial = 0,
         .result = CMD_SEARCH_PAST,
         .tones = {}},
        {.what = "Down wraps to the first",
         .keys = {KEY_DOWN, KEY_ENTER},
         .initial = 2,
         .result = CMD_FIND_CURRENT,
         .tones = {}},
        {.what = "hot key letter",
         .keys = {platform::key_for_char('p')},
         .initial = 0,
         .result = CMD_SEARCH_PAST,
         .tones = {}},
        {.what = "hot key capital",
         .keys = {platform::key_for_char('G')},
         .initial = 0,
         .result = CMD_SEARCH_GLMS,
         .tones = {}},
        {.what = "Alt and the hot key",
         .keys = {alt_letter_key('F')},
         .initial = 2,
         .result = CMD_FIND_CURRENT,
         .tones = {}},
        {.what = "unknown letter",
         .keys = {platform::key_for_char('z'), KEY_ESC},
         .initial = 0,
         .result = 0,
         .tones = {440}},
        {.what = "Left outside menu mode",
         .keys = {KEY_LEFT, KEY_ENTER},
         .initial = 1,
         .result = CMD_SEARCH_GLMS,
         .tones = {440}},
        {.what = "Esc", .keys = {KEY_ESC}, .initial = 1, .result = 0, .tones = {}},
        {.what = "Ctrl+C", .keys = {KEY_CTRL_C}, .initial = 1, .result = 0, .tones = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        for (std::uint16_t k : c.keys)
            f.term.key(k);
        // Taken before the box opens, so the comparison below proves that frame, items and shadow
        // are all removed again.
        const auto before = f.cells();
        EXPECT_EQ(search_menu(f, c.initial), c.result);
        EXPECT_EQ(f.tone_frequencies(), c.tones);
        EXPECT_EQ(f.cells(), before);
        // A region still saved here would mean that the box was opened without being closed again.
        EXPECT_EQ(saved_region_depth(f.ui), 0u);
        // A choice is reported twice, as the return value and as a queued command with the same
        // code. A result of 0 must queue nothing, or the caller would act on a cancelled menu.
        const std::vector<Event> commands = commands_queued(f);
        if (c.result != 0) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].ev_code, c.result);
        } else {
            EXPECT_TRUE(commands.empty());
        }
    }
}

TEST(ChoiceList, SeparatorsAreSteppedOver) {
    struct Case {
        int initial;
        std::uint16_t key;
        int result;
    };
    // The separators are indexes 2 and 6. Down from 1 therefore lands on 3 and Up from 3 on 1,
    // while Down from 5 lands on 7. The list has nine entries, so Up from 0 wraps to 8 and Down
    // from 8 wraps to 0.
    const Case cases[] = {{.initial = 1, .key = KEY_DOWN, .result = CMD_ADJUST_DAYS},
                          {.initial = 3, .key = KEY_UP, .result = CMD_SAVE},
                          {.initial = 5, .key = KEY_DOWN, .result = CMD_DAILY_CLOSE},
                          {.initial = 0, .key = KEY_UP, .result = CMD_EXIT},
                          {.initial = 8, .key = KEY_DOWN, .result = CMD_REOPEN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        ToolkitFixture f;
        f.term.keys({c.key, KEY_ENTER});
        EXPECT_EQ(file_menu(f, c.initial), c.result);
    }
}

TEST(ChoiceList, PassKeys) {
    {
        ToolkitFixture f;  // no menu bar: the key is the result
        f.term.key(KEY_F5);
        EXPECT_EQ(file_menu(f), KEY_F5);
        // Without a bar, a pass key is queued as a command just as a chosen item is.
        ASSERT_EQ(commands_queued(f).size(), 1u);
    }
    {
        ToolkitFixture f;  // compared on the low byte too
        const std::uint16_t plus_minus[] = {'+', '-'};
        f.term.key(KEY_KEYPAD_PLUS);
        // The result is the entry from the pass list, '+', and not the keypad's own key code.
        EXPECT_EQ(search_menu(f, 0, plus_minus), '+');
    }
    {
        ToolkitFixture f;  // menu mode: the key goes back to the bar and the main loop
        install_menu_bar(f.ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
        f.term.key(KEY_F5);
        // With a bar installed the result is 0 and the key is the one event left. No command goes
        // with it, so F5 is acted on once.
        EXPECT_EQ(file_menu(f), 0);
        EXPECT_EQ(remaining_events(f), std::vector<Event>{key_event(KEY_F5)});
    }
}

// Each key starts from a fresh fixture with Search opened through the bar, because the bar must
// know which title is open before it can find the neighbour. The list itself only closes with 0
// and queues a menu_step carrying the arrow key. The bar turns that into the next menu: Edit to
// the left of Search, Order to the right.
TEST(ChoiceList, LeftAndRightInMenuModeStepToTheNeighbour) {
    for (std::uint16_t key : {KEY_LEFT, KEY_RIGHT}) {
        ToolkitFixture f;
        install_menu_bar(f.ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
        Event open = key_event(alt_letter_key('S'));
        ASSERT_EQ(menu_bar_event(f.ui, open), CMD_SEARCH_MENU);
        Event ev;
        // Takes the queued command off first, so that the step is the only event left to count
        // below.
        wait_event(f.ui, ev);  // the Search menu's command
        f.term.key(key);
        EXPECT_EQ(search_menu(f), 0);
        const std::vector<Event> rest = remaining_events(f);
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_EQ(rest[0].ev_type, EventType::menu_step);
        EXPECT_EQ(rest[0].ev_code, key);
        Event step = rest[0];
        EXPECT_EQ(menu_bar_event(f.ui, step), key == KEY_LEFT ? CMD_EDIT_MENU : CMD_ORDER_MENU);
    }
}

// Positions are given as column, then row. The items are on rows 5 to 7, so (40, 6) is index 1.
// The choice follows the row where the button is released: pressing on row 5 and releasing on row
// 7 picks index 2, and a release at (70, 20), outside the box, gives 0.
TEST(ChoiceList, Mouse) {
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessTerminal&)> script;
        int result;
    };
    const Case cases[] = {
        {.what = "click an item",
         .script = [](auto& t) { t.click(40, 6); },
         .result = CMD_SEARCH_GLMS},
        {.what = "press, drag, release",
         .script =
             [](auto& t) {
                 t.mouse(40, 5, platform::MOUSE_LEFT);
                 t.mouse(40, 7, platform::MOUSE_LEFT);
                 t.mouse(41, 7, 0);
             },
         .result = CMD_SEARCH_PAST},
        {.what = "released outside",
         .script =
             [](auto& t) {
                 t.mouse(40, 6, platform::MOUSE_LEFT);
                 t.mouse(70, 20, 0);
             },
         .result = 0},
        {.what = "click outside", .script = [](auto& t) { t.click(70, 20); }, .result = 0},
        {.what = "a release with no press first is ignored",
         .script =
             [](auto& t) {
                 // If this stray release counted as one outside the box, the list would close with
                 // 0. Instead it stays open and Enter picks index 0.
                 t.mouse(70, 20, 0);
                 t.key(KEY_ENTER);
             },
         .result = CMD_FIND_CURRENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        c.script(f.term);
        EXPECT_EQ(search_menu(f), c.result);
    }
}

// The press is handed back as a mouse event instead of being used up by closing the list, so a
// single press both closes Search and opens File.
TEST(ChoiceList, PressOnAnotherBarTitleGoesBackToTheBar) {
    ToolkitFixture f;
    install_menu_bar(f.ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
    Event open = key_event(alt_letter_key('S'));
    menu_bar_event(f.ui, open);
    Event ev;
    wait_event(f.ui, ev);
    // Column 21 of the bar's row lies on the File title.
    f.term.mouse(21, 3, platform::MOUSE_LEFT);  // File
    EXPECT_EQ(search_menu(f), 0);
    const std::vector<Event> rest = remaining_events(f);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].ev_type, EventType::mouse);
    Event press = rest[0];
    EXPECT_EQ(menu_bar_event(f.ui, press), CMD_FILE_MENU);
}

TEST(ChoiceList, AltHeldHidesTheCursor) {
    ToolkitFixture f;
    f.term.shift(platform::SHIFT_ALT);
    f.run_until_waiting([&] { search_menu(f, 1); });
    EXPECT_EQ(f.attr_of(6, 40), ORDINARY);

    // Pressing and then releasing Alt brings the cursor back. Row 6 is the line of initial index
    // 1, so the same cell shows either state.
    ToolkitFixture g;
    g.term.shift(platform::SHIFT_ALT);
    g.term.shift(0);
    g.run_until_waiting([&] { search_menu(g, 1); });
    EXPECT_EQ(g.attr_of(6, 40), CURSOR);
}

}  // namespace

namespace {

// Centred: top 12 - n / 2, left 39 - width / 2 (the widest label, backtick counted).
TEST(ChoiceList, CentredPlacement) {
    ToolkitFixture f;
    // Passing -1 for row and column asks for centring. With three items the top is 12 - 3 / 2 =
    // 11, the items take rows 12 to 14 and the bottom is row 15. The left edge is 39 - 10 = 29,
    // and the 25 columns of the box end at 53.
    f.run_until_waiting([&] { choice_list(f.ui, -1, -1, search_menu_items(), 0); });
    // char_of gives code page 437 bytes: 0xDA is the top left corner and 0xD9 the bottom right.
    EXPECT_EQ(f.char_of(11, 29), 0xDA);
    EXPECT_EQ(f.char_of(15, 53), 0xD9);
    EXPECT_EQ(f.text(12, 30, 22), " Find in Current DSLG ");
}

}  // namespace
