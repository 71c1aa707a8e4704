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
constexpr std::uint8_t FIELD_ATTR = 0x70;

struct Key {
    std::uint16_t code;
    std::uint8_t shift = 0;
};

std::uint16_t ch(char c) {
    return platform::key_for_char(c);
}

struct Edited {
    int result;
    std::string text;
};

// Edits a field of max_len on row 5 from column 10, black on white, over a blank row.
Edited edit(ToolkitFixture& f, const std::string& initial, int max_len, std::uint16_t flags) {
    std::vector<char> buffer(static_cast<std::size_t>(max_len) + 1, '\0');
    std::memcpy(buffer.data(), initial.data(), initial.size());
    set_text_window(f.ui, FIELD_ROW, 1, FIELD_ROW, 80);
    set_background_colour(f.ui, WHITE);
    set_text_colour(f.ui, BLACK);
    clear_window(f.ui);
    set_text_window(f.ui, 1, 1, 25, 80);
    set_text_colour(f.ui, BLACK);
    set_background_colour(f.ui, WHITE);
    set_text_position(f.ui, FIELD_ROW, FIELD_COL);
    const int result = edit_field(f.ui, buffer.data(), max_len, flags);
    return {result, buffer.data()};
}

void script(ToolkitFixture& f, const std::vector<Key>& keys) {
    for (const Key& k : keys)
        f.term.key(k.code, k.shift);
}

