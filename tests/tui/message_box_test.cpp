/*
 * Opens boxes on a headless terminal and compares the cells, attributes, tones and answers they
 * give with positions worked out by hand. A box call returns once its body has run or an answer
 * has arrived, so a test looks from inside the body, queues input before the call, or stops the
 * box in its wait with run_until_waiting and inspects it there. The table-driven tests build a new
 * ToolkitFixture for each case, so queued input and recorded tones don't carry over. Later tests
 * cover restoring the screen, the button row and Ctrl+C passing up through nested boxes.
 */
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::key_event;
using toolkit_testing::remaining_events;
using toolkit_testing::ToolkitFixture;

constexpr std::uint8_t BOX_ATTR = 0x70;  // black on white

std::string a(int n, char c = 'a') {
    return std::string(static_cast<std::size_t>(n), c);
}

// The box a text_box draws: its frame corners and interior, and its shadow.
TEST(TextBox, SizeAndPlacement) {
    // A row or column of -1 centres the box on that axis. The expected box includes the frame:
    // three lines of 20 characters need 20 + 2 blanks + 2 frame columns = 24 (29 to 52) and 3 + 2
    // = 5 rows (11 to 15).
    struct Case {
        BoxLines lines;
        int row, col;
        Rect box;
    };
    const Case cases[] = {
        {.lines = {a(20), a(20), a(20)}, .row = -1, .col = -1, .box = {11, 29, 15, 52}},
        {.lines = {"\t^T", a(20), a(20)},
         .row = -1,
         .col = -1,
         .box = {11, 29, 14, 52}},  // a title takes no row
        {.lines = {"T", a(20), a(20)}, .row = -1, .col = -1, .box = {11, 29, 15, 52}},
        {.lines = {"Is Information OK?"}, .row = 6, .col = -1, .box = {6, 30, 8, 51}},
        {.lines = {"x", "\a,"},
         .row = 3,
         .col = 4,
         .box = {3, 4, 5, 9}},  // the tone line takes no row but counts in width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        ToolkitFixture f;
        // Filled in by the body and compared after the call, so a body that did not run fails the
        // test too.
        Rect seen{};
        text_box(f.ui, c.row, c.col, c.lines, [&](Tui& ui) {
            seen = get_text_window(ui);
            EXPECT_EQ(f.char_of(c.box.top, c.box.left), 0xDA);
            EXPECT_EQ(f.char_of(c.box.bottom, c.box.right), 0xD9);
            EXPECT_EQ(f.attr_of(c.box.top + 1, c.box.left + 1), BOX_ATTR);
            // The shadow lies one row down and two columns right. For the first box (rows 11-15,
            // columns 29-52) it covers (12,53), (16,54) and (16,31), but neither (16,30) nor
            // (11,53).
            EXPECT_EQ(f.attr_of(c.box.top + 1, c.box.right + 1), SHADOW_ATTR);
            EXPECT_EQ(f.attr_of(c.box.bottom + 1, c.box.right + 2), SHADOW_ATTR);
            EXPECT_EQ(f.attr_of(c.box.bottom + 1, c.box.left + 2), SHADOW_ATTR);
            EXPECT_NE(f.attr_of(c.box.bottom + 1, c.box.left + 1), SHADOW_ATTR);
            EXPECT_NE(f.attr_of(c.box.top, c.box.right + 1), SHADOW_ATTR);
            return 0;
        });
        EXPECT_EQ(seen, c.box);
    }
}

TEST(TextBox, TitleOnTheFrameAndCentredLines) {
    ToolkitFixture f;
    const BoxLines lines = {"\t^\xB4 T \xC3", a(40, 'w'), "^" + a(20, 'c'), "plain"};
    // The 40-character line makes the box 44 columns wide. The five-character title leaves 39
    // columns, 20 before it and 19 after, so it starts at window column 21. The line of 20 leaves
    // 24, split 12 and 12, so it starts at column 13. An unmarked line starts at column 3, after
    // the frame and a blank.
    text_box(f.ui, 2, 5, lines, [&](Tui&) {
        // Box columns 5 to 48; window column k is screen column 4 + k.
        EXPECT_EQ(f.char_of(2, 5), 0xDA);
        EXPECT_EQ(f.char_of(2, 48), 0xBF);
        EXPECT_EQ(f.text(2, 24, 7), "─┤ T ├─") << "title centred at window column 21";
        EXPECT_EQ(f.text(3, 7, 40), a(40, 'w'));
        EXPECT_EQ(f.text(4, 16, 22), " " + a(20, 'c') + " ") << "window column 13";
        EXPECT_EQ(f.text(5, 6, 8), " plain  ");
        return 0;
    });
}

