#include "tui/help_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::key_event;
using toolkit_testing::remaining_events;
using toolkit_testing::ToolkitFixture;

// Help texts of an application the toolkit does not know: the box shows what it is handed.
const char* const TITLED_HELP[] = {
    "\t^\xB4 Stock Room Help \xC3",
    "",
    "Count the shelves from the left.",
    "Press Esc when the count is done, or F1 for this text again.",
    nullptr,
};
const char* const SHORT_HELP[] = {"One line of help.", nullptr};
const char* const OTHER_HELP[] = {"^Another operation", "its second line", nullptr};

// F1 opens the help of the operation in progress: four lines with the title on the top
// frame, centred on the screen, and the close hint over the right end of row 1.
TEST(HelpBox, F1ShowsTheContextHelpCentredWithItsTitleOnTheFrame) {
    ToolkitFixture f;
    f.ui.events.help_context = TITLED_HELP;
    f.term.key(KEY_F1);
    f.run_until_waiting([&] { f.next_event(); });
    // Four rows (the title is on the frame): rows 11 to 15; the widest line has 60 bytes:
    // columns 9 to 72.
    EXPECT_EQ(f.char_of(11, 9), 0xDA);
    EXPECT_EQ(f.char_of(15, 72), 0xD9);
    EXPECT_NE(f.row(11).find("┤ Stock Room Help ├"), std::string::npos);
    EXPECT_EQ(f.text(13, 11, 32), "Count the shelves from the left.");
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
             t.keys({KEY_ENTER, letter_key('a'), KEY_F1, KEY_ESC});
         }},
        {"a click", [](auto& t) { t.click(5, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitFixture f;
        f.ui.events.help_context = SHORT_HELP;
        const auto before = f.cells();
        f.term.key(KEY_F1);
        c.inside(f.term);
        f.term.type("q");
        std::vector<Event> after = remaining_events(f);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), key_event(platform::key_for_char('q')));
        EXPECT_EQ(f.cells(), before);
        EXPECT_EQ(saved_region_depth(f.ui), 0u);
        EXPECT_FALSE(f.ui.help.help_open);
    }
}

TEST(HelpBox, F1InsideHelpChangesNothing) {
    ToolkitFixture f;
    f.ui.events.help_context = OTHER_HELP;
    f.term.key(KEY_F1);
    f.term.key(KEY_F1);
    f.run_until_waiting([&] { f.next_event(); });
    EXPECT_EQ(saved_region_depth(f.ui), 2u);
}

// The press that opened help on the HELP hint does not close it; after a release any press
// does, and the opening press is still delivered.
TEST(HelpBox, ClickOnTheHintOpensHelpAndTheNextClickClosesIt) {
    ToolkitFixture f;
    f.ui.events.help_context = SHORT_HELP;
    const auto before = f.cells();
    f.term.mouse(40, 10, 0);
    f.term.mouse(72, 1, platform::MOUSE_LEFT);
    f.term.mouse(73, 1, platform::MOUSE_LEFT);  // still held: stays open
    f.term.mouse(73, 1, 0);
    f.term.mouse(20, 20, platform::MOUSE_LEFT);
    Event ev = f.next_event();  // the first move
    ev = f.next_event();
    EXPECT_EQ(ev.ev_type, EventType::mouse);
    EXPECT_EQ(ev.ev_col, 72);
    EXPECT_EQ(f.cells(), before);
    EXPECT_EQ(f.term.steps_left(), 0u) << "help took the later steps";
}

// A help box over a message box gives back the message box exactly; the question then goes
// on as if nothing had happened.
TEST(HelpBox, OverAMessageBoxRestoresItExactly) {
    ToolkitFixture f;
    f.ui.events.help_context = OTHER_HELP;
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
    help_box(f.ui, BoxLines{"Cannot open file \"VEH.DAT\"", "File must be in current directory."});
    EXPECT_EQ(f.cells(), before) << "nothing drawn while a help box is open";
    f.ui.help.help_open = false;
    f.term.key(KEY_ESC);
    help_box(f.ui, BoxLines{"Printer is busy!", "Please try later.", "\a,!B"});
    EXPECT_EQ(f.tone_frequencies(), (std::vector<unsigned>{440, 330, 660}));
    EXPECT_EQ(f.cells(), before);
}

}  // namespace
