#include "tui/help_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/help_texts.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::key_event;
using toolkit_testing::remaining_events;
using toolkit_testing::ToolkitFixture;

int line_count(HelpText text) {
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// F1 opens the main help: 21 lines with the title on the top frame, centred on the screen,
// and the close hint over the right end of row 1.
TEST(HelpBox, F1ShowsTheContextHelpCentredWithItsTitleOnTheFrame) {
    ToolkitFixture f;
    f.ui.events.help_context = MAIN_SCREEN_HELP;
    f.term.key(KEY_F1);
    f.run_until_waiting([&] { f.next_event(); });
    ASSERT_EQ(line_count(MAIN_SCREEN_HELP), 21);
    // 21 rows of lines (the title is on the frame): rows 2 to 23; the widest line has 70
    // bytes: columns 4 to 77.
    EXPECT_EQ(f.char_of(2, 4), 0xDA);
    EXPECT_EQ(f.char_of(23, 77), 0xD9);
    EXPECT_NE(f.row(2).find("┤ Main Screen and Menu Help ├"), std::string::npos);
    EXPECT_EQ(f.text(4, 6, 20), "Scroll through the v");
    EXPECT_EQ(f.text(1, 61, 19), " <Esc> closes HELP ");
    EXPECT_EQ(f.attr_of(1, 61), 0x70);
    EXPECT_EQ(saved_region_depth(f.ui), 2u) << "the box and the hint";
}

TEST(HelpBox, OnlyEscOrAFreshClickClosesIt) {
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessTerminal&)> inside;
    };
    const Case cases[] = {
        {"Esc after ignored keys",
         [](auto& t) {
             t.keys({KEY_ENTER, 0x1E61, KEY_F1, KEY_ESC});
         }},
        {"a click", [](auto& t) { t.click(5, 5); }},
    };
    for (const Case& c : cases) {
        ToolkitFixture f;
        f.ui.events.help_context = EDIT_MENU_HELP;
        const auto before = f.cells();
        f.term.key(KEY_F1);
        c.inside(f.term);
        f.term.type("q");
        std::vector<Event> after = remaining_events(f);
        ASSERT_FALSE(after.empty()) << c.what;
        EXPECT_EQ(after.back(), key_event(platform::key_for_char('q'))) << c.what;
        EXPECT_EQ(f.cells(), before) << c.what;
        EXPECT_EQ(saved_region_depth(f.ui), 0u);
        EXPECT_FALSE(f.ui.help.help_open);
    }
}

TEST(HelpBox, F1InsideHelpChangesNothing) {
    ToolkitFixture f;
    f.ui.events.help_context = FILE_MENU_HELP;
    f.term.key(KEY_F1);
    f.term.key(KEY_F1);
    f.run_until_waiting([&] { f.next_event(); });
    EXPECT_EQ(saved_region_depth(f.ui), 2u);
}

// The press that opened help on the HELP hint does not close it; after a release any press
// does, and the opening press is still delivered.
TEST(HelpBox, ClickOnTheHintOpensHelpAndTheNextClickClosesIt) {
    ToolkitFixture f;
    f.ui.events.help_context = SEARCH_MENU_HELP;
    const auto before = f.cells();
    f.term.mouse(40, 10, 0);
    f.term.mouse(72, 1, platform::MOUSE_LEFT);
    f.term.mouse(73, 1, platform::MOUSE_LEFT);  // still held: stays open
    f.term.mouse(73, 1, 0);
    f.term.mouse(20, 20, platform::MOUSE_LEFT);
    Event ev = f.next_event();  // the first move
    ev = f.next_event();
    EXPECT_EQ(ev.ev_type, EV_MOUSE);
    EXPECT_EQ(ev.ev_col, 72);
    EXPECT_EQ(f.cells(), before);
    EXPECT_EQ(f.term.steps_left(), 0u) << "help took the later steps";
}