TEST(TextBox, ToneLinePlaysBeforeTheBodyRuns) {
    ToolkitFixture f;
    std::vector<unsigned> heard;
    Rect box{};
    text_box(f.ui, -1, -1,
             {"Please reset the printer before using it again!", "^Press any key to continue...",
              "\a!,\""},
             [&](Tui& ui) {
                 heard = f.tone_frequencies();
                 box = get_text_window(ui);
                 return 0;
             });
    // A tone character sounds at ten times its character code: '!' is 33 and gives 330, ',' is 44
    // and gives 440, '"' is 34 and gives 340.
    EXPECT_EQ(heard, (std::vector<unsigned>{330, 440, 340}));
    EXPECT_EQ(box.bottom - box.top, 3) << "two shown lines";
}

TEST(TextBox, TheMarkupsToneLinesAreReadInOnePlace) {
    const BoxText text = parse_box_lines({"a", "\a,!", "^b", "\a7"}, {660});
    EXPECT_EQ(text.lines, (BoxLines{"a", "^b"}));
    EXPECT_EQ(text.tones, (Tones{440, 330, 550, 660})) << "the lines' tones, then the given ones";
    // The longest tone line sets this width, its leading \a included: "\a,!" counts 3 and "\a7"
    // counts 2. The box can therefore be wider than its shown lines need.
    EXPECT_EQ(text.min_width, 3u);
}

// Tones given beside the lines sound once the lines are on the screen, before the body,
// and take neither a row nor a column (the markup's tone line of the same tones widens the
// box to 9: see SizeAndPlacement).
TEST(TextBox, GivenTonesSoundAfterTheLinesAndTakeNoRoom) {
    ToolkitFixture f;
    std::vector<unsigned> heard;
    Rect box{};
    std::string shown;
    text_box(f.ui, 3, 4, BoxText{.lines = {"x"}, .tones = {440, 330}}, [&](Tui& ui) {
        heard = f.tone_frequencies();
        box = get_text_window(ui);
        shown = f.text(4, 6, 1);
        return 0;
    });
    EXPECT_EQ(heard, (std::vector<unsigned>{440, 330}));
    // One character, two blanks and two frame columns make five columns, 4 to 8.
    EXPECT_EQ(box, (Rect{3, 4, 5, 8}));
    EXPECT_EQ(shown, "x");
}

TEST(MessageBox, NoticeAndMessageBoxesSoundTheirGivenTones) {
    ToolkitFixture f;
    // The answer has to be queued before the call, since the box waits for input and nothing else
    // can supply it.
    f.term.key(KEY_ENTER);
    notice_box(f.ui, {"Invalid date!"}, {440});
    f.term.type("n");
    EXPECT_EQ(message_box(f.ui, -1, -1, {"Sure?", "\a!"}, YES_NO_BUTTONS, {660}), 'N');
    // One fixture records both boxes, so the list also proves the order: the notice's 440, then
    // the message box's own "\a!" line (330), then the tone given beside it.
    EXPECT_EQ(f.tone_frequencies(), (std::vector<unsigned>{440, 330, 660}));
}

// No box leaves a trace: every cell, the text state and the saved regions are as before.
TEST(TextBox, EveryKindOfBoxRestoresTheScreen) {
    const std::vector<std::function<void(ToolkitFixture&)>> boxes = {
        [](ToolkitFixture& f) {
            text_box(f.ui, 4, 9, {"a", "^b"}, [](Tui&) { return 7; });
        },
        [](ToolkitFixture& f) {
            f.term.key(KEY_ENTER);
            notice_box(f.ui, {"Invalid date!", "^Press any key to continue..."});
        },
        [](ToolkitFixture& f) {
            f.term.type("y");
            EXPECT_EQ(message_box(f.ui, -1, -1, {"\t^Quit", "Sure?", "\a,"}, YES_NO_BUTTONS), 'Y');
        },
    };
    for (const auto& open_and_close : boxes) {
        ToolkitFixture f;
        // The window, colours, position and cursor are set to distinctive values so that a box
        // which merely reset them to defaults would be caught.
        set_text_window(f.ui, 3, 3, 20, 70);
        set_text_colour(f.ui, 14);
        set_background_colour(f.ui, 4);
        set_text_position(f.ui, 5, 6);
        set_cursor_shape(f.ui, CURSOR_UNDERLINE);
        const TextState state = save_text_state(f.ui);
        const auto before = f.cells();
        open_and_close(f);
        EXPECT_EQ(f.cells(), before);
        EXPECT_EQ(save_text_state(f.ui), state);
        EXPECT_EQ(f.ui.screen.cursor_shape, CURSOR_UNDERLINE);
        // A box that saved the cells under it must also drop that saved copy; a leftover entry
        // would be restored by the wrong box later.
        EXPECT_EQ(saved_region_depth(f.ui), 0u);
    }
}

