/*
 * Drives the input dialogs through a headless terminal and checks three things: the cells drawn,
 * the text left in the caller's buffers, and the result code. Layout tests stop the dialog while
 * it waits for input and read the screen as it stands. Behaviour tests queue keys and clicks
 * first, then call the dialog, which consumes them until it returns. The later tests cover the
 * field key hook, which sees events inside the dialog and can open another dialog from there.
 */
#include "tui/input_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/choice_list.h"
#include "tui/field_editor.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::key_event;
using toolkit_testing::remaining_events;
using toolkit_testing::ToolkitFixture;

// Caller-owned storage that a field edits in place, so it has to outlive the dialog call. The
// array starts zeroed and holds 47 characters plus the terminator, enough for the widest field
// here (39); a longer initial text would overrun it.
struct Buffer {
    char text[48] = {};
    explicit Buffer(const char* initial = "") { std::strcpy(text, initial); }
};

// The button bar sets the minimum width. Its text is 29 characters, wider than "A [     ]" at 9,
// so the inside runs from column 27 to 55, with a blank column and then the frame on each side (25
// and 57).
TEST(InputDialog, ShortTextsMakeABoxTwentyNineWide) {
    ToolkitFixture f;
    Buffer b;
    InputField fields[] = {{"A [", b.text, "]", 5, 0}};
    Rect box{};
    f.run_until_waiting([&] { input_dialog(f.ui, -1, -1, {"Hi"}, fields); });
    box = {11, 25, 16, 57};
    EXPECT_EQ(f.char_of(box.top, box.left), 0xDA);
    EXPECT_EQ(f.char_of(box.bottom, box.right), 0xD9);
    EXPECT_EQ(f.text(12, 27, 2), "Hi");
    EXPECT_EQ(f.text(13, 27, 9), "A [     ]");
    EXPECT_EQ(f.text(15, 27, 29), " <Enter> OK     <Esc> Cancel ") << "the bar on field bottom + 2";
}

// The prompt has 41 characters and the field with its brackets 1 + 39 + 1 = 41, so both fill the
// inside from column 21 to 61. The empty last prompt line serves as the field's label and takes no
// row of its own. The cursor waits just after the bracket, in column 22.
TEST(InputDialog, TextInputLayout) {
    ToolkitFixture f;
    Buffer b;
    f.run_until_waiting([&] {
        text_input_dialog(f.ui, -1, -1, {"Enter Location information for form DSLG:", ""}, b.text,
                          39, 0);
    });
    // Box rows 11-16, columns 19-63: prompt on box row 2, the field on the next row.
    EXPECT_EQ(f.char_of(11, 19), 0xDA);
    EXPECT_EQ(f.char_of(16, 63), 0xD9);
    EXPECT_EQ(f.text(12, 21, 41), "Enter Location information for form DSLG:");
    EXPECT_EQ(f.text(13, 21, 41), "[" + std::string(39, ' ') + "]");
    EXPECT_EQ(f.term.cursor_row(), 13);
    EXPECT_EQ(f.term.cursor_col(), 22);
}

