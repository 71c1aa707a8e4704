/*
 * Runs edit_field on one row of a headless screen and checks how it ended, the text left in the
 * caller's buffer, the refusal tones and the cells and cursor on the screen. Keys and clicks are
 * scripted first, because edit_field reads them itself and returns on a key or click that ends the
 * editing. Tests that look at a field still being edited leave out that last key and stop at the
 * wait instead. The typing mode and the key hook live in the Tui, so they carry over between edits
 * on one fixture.
 */
#include "tui/field_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using toolkit_testing::ToolkitFixture;

constexpr int FIELD_ROW = 5;
constexpr int FIELD_COL = 10;
// The background colour is in the high four bits and the text colour in the low four: white (7)
// behind black (0), the colours that edit sets.
constexpr std::uint8_t FIELD_ATTR = 0x70;

// One scripted key press with the shift flags held during it; the flags matter where Shift changes
// the meaning, as with Shift+Delete.
struct Key {
    std::uint16_t code;
    std::uint8_t shift = 0;
};

std::uint16_t ch(char c) {
    return platform::key_for_char(c);
}

// What an edit left behind: the code edit_field returned and the buffer up to its terminating
// zero.
struct Edited {
    int result;
    std::string text;
};

// Edits a field of max_len on row 5 from column 10, black on white, over a blank row.
Edited edit(ToolkitFixture& f, const std::string& initial, int max_len, std::uint16_t flags) {
    // One byte more than max_len, all zero, so a full field still ends in a zero: "ABCD" with
    // max_len 4 fills four of five bytes. The initial text must not be longer than max_len, as the
    // copy does not check it.
    std::vector<char> buffer(static_cast<std::size_t>(max_len) + 1, '\0');
    std::memcpy(buffer.data(), initial.data(), initial.size());
    // The one-row window limits the clearing to the field's row, so a button bar drawn elsewhere
    // beforehand stays on the screen.
    set_text_window(f.ui, FIELD_ROW, 1, FIELD_ROW, 80);
    set_background_colour(f.ui, WHITE);
    set_text_colour(f.ui, BLACK);
    clear_window(f.ui);
    // With the whole screen as the window again, FIELD_ROW and FIELD_COL are screen coordinates,
    // the same ones the checks and the mouse steps use.
    set_text_window(f.ui, 1, 1, 25, 80);
    set_text_colour(f.ui, BLACK);
    set_background_colour(f.ui, WHITE);
    set_text_position(f.ui, FIELD_ROW, FIELD_COL);
    const int result = edit_field(f.ui, buffer.data(), max_len, flags);
    return {result, buffer.data()};
}

// Lays the keys down without running anything; they are read once edit_field waits, so this has to
// come before edit.
void script(ToolkitFixture& f, const std::vector<Key>& keys) {
    for (const Key& k : keys)
        f.term.key(k.code, k.shift);
}