TEST(ButtonBar, PlainTextAndWidths) {
    ToolkitFixture f;
    // The count includes the three tabs that stand for the gap: " Yes " (5) + 3 + " No " (4) = 12.
    // For OK and Cancel it is 12 + 3 + 14 = 29. The text stays in ui.button_bar.text until the
    // next call replaces it.
    EXPECT_EQ(label_plain_text(f.ui, YES_NO_BUTTONS), 12);
    EXPECT_EQ(f.ui.button_bar.text, " Yes \t\t\t No ");
    EXPECT_EQ(label_plain_text(f.ui, OK_CANCEL_BUTTONS), 29);
    EXPECT_EQ(f.ui.button_bar.text, " <Enter> OK \t\t\t <Esc> Cancel ");
    // The key comes from the label's mark: a marked letter gives its capital, while the Enter and
    // Esc labels give the control codes 13 and 27.
    EXPECT_EQ(button_key(OK_CANCEL_BUTTONS[0]), '\r');
    EXPECT_EQ(button_key(YES_NO_CANCEL_BUTTONS[2]), 27);
    EXPECT_EQ(button_key(YES_NO_BUTTONS[1]), 'N');
    EXPECT_EQ(button_key(Button{1, "Plain"}), std::nullopt) << "no mark: no key";
    EXPECT_EQ(button_key(Button{1, "Mark at the end`"}), std::nullopt)
        << "a mark with nothing after";
}

// "Is Information OK?" at row 6: box rows 6 to 10, columns 30 to 51; the bar on row 9 from
// column 35: " Yes " 35-39, a gap 40-42, " No " 43-46.
TEST(ButtonBar, DrawnInverseOnTheBoxWithGapsKeepingTheBox) {
    ToolkitFixture f;
    // No input is scripted, so the box stays open in its wait and the bar can be examined as
    // drawn.
    f.run_until_waiting([&] { message_box(f.ui, 6, -1, {"Is Information OK?"}, YES_NO_BUTTONS); });
    EXPECT_EQ(f.ui.button_bar.row, 9);
    EXPECT_EQ(f.ui.button_bar.left, 35);
    // The end column is exclusive: 35 + 12 = 47, while the last blank of " No " is at 46. The bar
    // is centred in the 22-column box, (22 - 12) / 2 = 5 columns from its left edge at 30.
    EXPECT_EQ(f.ui.button_bar.end, 47);
    EXPECT_EQ(f.text(9, 35, 12), " Yes     No ");
    EXPECT_EQ(f.attr_of(9, 35), 0x07);
    EXPECT_EQ(f.attr_of(9, 36), 0x0F) << "hot-key letter";
    EXPECT_EQ(f.attr_of(9, 37), 0x07);
    EXPECT_EQ(f.attr_of(9, 41), BOX_ATTR) << "a gap keeps the box";
    EXPECT_EQ(f.attr_of(9, 44), 0x0F);
}