// A non-empty label gets a space before the bracket, while an empty one leaves the bracket alone.
// A leading caret centres the line and is not drawn: for "^ " the column is 27 + 6 / 2 - 1 = 29.
TEST(InputDialog, LabelsMadeFromTheLastPromptLine) {
    struct Case {
        std::string last;
        int label_col;
        std::string shown;
    };
    // Prompt "Search for:" (11) and a 20-wide field: the box is 29 wide inside, from column 25.
    const Case cases[] = {
        {.last = "Word:", .label_col = 27, .shown = "Word: ["},
        {.last = "", .label_col = 27, .shown = "["},
        {.last = "^ ", .label_col = 27 + (29 - 3 - 1 - 20 + 1) / 2 - 1, .shown = " ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.last << "'");
        ToolkitFixture f;
        Buffer b;
        f.run_until_waiting([&] {
            text_input_dialog(f.ui, -1, -1, {"Search for:", c.last}, b.text, 20, 0);
        });
        // The 21 extra columns are the 20 blanks of the empty field and its closing bracket.
        EXPECT_EQ(f.text(13, c.label_col, static_cast<int>(c.shown.size()) + 21),
                  c.shown + std::string(20, ' ') + "]");
    }
}

TEST(InputDialog, FieldsAndResults) {
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessTerminal&)> script;
        int result;
        std::string first, second;
    };
    // Two fields on rows 12 and 13, from column 32 ("One [" and "Two [" at 27); OK and
    // Cancel on row 15.
    const Case cases[] = {
        {.what = "Enter",
         .script =
             [](auto& t) {
                 t.type("ab");
                 t.key(KEY_ENTER);
             },
         .result = DIALOG_CONFIRMED,
         .first = "ab",
         .second = ""},
        {.what = "Tab from the second goes to the first",
         .script =
             [](auto& t) {
                 // The second Tab wraps round to the first field, where typing goes on after the
                 // text already there: "ab" becomes "abef".
                 t.type("ab");
                 t.key(KEY_TAB);
                 t.type("cd");
                 t.key(KEY_TAB);
                 t.type("ef");
                 t.key(KEY_ENTER);
             },
         .result = DIALOG_CONFIRMED,
         .first = "abef",
         .second = "cd"},
        {.what = "Up from the first goes to the last",
         .script =
             [](auto& t) {
                 t.key(KEY_UP);
                 t.type("x");
                 t.key(KEY_ENTER);
             },
         .result = DIALOG_CONFIRMED,
         .first = "",
         .second = "x"},
        {.what = "Esc keeps the buffers as typed",
         .script =
             [](auto& t) {
                 t.type("ab");
                 t.key(KEY_DOWN);
                 t.type("c");
                 t.key(KEY_ESC);
             },
         .result = DIALOG_CANCELLED,
         .first = "ab",
         .second = "c"},
        {.what = "Ctrl+C",
         .script = [](auto& t) { t.key(KEY_CTRL_C); },
         .result = DIALOG_CANCELLED,
         .first = "",
         .second = ""},
        {.what = "a press on the other field moves there",
         .script =
             [](auto& t) {
                 // Clicks take the column first and then the row, the reverse of the order used
                 // when reading the screen. Column 33 on row 13 lies inside the second field.
                 t.click(33, 13);
                 t.type("x");
                 t.key(KEY_ENTER);
             },
         .result = DIALOG_CONFIRMED,
         .first = "",
         .second = "x"},
        {.what = "a press beside the current field is ignored",
         .script =
             [](auto& t) {
                 // Row 12 is the first field's row, but its 8 columns end at 39, so column 50 hits
                 // neither field and the "x" still goes into the first.
                 t.click(50, 12);
                 t.type("x");
                 t.key(KEY_ENTER);
             },
         .result = DIALOG_CONFIRMED,
         .first = "x",
         .second = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        Buffer one, two;
        InputField fields[] = {{"One [", one.text, "]", 8, 0}, {"Two [", two.text, "]", 8, 0}};
        // The script only queues input, so the cells captured next still show the screen as it was
        // before the dialog.
        c.script(f.term);
        const auto before = f.cells();
        EXPECT_EQ(input_dialog(f.ui, 10, 25, {"Numbers"}, fields), c.result);
        EXPECT_STREQ(one.text, c.first.c_str());
        EXPECT_STREQ(two.text, c.second.c_str());
        // However the dialog ends, it must put back the cells it covered, release its saved region
        // and hide the cursor again.
        EXPECT_EQ(f.cells(), before);
        EXPECT_EQ(saved_region_depth(f.ui), 0u);
        EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::hidden);
    }
}

// The first run only finds out where the bar is drawn. Each click then goes to a fresh fixture
// with the same prompt and field width, which puts the bar in the same place.
TEST(InputDialog, ButtonClicks) {
    ToolkitFixture f;
    Buffer b;
    f.run_until_waiting([&] { text_input_dialog(f.ui, -1, -1, {"Name:"}, b.text, 10, 0); });
    const ButtonBar bar = f.ui.button_bar;
    for (int code : {DIALOG_CONFIRMED, DIALOG_CANCELLED}) {
        ToolkitFixture g;
        Buffer c;
        g.term.click(code == DIALOG_CONFIRMED ? bar.left + 2 : bar.end - 3, bar.row);
        EXPECT_EQ(text_input_dialog(g.ui, -1, -1, {"Name:"}, c.text, 10, 0), code);
    }
}