TEST(FieldEditor, KeysAndFlags) {
    struct Case {
        const char* what;
        std::string initial;
        int max_len;
        std::uint16_t flags;
        std::vector<Key> keys;
        int result;
        std::string text;
        int refusals;
    };
    const Key enter{KEY_ENTER};
    const Case cases[] = {
        {"full field needs all digits",
         "123",
         4,
         FF_FULL | FF_DIGITS,
         {enter, {ch('4')}, enter},
         FIELD_ACCEPT,
         "1234",
         1},
        {"digits only", "", 5, FF_DIGITS, {{ch('a')}, {ch('1')}, enter}, FIELD_ACCEPT, "1", 1},
        {"capitals", "", 5, FF_UPPER, {{ch('a')}, {ch('b')}, enter}, FIELD_ACCEPT, "AB", 0},
        // Code page 437 letters, as a UTF-8 terminal's ü, é, ñ and ô arrive: taken, and
        // in capitals where the code page has them; not in a digits field, not a symbol.
        {"code page letters",
         "",
         8,
         0,
         {{0x0081}, {0x0082}, {0x00A4}, {0x0093}, {0x00E1}, enter},
         FIELD_ACCEPT,
         "\x81\x82\xA4\x93\xE1",
         0},
        {"code page letters in capitals",
         "",
         8,
         FF_UPPER,
         {{0x0081}, {0x0082}, {0x00A4}, {0x0093}, enter},
         FIELD_ACCEPT,
         "\x9A\x90\xA5\x93",
         0},
        {"no code page letter in a digits field",
         "",
         5,
         FF_DIGITS,
         {{0x0081}, {ch('7')}, enter},
         FIELD_ACCEPT,
         "7",
         1},
        {"a box drawing character is no letter",
         "",
         5,
         0,
         {{0x00C4}, {0x0081}, enter},
         FIELD_ACCEPT,
         "\x81",
         1},
        {"preselect replaced by the first key",
         "abc",
         5,
         FF_PRESELECT,
         {{ch('x')}, enter},
         FIELD_ACCEPT,
         "x",
         0},
        {"preselect kept after Right",
         "abc",
         5,
         FF_PRESELECT,
         {{KEY_RIGHT}, {ch('d')}, enter},
         FIELD_ACCEPT,
         "abcd",
         0},
        {"preselect erased by Delete",
         "abc",
         5,
         FF_PRESELECT,
         {{KEY_DELETE}, enter},
         FIELD_ACCEPT,
         "",
         0},
        {"full field refuses insertion",
         "ABCD",
         4,
         0,
         {{ch('x')}, {KEY_HOME}, {ch('x')}, enter},
         FIELD_ACCEPT,
         "ABCD",
         2},
        {"full field in typeover",
         "ABCD",
         4,
         0,
         {{KEY_INSERT}, {ch('x')}, {KEY_HOME}, {ch('x')}, enter},
         FIELD_ACCEPT,
         "xBCD",
         1},
        {"insertion in the middle",
         "ac",
         5,
         0,
         {{KEY_LEFT}, {ch('b')}, enter},
         FIELD_ACCEPT,
         "abc",
         0},
        {"typeover at the end extends",
         "ab",
         5,
         0,
         {{KEY_INSERT}, {KEY_LEFT}, {ch('x')}, {ch('y')}, enter},
         FIELD_ACCEPT,
         "axy",
         0},
        {"Ctrl+BackSpace takes the blank with the word",
         "AB CD",
         10,
         0,
         {{KEY_CTRL_BACKSPACE}, enter},
         FIELD_ACCEPT,
         "AB",
         0},
        {"Ctrl+BackSpace on one word",
         "ABC",
         10,
         0,
         {{KEY_CTRL_BACKSPACE}, enter},
         FIELD_ACCEPT,
         "",
         0},
        {"Ctrl+BackSpace inside a word",
         "AB CDE FG",
         10,
         FF_CURSOR_START,
         {{KEY_CTRL_RIGHT}, {KEY_RIGHT}, {KEY_CTRL_BACKSPACE}, enter},
         FIELD_ACCEPT,
         "AB FG",
         0},
        {"Ctrl+Left over punctuation",
         "ABC, DEF",
         10,
         0,
         {{KEY_CTRL_LEFT}, {ch('-')}, enter},
         FIELD_ACCEPT,
         "ABC, -DEF",
         0},
        {"Ctrl+Left twice",
         "ABC, DEF",
         10,
         0,
         {{KEY_CTRL_LEFT}, {KEY_CTRL_LEFT}, {ch('-')}, enter},
         FIELD_ACCEPT,
         "-ABC, DEF",
         0},
        {"Ctrl+Right",
         "ABC, DEF",
         10,
         FF_CURSOR_START,
         {{KEY_CTRL_RIGHT}, {ch('-')}, enter},
         FIELD_ACCEPT,
         "ABC, -DEF",
         0},
        {"BackSpace", "abc", 5, 0, {{KEY_BACKSPACE}, enter}, FIELD_ACCEPT, "ab", 0},
        {"BackSpace at the start",
         "abc",
         5,
         0,
         {{KEY_HOME}, {KEY_BACKSPACE}, enter},
         FIELD_ACCEPT,
         "abc",
         1},
        {"Delete", "abc", 5, 0, {{KEY_HOME}, {KEY_DELETE}, enter}, FIELD_ACCEPT, "bc", 0},
        {"Delete at the end", "abc", 5, 0, {{KEY_DELETE}, enter}, FIELD_ACCEPT, "abc", 1},
        {"Shift+Delete erases",
         "abc def",
         10,
         0,
         {{KEY_DELETE, platform::SHIFT_LEFT}, {ch('x')}, enter},
         FIELD_ACCEPT,
         "x",
         0},
        {"End and Home",
         "bc",
         5,
         0,
         {{KEY_HOME}, {ch('a')}, {KEY_END}, {ch('d')}, enter},
         FIELD_ACCEPT,
         "abcd",
         0},
        {"function key refused", "", 5, 0, {{KEY_F5}, enter}, FIELD_ACCEPT, "", 1},
        {"without FF_FORM Tab, Up, Down do nothing",
         "",
         5,
         0,
         {{KEY_TAB}, {KEY_UP}, {KEY_DOWN}, {KEY_SHIFT_TAB}, {KEY_LEFT}, {KEY_RIGHT}, enter},
         FIELD_ACCEPT,
         "",
         0},
        {"Tab", "", 5, FF_FORM, {{KEY_TAB}}, FIELD_NEXT, "", 0},
        {"Up", "", 5, FF_FORM, {{KEY_UP}}, FIELD_PREV, "", 0},
        {"Down", "", 5, FF_FORM, {{KEY_DOWN}}, FIELD_NEXT, "", 0},
        {"Shift+Tab", "", 5, FF_FORM, {{KEY_SHIFT_TAB}}, FIELD_PREV, "", 0},
        {"Right at the end", "ab", 5, FF_FORM, {{KEY_RIGHT}}, FIELD_NEXT, "ab", 0},
        {"Left at the start",
         "ab",
         5,
         FF_FORM,
         {{KEY_LEFT}, {KEY_LEFT}, {KEY_LEFT}},
         FIELD_PREV,
         "ab",
         0},
        {"Ctrl+Left at the start",
         "ab",
         5,
         FF_FORM | FF_CURSOR_START,
         {{KEY_CTRL_LEFT}},
         FIELD_PREV,
         "ab",
         0},
        {"Ctrl+Right at the end", "ab", 5, FF_FORM, {{KEY_CTRL_RIGHT}}, FIELD_NEXT, "ab", 0},
        {"check box off by a letter",
         "X",
         1,
         FF_CHECKBOX,
         {{ch('a')}, enter},
         FIELD_ACCEPT,
         " ",
         0},
        {"check box on by the space bar",
         " ",
         1,
         FF_CHECKBOX,
         {{ch(' ')}, enter},
         FIELD_ACCEPT,
         "X",
         0},
        {"Esc keeps what was typed", "ab", 5, 0, {{ch('c')}, {KEY_ESC}}, FIELD_CANCEL, "abc", 0},
        {"ESC character", "ab", 5, 0, {{0x001B}}, FIELD_CANCEL, "ab", 0},
        {"Ctrl+C", "ab", 5, 0, {{KEY_CTRL_C}}, FIELD_CANCEL, "ab", 0},
    };
    for (const Case& c : cases) {
        ToolkitFixture f;
        script(f, c.keys);
        const Edited e = edit(f, c.initial, c.max_len, c.flags);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.text, c.text) << c.what;
        EXPECT_EQ(f.tone_frequencies(),
                  std::vector<unsigned>(static_cast<std::size_t>(c.refusals), 350))
            << c.what;
    }
}