// Each case is one complete edit: starting text, flags and keys on one side, the result code, the
// final text and the number of refused keys on the other.
TEST(FieldEditor, KeysAndFlags) {
    struct Case {
        const char* what;
        // Editing begins with the cursor behind this text, so BackSpace at once turns "abc" into
        // "ab". FF_CURSOR_START begins before it. With FF_PRESELECT a first typed character
        // replaces the text and Delete erases it, while Right drops the selection and keeps the
        // text.
        std::string initial;
        // A full field takes no insertion: with "ABCD" in 4 places an x is refused at the end and
        // at the start. In typeover the x at the end is still refused, but after Home it replaces
        // the A and gives "xBCD".
        int max_len;
        // FF_FORM lets movement keys leave the field. From the end of "ab" two Lefts reach the
        // start and the third returns FIELD_PREV, while Right returns FIELD_NEXT at once. Without
        // the flag these keys do nothing and sound no tone. FF_FULL holds Enter back until every
        // place is filled: "123" in 4 places refuses it, "1234" accepts.
        std::uint16_t flags;
        // The last key has to end the edit. Word keys stop at the start of a word: in "ABC, DEF"
        // Ctrl+Left goes from the end to the D and then past the comma to the A. In "AB CDE FG"
        // Ctrl+Right and Right put the cursor on the D, and Ctrl+BackSpace there removes all of
        // CDE with one blank, leaving "AB FG".
        std::vector<Key> keys;
        // Esc, the plain escape character 0x1B and Ctrl+C all end in FIELD_CANCEL.
        int result;
        // The buffer is edited in place and a cancel does not undo it: "ab", then c and Esc,
        // leaves "abc". A caller that wants the old text back has to keep a copy.
        std::string text;
        // Keys answered by a tone. A key that is simply ignored, such as Tab outside a form, does
        // not count.
        int refusals;
    };
    const Key enter{KEY_ENTER};
    const Case cases[] = {
        {.what = "full field needs all digits",
         .initial = "123",
         .max_len = 4,
         .flags = FF_FULL | FF_DIGITS,
         .keys = {enter, {ch('4')}, enter},
         .result = FIELD_ACCEPT,
         .text = "1234",
         .refusals = 1},
        {.what = "digits only",
         .initial = "",
         .max_len = 5,
         .flags = FF_DIGITS,
         .keys = {{ch('a')}, {ch('1')}, enter},
         .result = FIELD_ACCEPT,
         .text = "1",
         .refusals = 1},
        {.what = "capitals",
         .initial = "",
         .max_len = 5,
         .flags = FF_UPPER,
         .keys = {{ch('a')}, {ch('b')}, enter},
         .result = FIELD_ACCEPT,
         .text = "AB",
         .refusals = 0},
        // Code page 437 letters, as a UTF-8 terminal's ü, é, ñ and ô arrive: taken, and
        // in capitals where the code page has them; not in a digits field, not a symbol.
        {.what = "code page letters",
         .initial = "",
         .max_len = 8,
         .flags = 0,
         .keys = {{0x0081}, {0x0082}, {0x00A4}, {0x0093}, {0x00E1}, enter},
         .result = FIELD_ACCEPT,
         .text = "\x81\x82\xA4\x93\xE1",
         .refusals = 0},
        {.what = "code page letters in capitals",
         .initial = "",
         .max_len = 8,
         .flags = FF_UPPER,
         .keys = {{0x0081}, {0x0082}, {0x00A4}, {0x0093}, enter},
         .result = FIELD_ACCEPT,
         .text = "\x9A\x90\xA5\x93",
         .refusals = 0},
        {.what = "no code page letter in a digits field",
         .initial = "",
         .max_len = 5,
         .flags = FF_DIGITS,
         .keys = {{0x0081}, {ch('7')}, enter},
         .result = FIELD_ACCEPT,
         .text = "7",
         .refusals = 1},
        {.what = "a box drawing character is no letter",
         .initial = "",
         .max_len = 5,
         .flags = 0,
         .keys = {{0x00C4}, {0x0081}, enter},
         .result = FIELD_ACCEPT,
         .text = "\x81",
         .refusals = 1},
        {.what = "preselect replaced by the first key",
         .initial = "abc",
         .max_len = 5,
         .flags = FF_PRESELECT,
         .keys = {{ch('x')}, enter},
         .result = FIELD_ACCEPT,
         .text = "x",
         .refusals = 0},
        {.what = "preselect kept after Right",
         .initial = "abc",
         .max_len = 5,
         .flags = FF_PRESELECT,
         .keys = {{KEY_RIGHT}, {ch('d')}, enter},
         .result = FIELD_ACCEPT,
         .text = "abcd",
         .refusals = 0},
        {.what = "preselect erased by Delete",
         .initial = "abc",
         .max_len = 5,
         .flags = FF_PRESELECT,
         .keys = {{KEY_DELETE}, enter},
         .result = FIELD_ACCEPT,
         .text = "",
         .refusals = 0},
        {.what = "full field refuses insertion",
         .initial = "ABCD",
         .max_len = 4,
         .flags = 0,
         .keys = {{ch('x')}, {KEY_HOME}, {ch('x')}, enter},
         .result = FIELD_ACCEPT,
         .text = "ABCD",
         .refusals = 2},
        {.what = "full field in typeover",
         .initial = "ABCD",
         .max_len = 4,
         .flags = 0,
         .keys = {{KEY_INSERT}, {ch('x')}, {KEY_HOME}, {ch('x')}, enter},
         .result = FIELD_ACCEPT,
         .text = "xBCD",
         .refusals = 1},
        {.what = "insertion in the middle",
         .initial = "ac",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_LEFT}, {ch('b')}, enter},
         .result = FIELD_ACCEPT,
         .text = "abc",
         .refusals = 0},
        {.what = "typeover at the end extends",
         .initial = "ab",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_INSERT}, {KEY_LEFT}, {ch('x')}, {ch('y')}, enter},
         .result = FIELD_ACCEPT,
         .text = "axy",
         .refusals = 0},
        {.what = "Ctrl+BackSpace takes the blank with the word",
         .initial = "AB CD",
         .max_len = 10,
         .flags = 0,
         .keys = {{KEY_CTRL_BACKSPACE}, enter},
         .result = FIELD_ACCEPT,
         .text = "AB",
         .refusals = 0},
        {.what = "Ctrl+BackSpace on one word",
         .initial = "ABC",
         .max_len = 10,
         .flags = 0,
         .keys = {{KEY_CTRL_BACKSPACE}, enter},
         .result = FIELD_ACCEPT,
         .text = "",
         .refusals = 0},
        {.what = "Ctrl+BackSpace inside a word",
         .initial = "AB CDE FG",
         .max_len = 10,
         .flags = FF_CURSOR_START,
         .keys = {{KEY_CTRL_RIGHT}, {KEY_RIGHT}, {KEY_CTRL_BACKSPACE}, enter},
         .result = FIELD_ACCEPT,
         .text = "AB FG",
         .refusals = 0},
        {.what = "Ctrl+Left over punctuation",
         .initial = "ABC, DEF",
         .max_len = 10,
         .flags = 0,
         .keys = {{KEY_CTRL_LEFT}, {ch('-')}, enter},
         .result = FIELD_ACCEPT,
         .text = "ABC, -DEF",
         .refusals = 0},
        {.what = "Ctrl+Left twice",
         .initial = "ABC, DEF",
         .max_len = 10,
         .flags = 0,
         .keys = {{KEY_CTRL_LEFT}, {KEY_CTRL_LEFT}, {ch('-')}, enter},
         .result = FIELD_ACCEPT,
         .text = "-ABC, DEF",
         .refusals = 0},
        {.what = "Ctrl+Right",
         .initial = "ABC, DEF",
         .max_len = 10,
         .flags = FF_CURSOR_START,
         .keys = {{KEY_CTRL_RIGHT}, {ch('-')}, enter},
         .result = FIELD_ACCEPT,
         .text = "ABC, -DEF",
         .refusals = 0},
        {.what = "BackSpace",
         .initial = "abc",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_BACKSPACE}, enter},
         .result = FIELD_ACCEPT,
         .text = "ab",
         .refusals = 0},
        {.what = "BackSpace at the start",
         .initial = "abc",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_HOME}, {KEY_BACKSPACE}, enter},
         .result = FIELD_ACCEPT,
         .text = "abc",
         .refusals = 1},
        {.what = "Delete",
         .initial = "abc",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_HOME}, {KEY_DELETE}, enter},
         .result = FIELD_ACCEPT,
         .text = "bc",
         .refusals = 0},
        {.what = "Delete at the end",
         .initial = "abc",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_DELETE}, enter},
         .result = FIELD_ACCEPT,
         .text = "abc",
         .refusals = 1},
        {.what = "Shift+Delete erases",
         .initial = "abc def",
         .max_len = 10,
         .flags = 0,
         .keys = {{KEY_DELETE, platform::SHIFT_LEFT}, {ch('x')}, enter},
         .result = FIELD_ACCEPT,
         .text = "x",
         .refusals = 0},
        {.what = "End and Home",
         .initial = "bc",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_HOME}, {ch('a')}, {KEY_END}, {ch('d')}, enter},
         .result = FIELD_ACCEPT,
         .text = "abcd",
         .refusals = 0},
        {.what = "function key refused",
         .initial = "",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_F5}, enter},
         .result = FIELD_ACCEPT,
         .text = "",
         .refusals = 1},
        {.what = "without FF_FORM Tab, Up, Down do nothing",
         .initial = "",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_TAB}, {KEY_UP}, {KEY_DOWN}, {KEY_SHIFT_TAB}, {KEY_LEFT}, {KEY_RIGHT}, enter},
         .result = FIELD_ACCEPT,
         .text = "",
         .refusals = 0},
        {.what = "Tab",
         .initial = "",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_TAB}},
         .result = FIELD_NEXT,
         .text = "",
         .refusals = 0},
        {.what = "Up",
         .initial = "",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_UP}},
         .result = FIELD_PREV,
         .text = "",
         .refusals = 0},
        {.what = "Down",
         .initial = "",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_DOWN}},
         .result = FIELD_NEXT,
         .text = "",
         .refusals = 0},
        {.what = "Shift+Tab",
         .initial = "",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_SHIFT_TAB}},
         .result = FIELD_PREV,
         .text = "",
         .refusals = 0},
        {.what = "Right at the end",
         .initial = "ab",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_RIGHT}},
         .result = FIELD_NEXT,
         .text = "ab",
         .refusals = 0},
        {.what = "Left at the start",
         .initial = "ab",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_LEFT}, {KEY_LEFT}, {KEY_LEFT}},
         .result = FIELD_PREV,
         .text = "ab",
         .refusals = 0},
        {.what = "Ctrl+Left at the start",
         .initial = "ab",
         .max_len = 5,
         .flags = FF_FORM | FF_CURSOR_START,
         .keys = {{KEY_CTRL_LEFT}},
         .result = FIELD_PREV,
         .text = "ab",
         .refusals = 0},
        {.what = "Ctrl+Right at the end",
         .initial = "ab",
         .max_len = 5,
         .flags = FF_FORM,
         .keys = {{KEY_CTRL_RIGHT}},
         .result = FIELD_NEXT,
         .text = "ab",
         .refusals = 0},
        {.what = "check box off by a letter",
         .initial = "X",
         .max_len = 1,
         .flags = FF_CHECKBOX,
         .keys = {{ch('a')}, enter},
         .result = FIELD_ACCEPT,
         .text = " ",
         .refusals = 0},
        {.what = "check box on by the space bar",
         .initial = " ",
         .max_len = 1,
         .flags = FF_CHECKBOX,
         .keys = {{ch(' ')}, enter},
         .result = FIELD_ACCEPT,
         .text = "X",
         .refusals = 0},
        {.what = "Esc keeps what was typed",
         .initial = "ab",
         .max_len = 5,
         .flags = 0,
         .keys = {{ch('c')}, {KEY_ESC}},
         .result = FIELD_CANCEL,
         .text = "abc",
         .refusals = 0},
        {.what = "ESC character",
         .initial = "ab",
         .max_len = 5,
         .flags = 0,
         .keys = {{0x001B}},
         .result = FIELD_CANCEL,
         .text = "ab",
         .refusals = 0},
        {.what = "Ctrl+C",
         .initial = "ab",
         .max_len = 5,
         .flags = 0,
         .keys = {{KEY_CTRL_C}},
         .result = FIELD_CANCEL,
         .text = "ab",
         .refusals = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, since typeover mode stays on in the Tui: after a case that
        // presses Insert, "insertion in the middle" would overwrite the c instead of making "abc".
        ToolkitFixture f;
        script(f, c.keys);
        const Edited e = edit(f, c.initial, c.max_len, c.flags);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.text, c.text);
        // One 350 Hz tone for each refusal and no other sound; with no refusals the list has to be
        // empty.
        EXPECT_EQ(f.tone_frequencies(),
                  std::vector<unsigned>(static_cast<std::size_t>(c.refusals), 350));
    }
}