// A help box over a message box gives back the message box exactly; the question then goes
// on as if nothing had happened.
TEST(HelpBox, OverAMessageBoxRestoresItExactly) {
    ToolkitFixture f;
    f.ui.events.help_context = INFORMATION_OK_HELP;
    std::vector<platform::Cell> under, after;
    f.ui.hooks.open_help = [&](Tui& ui) {
        under = f.cells();
        open_context_help(ui);
        after = f.cells();
    };
    const auto before = f.cells();
    f.term.keys({KEY_F1, KEY_ESC, 0x1559});  // F1, Esc closes help, then 'Y'
    EXPECT_EQ(message_box(f.ui, 6, -1, {"Is Information OK?"}, YES_NO_BUTTONS), 'Y');
    ASSERT_FALSE(under.empty());
    EXPECT_NE(under, before) << "the message box was showing";
    EXPECT_EQ(after, under);
    EXPECT_EQ(f.cells(), before);
}

TEST(HelpBox, NoticeLinesAndNoHelpOverHelp) {
    ToolkitFixture f;
    const auto before = f.cells();
    f.ui.help.help_open = true;
    EXPECT_EQ(help_box(f.ui, BoxLines{"Cannot open file \"VEH.DAT\"",
                                      "File must be in current directory."}),
              0);
    EXPECT_EQ(f.cells(), before) << "nothing drawn while a help box is open";
    f.ui.help.help_open = false;
    f.term.key(KEY_ESC);
    EXPECT_EQ(help_box(f.ui, BoxLines{"Printer is busy!", "Please try later.", "\a,!B"}), 0);
    EXPECT_EQ(f.tone_frequencies(), (std::vector<unsigned>{440, 330, 660}));
    EXPECT_EQ(f.cells(), before);
}

// The texts that other parts name by their first line, with their line counts.
TEST(HelpTexts, FirstLinesAndSizes) {
    struct Case {
        HelpText text;
        const char* first;
        int lines;
    };
    const Case cases[] = {
        {MAIN_SCREEN_HELP, "\t^\xB4 Main Screen and Menu Help \xC3", 21},
        {FILE_MENU_HELP, "Reopen:  Reload the data file. Changes made since last save or", 15},
        {ADJUST_DAYS_HELP, "\"Days in Shop\" are automatically updated when the", 8},
        {CLOSEOUT_PRINT_HELP, "Print before closeout to make a paper copy of", 2},
        {EXIT_HELP, "Answer \"YES\" to end this program and return to the operating system", 2},
        {EXIT_UNSAVED_HELP, "If you exit without saving, all changes made in this", 4},
        {EDIT_MENU_HELP, "Add a new vehicle, or Edit or Delete the selected line.", 6},
        {SEARCH_MENU_HELP, "Choose Find to search the current DSLG for", 9},
        {CONFIG_MENU_HELP, "Port:         Select printer connection or print to file.", 16},
        {EXIT_PRINT_WAIT_HELP, "When printing has finished, program will automatically exit.", 3},
        {CLOSEOUT_EMPLOYEE_HELP, "Answer YES or NO to clear the Employee entry", 4},
        {CLOSEOUT_CONFIRM_HELP, "\t^\xB4 HELP: Daily Closeout \xC3", 8},
        {SERVICE_CODES_HELP, "Service and Account Codes:", 15},
        {LINE_FORM_HELP, "Change fields with Tab, Shift+Tab, Up, Down; Move cursor with Left,", 16},
        {INFORMATION_OK_HELP, "Answer \"YES\" to add the line to the DSLG.", 3},
        {REENTER_HELP, "To make changes before adding the line to the DSLG, answer YES.", 2},
        {COMPLETE_LINE_HELP, "Edit the completion time as desired, and select OK to", 5},
        {UNDO_HELP, "Select Yes to restore the vehicle to the", 2},
        {HISTORY_SEARCH_HELP, "To search for a word or number in the completed vehicle", 11},
        {RESULT_VIEWER_HELP, "Use cursor keys or scroll bar to view search", 9},
        {FORM_SEARCH_HELP, "Enter an item to search", 2},
        {CANCEL_PRINT_HELP, "Select Yes to cancel the current print job.", 4},
        {PRINT_DIALOG_HELP, "Form KV DSLG will be printed using the settings shown.", 6},
        {SORT_MENU_HELP, "The active window will be sorted by the selected method.", 7},
        {TOTALS_HELP, "These are the totals that appear at the", 5},
        {LOOKUP_HELP, "This information taken from the GLMS System.", 1},
        {NO_VEHICLES_HELP, "^HELP: No Vehicles listed...", 1},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text[0], c.first);
        EXPECT_EQ(line_count(c.text), c.lines) << c.first;
    }
}

}  // namespace