TEST(FieldEditor, ScreenFollowsTheText) {
    struct Case {
        std::string initial;
        std::vector<Key> keys;
        std::string shown;  // columns 10 to 15
    };
    const Case cases[] = {
        {"ac", {{KEY_LEFT}, {ch('b')}}, "abc   "},
        {"abc", {{KEY_BACKSPACE}}, "ab    "},
        {"abcd", {{KEY_HOME}, {KEY_DELETE}}, "bcd   "},
        {"ab cd", {{KEY_CTRL_BACKSPACE}}, "ab    "},
        {"abcde", {{KEY_DELETE, platform::SHIFT_RIGHT}}, "      "},
    };
    for (const Case& c : cases) {
        ToolkitFixture f;
        script(f, c.keys);
        f.term.key(KEY_ENTER);
        edit(f, c.initial, 6, 0);
        EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 6), c.shown) << c.initial;
        for (int col = FIELD_COL; col < FIELD_COL + 6; ++col)
            EXPECT_EQ(f.attr_of(FIELD_ROW, col), FIELD_ATTR) << c.initial << " column " << col;
    }
}

TEST(FieldEditor, PreselectionShowsInverseVideo) {
    ToolkitFixture f;
    f.run_until_waiting([&] { edit(f, "abc", 5, FF_PRESELECT); });
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 3), "abc");
    EXPECT_EQ(f.attr_of(FIELD_ROW, FIELD_COL), 0x07);
    EXPECT_EQ(f.attr_of(FIELD_ROW, FIELD_COL + 2), 0x07);
}

TEST(FieldEditor, InsertTogglesTheCursorShapeAndModeIsKept) {
    ToolkitFixture f;
    f.term.key(KEY_ENTER);
    edit(f, "", 5, 0);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::underline);
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_INSERT_SHAPE);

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
    platform::HeadlessTerminal::Options o = ToolkitFixture::quick_options();
    o.monochrome = true;
    ToolkitFixture f(o);
    f.term.keys({KEY_INSERT, KEY_ENTER});
    edit(f, "", 5, 0);
    EXPECT_EQ(f.ui.screen.cursor_shape, FIELD_MONO_TYPEOVER_SHAPE);
}