// The buffer can be right while the row still shows old characters, so this compares the cells
// themselves after each kind of change.
TEST(FieldEditor, ScreenFollowsTheText) {
    struct Case {
        std::string initial;
        std::vector<Key> keys;
        // All six places of the field, padded with blanks: "abcd" without its first letter must
        // show "bcd" and three blanks, with no second d left over at the end.
        std::string shown;  // columns 10 to 15
    };
    const Case cases[] = {
        {.initial = "ac", .keys = {{KEY_LEFT}, {ch('b')}}, .shown = "abc   "},
        {.initial = "abc", .keys = {{KEY_BACKSPACE}}, .shown = "ab    "},
        {.initial = "abcd", .keys = {{KEY_HOME}, {KEY_DELETE}}, .shown = "bcd   "},
        {.initial = "ab cd", .keys = {{KEY_CTRL_BACKSPACE}}, .shown = "ab    "},
        {.initial = "abcde", .keys = {{KEY_DELETE, platform::SHIFT_RIGHT}}, .shown = "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        ToolkitFixture f;
        script(f, c.keys);
        f.term.key(KEY_ENTER);
        edit(f, c.initial, 6, 0);
        EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 6), c.shown);
        // The blanked cells must keep the field's colours too, or a shortened text would leave a
        // gap in the bar.
        for (int col = FIELD_COL; col < FIELD_COL + 6; ++col)
            EXPECT_EQ(f.attr_of(FIELD_ROW, col), FIELD_ATTR) << "column " << col;
    }
}