TEST(MessageBox, AnswersByKeyAndClick) {
    struct Case {
        const char* what;
        const Button* buttons;
        std::function<void(platform::HeadlessTerminal&)> script;
        // A button gives its own code whether its letter or a click chose it, and letters match in
        // either case. Esc and Ctrl+C pressed as keys give 0 even where a Cancel button exists,
        // but a click on Cancel gives KEY_ESC, so callers must handle both as a refusal.
        int expected;
    };
    const Case cases[] = {
        {.what = "y",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.type("y"); },
         .expected = 89},
        {.what = "Y",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.type("Y"); },
         .expected = 89},
        {.what = "x ignored",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.type("xn"); },
         .expected = 78},
        {.what = "Esc",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.key(KEY_ESC); },
         .expected = 0},
        {.what = "click Yes",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.click(36, 9); },
         .expected = 89},
        {.what = "click No",
         .buttons = YES_NO_BUTTONS,
         .script = [](auto& t) { t.click(46, 9); },
         .expected = 78},
        {.what = "Enter",
         .buttons = OK_CANCEL_BUTTONS,
         .script = [](auto& t) { t.key(KEY_ENTER); },
         .expected = KEY_ENTER},
        {.what = "Esc on OK/Cancel",
         .buttons = OK_CANCEL_BUTTONS,
         .script = [](auto& t) { t.key(KEY_ESC); },
         .expected = 0},
        {.what = "Ctrl+C",
         .buttons = OK_CANCEL_BUTTONS,
         .script = [](auto& t) { t.key(KEY_CTRL_C); },
         .expected = 0},
        // Box columns 22-59; bar row 9 from column 26: OK 26-37, gap, Cancel 41-54.
        {.what = "click Cancel",
         .buttons = OK_CANCEL_BUTTONS,
         .script = [](auto& t) { t.click(45, 9); },
         .expected = KEY_ESC},
        {.what = "gap, then held onto Yes, then released and No",
         .buttons = YES_NO_BUTTONS,
         .script =
             [](auto& t) {
                 // Pressing in the gap picks nothing, and moving onto Yes with the button still
                 // held must not count as a click there. After the release, a new press on No is
                 // the answer.
                 t.mouse(41, 9, platform::MOUSE_LEFT);
                 t.mouse(36, 9, platform::MOUSE_LEFT);
                 t.mouse(36, 9, 0);
                 t.click(44, 9);
             },
         .expected = 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        c.script(f.term);
        // The 34-character text makes the box 38 columns wide, 22 to 59. The Yes/No bar is centred
        // in it and so still starts at column 35, as in the narrower box above.
        EXPECT_EQ(message_box(f.ui, 6, -1, {"Is Information OK?  Or not at all?"}, c.buttons),
                  c.expected);
        // Ignored keys, such as the 'x' case, must stay silent as well.
        EXPECT_TRUE(f.term.tones().empty());
    }
}

TEST(MessageBox, CancelOnYesNoCancelClickGivesItsCode) {
    ToolkitFixture f;
    f.run_until_waiting(
        [&] { message_box(f.ui, -1, -1, {"Data has changed!"}, YES_NO_CANCEL_BUTTONS); });
    // Clicks must be scripted before the box opens, so a first box is drawn just to learn where
    // its bar lies. The same text and buttons on a second fixture put the bar in the same place,
    // and three columns before the exclusive end falls inside the last button.
    const ButtonBar bar = f.ui.button_bar;
    ToolkitFixture g;
    g.term.click(bar.end - 3, bar.row);
    EXPECT_EQ(message_box(g.ui, -1, -1, {"Data has changed!"}, YES_NO_CANCEL_BUTTONS), 27);
}

// Ctrl+C inside a message box inside another dialog: both close, each seeing Esc, and the
// main loop then gets the cancel key once.
TEST(MessageBox, CtrlCClosesNestedDialogsAndArrivesOnceAtTheTop) {
    ToolkitFixture f;
    f.term.key(KEY_CTRL_C);
    // Starts at a value the box does not return here, so the 0 checked below must come from the
    // inner call.
    int inner = -1;
    Event outer_saw;
    const auto before = f.cells();
    text_box(f.ui, 3, 3, {"outer"}, [&](Tui& ui) {
        inner = message_box(ui, -1, -1, {"inner"}, YES_NO_BUTTONS);
        // The single scripted Ctrl+C has already closed the inner box; this wait shows that the
        // outer one gets an Esc of its own without further input.
        wait_event(ui, outer_saw);
        return 0;
    });
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer_saw, key_event(KEY_ESC));
    EXPECT_EQ(f.cells(), before);
    // Marks the next reads as the main loop's. From there the cancel arrives as KEY_CANCEL_ALL,
    // once, instead of another Esc.
    f.ui.events.main_loop_waiting = true;
    EXPECT_EQ(remaining_events(f), std::vector<Event>{key_event(KEY_CANCEL_ALL)});
}

}  // namespace