TEST(FieldEditor, MouseOnTheFieldAndOnButtons) {
    struct Case {
        const char* what;
        std::uint16_t flags;
        std::function<void(platform::HeadlessTerminal&)> clicks;
        int result;
        std::string text;
    };
    // An OK/Cancel bar on row 20, columns 1 to 80: OK at 26-37, Cancel at 41-54.
    const Case cases[] = {
        {"click beyond the text", 0,
         [](auto& t) {
             t.click(17, FIELD_ROW);
             t.type("x");
             t.key(KEY_ENTER);
         },
         FIELD_ACCEPT, "ABx"},
        {"click on the first cell", 0,
         [](auto& t) {
             t.click(10, FIELD_ROW);
             t.type("x");
             t.key(KEY_ENTER);
         },
         FIELD_ACCEPT, "xAB"},
        {"click on OK", 0, [](auto& t) { t.click(30, 20); }, FIELD_ACCEPT, "AB"},
        {"click on Cancel", 0, [](auto& t) { t.click(45, 20); }, FIELD_CANCEL, "AB"},
        {"click right of a form field", FF_FORM,
         [](auto& t) { t.mouse(30, FIELD_ROW, platform::MOUSE_LEFT); }, FIELD_NEXT, "AB"},
        {"click left of a form field", FF_FORM,
         [](auto& t) { t.mouse(3, FIELD_ROW, platform::MOUSE_LEFT); }, FIELD_PREV, "AB"},
        {"click beside a lone field", 0,
         [](auto& t) {
             t.click(30, FIELD_ROW);
             t.key(KEY_ENTER);
         },
         FIELD_ACCEPT, "AB"},
    };
    for (const Case& c : cases) {
        ToolkitFixture f;
        set_text_window(f.ui, 20, 1, 20, 80);
        draw_button_bar(f.ui, OK_CANCEL_BUTTONS);
        c.clicks(f.term);
        const Edited e = edit(f, "AB", 10, c.flags);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.text, c.text) << c.what;
        if (c.result == FIELD_NEXT || c.result == FIELD_PREV) {
            Event ev;
            ASSERT_EQ(poll_event(f.ui, ev), 1)
                << c.what << ": the press is left for the next field";
            EXPECT_EQ(ev.ev_type, EV_MOUSE);
        }
    }
}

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
    const FieldKeyHook before =
        set_field_key_hook(f.ui, [&](Tui& ui, Event& ev, char* text, int, int) {
            ++calls;
            if (ev.ev_type != EV_KEY || ev.ev_code != KEY_F9) return 0;
            std::strcpy(text, "1350");
            Event end;
            end.ev_type = EV_KEY;
            end.ev_code = KEY_END;
            push_event(ui, end);
            return 1;
        });
    EXPECT_FALSE(before);
    f.term.keys({KEY_HOME, KEY_F9});
    f.run_until_waiting([&] { edit(f, "12", 4, 0); });
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 5), "1350 ");
    EXPECT_EQ(f.term.cursor_col(), FIELD_COL + 4);
    EXPECT_EQ(calls, 3);
}

TEST(FieldEditor, HooksNestAndCanSwallowEvents) {
    ToolkitFixture f;
    std::vector<char> order;
    set_field_key_hook(f.ui, [&](Tui&, Event&, char*, int, int) {
        order.push_back('o');
        return 0;
    });
    FieldKeyHook outer = set_field_key_hook(f.ui, FieldKeyHook{});
    set_field_key_hook(f.ui, [&, outer](Tui& ui, Event& ev, char* text, int cursor, int max_len) {
        order.push_back('i');
        if (ev.ev_type == EV_KEY && (ev.ev_code & 0xFF) == 'a') ev.ev_type = EV_CONSUMED;
        return outer(ui, ev, text, cursor, max_len);
    });
    f.term.type("ab");
    f.term.key(KEY_ENTER);
    EXPECT_EQ(edit(f, "", 5, 0).text, "b");
    EXPECT_EQ(order, (std::vector<char>{'i', 'o', 'i', 'o', 'i', 'o'}));
    EXPECT_TRUE(f.term.tones().empty());
}

TEST(FieldEditor, DeleteAtCursorRewritesTheRest) {
    ToolkitFixture f;
    char text[8] = "abcd";
    set_text_window(f.ui, 1, 1, 25, 80);
    set_text_position(f.ui, FIELD_ROW, FIELD_COL);
    write_chars(f.ui, text);
    set_text_position(f.ui, FIELD_ROW, FIELD_COL + 1);
    delete_at_cursor(f.ui, text, 1);
    EXPECT_STREQ(text, "acd");
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 4), "acd ");
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{FIELD_ROW, FIELD_COL + 1}));
}

}  // namespace

namespace {

// F1 while a field is edited shows the help of the operation; editing then goes on with
// the field, its screen and the cursor shape as they were.
TEST(FieldEditor, HelpInTheMiddleOfEditing) {
    const char* const field_help[] = {"Type the count of the shelf.", nullptr};
    ToolkitFixture f;
    f.ui.events.help_context = field_help;
    f.term.type("a");
    f.term.keys({tui::KEY_F1, tui::KEY_ENTER, tui::KEY_ESC});
    f.term.type("b");
    f.term.key(tui::KEY_ENTER);
    const Edited e = edit(f, "", 10, 0);
    EXPECT_EQ(e.result, tui::FIELD_ACCEPT) << "Enter inside help does nothing";
    EXPECT_EQ(e.text, "ab");
    EXPECT_EQ(f.text(FIELD_ROW, FIELD_COL, 3), "ab ");
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::underline);
    EXPECT_EQ(tui::saved_region_depth(f.ui), 0u);
}

}  // namespace