TEST(FieldEditor, PreselectionShowsInverseVideo) {
    ToolkitFixture f;
    // The script is empty, so the edit stops at its first wait and the screen can be checked while
    // the text is still selected.
    f.run_until_waiting([&] { edit(f, "abc", 5, FF_PRESELECT); });
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 3), "abc");
    // Inverse video swaps the two halves of the attribute, 0x70 to 0x07; the first and the last
    // letter of "abc" are checked.
    EXPECT_EQ(f.attr_of(FIELD_ROW, FIELD_COL), 0x07);
    EXPECT_EQ(f.attr_of(FIELD_ROW, FIELD_COL + 2), 0x07);
}

TEST(FieldEditor, InsertTogglesTheCursorShapeAndModeIsKept) {
    ToolkitFixture f;
    f.term.key(KEY_ENTER);
    edit(f, "", 5, 0);
    // The terminal's shape is what the user sees, the screen's value what the toolkit last set;
    // both are checked so that they cannot drift apart.
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::underline);
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_INSERT_SHAPE);

    // The same fixture goes on, because the mode is kept in its Tui: Insert switches to typeover,
    // and the next edit gets no Insert and must still start in it.
    f.term.keys({KEY_INSERT, KEY_ENTER});
    edit(f, "", 5, 0);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::block);
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_TYPEOVER_SHAPE);

    f.term.key(KEY_ENTER);
    edit(f, "", 5, 0);
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_TYPEOVER_SHAPE)
        << "typeover stays for the next field";
}