TEST(InputDialog, CheckBoxFieldToggledByAnyKeyOrClick) {
    ToolkitFixture f;
    Buffer box("X");
    InputField fields[] = {{"^[", box.text, "] Print Daily Totals", 1, FF_CHECKBOX}};
    f.run_until_waiting(
        [&] { input_dialog(f.ui, 5, -1, {"If settings are OK press <Enter> to print."}, fields); });
    // The waiting cursor marks the check box cell, and the second run reuses its position as the
    // click target. The text is read from one column to the left, to take in the bracket.
    const int col = f.term.cursor_col();
    const int row = f.term.cursor_row();
    EXPECT_EQ(row, 7);
    EXPECT_EQ(f.text(row, col - 1, 22), "[X] Print Daily Totals");

    ToolkitFixture g;
    Buffer box2("X");
    InputField fields2[] = {{"^[", box2.text, "] Print Daily Totals", 1, FF_CHECKBOX}};
    // Three toggles starting from "X": the letter clears it, the first click sets it and the
    // second clears it, leaving a space. The letter itself is never stored, and Enter confirms
    // instead of toggling.
    g.term.type("a");
    g.term.click(col, row);
    g.term.click(col, row);
    g.term.key(KEY_ENTER);
    EXPECT_EQ(input_dialog(g.ui, 5, -1, {"If settings are OK press <Enter> to print."}, fields2),
              DIALOG_CONFIRMED);
    EXPECT_STREQ(box2.text, " ");
}

// The owner's hook keeps working inside the dialog and is back in place afterwards.
TEST(InputDialog, EarlierHookRunsInsideAndIsPutBack) {
    ToolkitFixture f;
    int seen = 0;
    // Returning 0 leaves the event to the dialog, so the digits are still entered and Enter still
    // confirms.
    set_field_key_hook(f.ui, [&](Tui&, Event& ev, char*, int, int) {
        if (ev.ev_type == EventType::key) ++seen;
        return 0;
    });
    Buffer b;
    f.term.type("12");
    f.term.key(KEY_ENTER);
    EXPECT_EQ(text_input_dialog(f.ui, -1, -1, {"Time:"}, b.text, 4, FF_DIGITS), DIALOG_CONFIRMED);
    // Two digits and Enter make three key events, so the hook also sees the key that closes the
    // dialog.
    EXPECT_EQ(seen, 3);
    Event ev = key_event(KEY_F9);
    char text[2] = "";
    // Setting a hook returns the one it replaces. Calling that one directly with a key event shows
    // whose it is, by raising the owner's counter from 3 to 4.
    FieldKeyHook back = set_field_key_hook(f.ui, {});
    ASSERT_TRUE(back);
    back(f.ui, ev, text, 0, 1);
    EXPECT_EQ(seen, 4) << "the hook in place after the dialog is the owner's";
}

// Ctrl+C in a choice list opened from inside an input dialog: both close, each seeing Esc,
// and the main loop gets the cancel key once.
TEST(InputDialog, CtrlCClosesNestedDialogsAndArrivesOnceAtTheTop) {
    ToolkitFixture f;
    // Starts at a value the cancelled list does not return, so the later check for 0 also proves
    // that the list was opened.
    int inner = -1;
    set_field_key_hook(f.ui, [&](Tui& ui, Event& ev, char*, int, int) {
        if (ev.ev_type != EventType::key || ev.ev_code != KEY_F9) return 0;
        const ChoiceItem items[] = {{1, "`One"}, {2, "`Two"}};
        inner = choice_list(ui, 3, 3, items, 0);
        // Non-zero tells the dialog that F9 has been dealt with; other events return 0 above and
        // take their normal course.
        return 1;
    });
    Buffer b;
    f.term.keys({KEY_F9, KEY_CTRL_C});
    const auto before = f.cells();
    EXPECT_EQ(text_input_dialog(f.ui, -1, -1, {"Number:"}, b.text, 7, 0), DIALOG_CANCELLED);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(f.cells(), before);
    EXPECT_EQ(remaining_events(f), std::vector<Event>{key_event(KEY_CANCEL_ALL)});
}

}  // namespace