TEST(FieldEditor, MonochromeShapes) {
    // The fixture takes a whole set of options, so the usual ones are copied and just the display
    // type is changed.
    platform::HeadlessTerminal::Options o = ToolkitFixture::quick_options();
    o.monochrome = true;
    ToolkitFixture f(o);
    f.term.keys({KEY_INSERT, KEY_ENTER});
    edit(f, "", 5, 0);
    // A monochrome display has a typeover shape of its own; the colour value would not do here.
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_MONO_TYPEOVER_SHAPE);
}

TEST(FieldEditor, MouseOnTheFieldAndOnButtons) {
    struct Case {
        const char* what;
        std::uint16_t flags;
        // A function instead of a list of keys, because clicks and keys are mixed and some cases
        // send a press without its release.
        std::function<void(platform::HeadlessTerminal&)> clicks;
        int result;
        std::string text;
    };
    // An OK/Cancel bar on row 20, columns 1 to 80: OK at 26-37, Cancel at 41-54.
    const Case cases[] = {
        {.what = "click beyond the text",
         .flags = 0,
         .clicks =
             [](auto& t) {
                 // The text "AB" fills columns 10 and 11. A click at 17 is past it, so the cursor
                 // goes right behind the B and the x is added there.
                 t.click(17, FIELD_ROW);
                 t.type("x");
                 t.key(KEY_ENTER);
             },
         .result = FIELD_ACCEPT,
         .text = "ABx"},
        {.what = "click on the first cell",
         .flags = 0,
         .clicks =
             [](auto& t) {
                 // Column 10 is the cell of the A; insertion is on, so the x goes before it and
                 // nothing is overwritten.
                 t.click(10, FIELD_ROW);
                 t.type("x");
                 t.key(KEY_ENTER);
             },
         .result = FIELD_ACCEPT,
         .text = "xAB"},
        {.what = "click on OK",
         .flags = 0,
         .clicks = [](auto& t) { t.click(30, 20); },
         .result = FIELD_ACCEPT,
         .text = "AB"},
        {.what = "click on Cancel",
         .flags = 0,
         .clicks = [](auto& t) { t.click(45, 20); },
         .result = FIELD_CANCEL,
         .text = "AB"},
        {.what = "click right of a form field",
         .flags = FF_FORM,
         .clicks = [](auto& t) { t.mouse(30, FIELD_ROW, platform::MOUSE_LEFT); },
         .result = FIELD_NEXT,
         .text = "AB"},
        {.what = "click left of a form field",
         .flags = FF_FORM,
         .clicks = [](auto& t) { t.mouse(3, FIELD_ROW, platform::MOUSE_LEFT); },
         .result = FIELD_PREV,
         .text = "AB"},
        {.what = "click beside a lone field",
         .flags = 0,
         .clicks =
             [](auto& t) {
                 // With no FF_FORM there is no neighbour to go to, so the click on the field's row
                 // is ignored and the Enter ends the edit.
                 t.click(30, FIELD_ROW);
                 t.key(KEY_ENTER);
             },
         .result = FIELD_ACCEPT,
         .text = "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        // The bar is drawn into the current window, so row 20 is made the window first. It has to
        // be on the screen before the edit starts, for the clicks at columns 30 and 45 to find a
        // button.
        set_text_window(f.ui, 20, 1, 20, 80);
        draw_button_bar(f.ui, OK_CANCEL_BUTTONS);
        c.clicks(f.term);
        const Edited e = edit(f, "AB", 10, c.flags);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.text, c.text);
        // A press that leaves a form field is not used up: the form can read it again to find the
        // field under the pointer. A poll is enough to show this, as it does not wait.
        if (c.result == FIELD_NEXT || c.result == FIELD_PREV) {
            Event ev;
            ASSERT_TRUE(poll_event(f.ui, ev)) << "the press is left for the next field";
            EXPECT_EQ(ev.ev_type, EventType::mouse);
        }
    }
}

// One click, press and release together, toggles the box once. The field has a single cell, so the
// cursor stays on it instead of moving behind the X.
TEST(FieldEditor, CheckBoxToggledByAClick) {
    ToolkitFixture f;
    f.term.click(FIELD_COL, FIELD_ROW);
    f.term.key(KEY_ENTER);
    const Edited e = edit(f, " ", 1, FF_CHECKBOX);
    EXPECT_EQ(e.result, FIELD_ACCEPT);
    EXPECT_EQ(e.text, "X");
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 1), "X");
    EXPECT_EQ(f.term.cursor_col(), FIELD_COL);
}

// F9 writes a time and pushes End: the field shows it with the cursor after it.
TEST(FieldEditor, HookThatDealsWithAKey) {
    ToolkitFixture f;
    int calls = 0;
    // Setting a hook hands back the one it replaces, so a caller can restore it; on a new fixture
    // that is an empty function.
    const FieldKeyHook before =
        set_field_key_hook(f.ui, [&](Tui& ui, Event& ev, char* text, int, int) {
            ++calls;
            // Returning 0 leaves the event to the editor, so Home and the pushed End work as
            // usual.
            if (ev.ev_type != EventType::key || ev.ev_code != KEY_F9) return 0;
            // Four digits and the terminating zero fill the five bytes that edit sets aside for a
            // max_len of 4; a longer text would run past the buffer.
            std::strcpy(text, "1350");
            Event end;
            end.ev_type = EventType::key;
            end.ev_code = KEY_END;
            // The editor's cursor is its own and does not follow the new text. End goes into the
            // queue and is read next, which puts the cursor behind the last digit.
            push_event(ui, end);
            // A result of 1 says that the key is dealt with; F9 would otherwise be refused like
            // other function keys.
            return 1;
        });
    EXPECT_FALSE(before);
    // Home first, so that the final column can come only from the pushed End. No Enter follows,
    // hence the run until the wait.
    f.term.keys({KEY_HOME, KEY_F9});
    f.run_until_waiting([&] { edit(f, "12", 4, 0); });
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 5), "1350 ");
    EXPECT_EQ(f.term.cursor_col(), FIELD_COL + 4);
    // Home, F9 and the pushed End: events pushed by a hook pass through the hook as well.
    EXPECT_EQ(calls, 3);
}

TEST(FieldEditor, HooksNestAndCanSwallowEvents) {
    ToolkitFixture f;
    std::vector<char> order;
    set_field_key_hook(f.ui, [&](Tui&, Event&, char*, int, int) {
        order.push_back('o');
        return 0;
    });
    // Putting in an empty hook is a way to get the present one out, so that the inner hook can be
    // built around it. The inner hook captures it by value and does not depend on this variable
    // afterwards.
    FieldKeyHook outer = set_field_key_hook(f.ui, FieldKeyHook{});
    set_field_key_hook(f.ui, [&, outer](Tui& ui, Event& ev, char* text, int cursor, int max_len) {
        order.push_back('i');
        // The low byte of a key code holds the character. Changing the type to consumed makes the
        // editor pass over the event although both hooks return 0.
        if (ev.ev_type == EventType::key && (ev.ev_code & 0xFF) == 'a')
            ev.ev_type = EventType::consumed;
        return outer(ui, ev, text, cursor, max_len);
    });
    f.term.type("ab");
    f.term.key(KEY_ENTER);
    EXPECT_EQ(edit(f, "", 5, 0).text, "b");
    // Three events, each seen by the inner hook and then the outer one; the swallowed a is still
    // passed on to the outer hook.
    EXPECT_EQ(order, (std::vector<char>{'i', 'o', 'i', 'o', 'i', 'o'}));
    // A swallowed key is not a refused one, so there is no tone.
    EXPECT_TRUE(f.term.tones().empty());
}

TEST(FieldEditor, DeleteAtCursorRewritesTheRest) {
    ToolkitFixture f;
    char text[8] = "abcd";
    set_text_window(f.ui, 1, 1, 25, 80);
    set_text_position(f.ui, FIELD_ROW, FIELD_COL);
    write_chars(f.ui, text);
    // The index and the screen cursor must point at the same character: index 1 is the b, shown
    // one column right of the field's start.
    set_text_position(f.ui, FIELD_ROW, FIELD_COL + 1);
    delete_at_cursor(f.ui, text, 1);
    EXPECT_STREQ(text, "acd");
    // The rest of the text moves one cell left and the cell it frees is blanked, so no second d
    // remains; the cursor goes back to where the b was.
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 4), "acd ");
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{FIELD_ROW, FIELD_COL + 1}));
}

}  // namespace

namespace {

// F1 while a field is edited shows the help of the operation; editing then goes on with
// the field, its screen and the cursor shape as they were.
TEST(FieldEditor, HelpInTheMiddleOfEditing) {
    // The null entry marks the end of the lines.
    const char* const field_help[] = {"Type the count of the shelf.", nullptr};
    ToolkitFixture f;
    f.ui.events.help_context = field_help;
    f.term.type("a");
    // F1 opens help, the Enter goes to help and the Esc closes it. Had the Enter reached the
    // field, the edit would have ended with "a"; had the Esc, it would have been cancelled.
    f.term.keys({tui::KEY_F1, tui::KEY_ENTER, tui::KEY_ESC});
    f.term.type("b");
    f.term.key(tui::KEY_ENTER);
    const Edited e = edit(f, "", 10, 0);
    EXPECT_EQ(e.result, tui::FIELD_ACCEPT) << "Enter inside help does nothing";
    EXPECT_EQ(e.text, "ab");
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 3), "ab ");
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::underline);
    // The help window saves the screen under it; a depth of 0 shows that the saved part was put
    // back and released.
    EXPECT_EQ(tui::saved_region_depth(f.ui), 0u);
}

}  // namespace
