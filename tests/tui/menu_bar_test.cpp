// The menu bar, its pull-downs and the help box run from tables the caller hands over: the
// toolkit has no menus or texts of its own.

#include "tui/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/choice_list.h"
#include "tui/toolkit_fixture.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using toolkit_testing::ToolkitFixture;

constexpr std::uint16_t SHELVES = 10;
constexpr std::uint16_t COUNT = 20;
constexpr std::uint16_t REPORT = 30;
constexpr std::uint16_t RECOUNT = 40;  // a shortcut only, on no bar item

// Not centred: " Shelves " columns 5-13, " Count " 15-21, " Report " 23-30 (its hot key R is
// hidden), one gap column each.
constexpr int BAR_ROW = 2;
constexpr int BAR_LEFT = 5;
constexpr MenuItem BAR[] = {
    {SHELVES, " `Shelves \t"},
    {COUNT, " `Count \t"},
    {REPORT, " Report ~R"},
};
constexpr Shortcut SHORTCUTS[] = {{KEY_F9, RECOUNT}};

constexpr std::uint16_t LEFT_SHELF = 11;
constexpr std::uint16_t RIGHT_SHELF = 12;
constexpr ChoiceItem SHELVES_MENU[] = {
    {LEFT_SHELF, "`Left shelf"},
    {0, SEPARATOR_LABEL},
    {RIGHT_SHELF, "`Right shelf"},
};

const char* const SHELVES_HELP[] = {"^Shelf help", "Count every shelf.", nullptr};

struct StockRoom : ToolkitFixture {
    StockRoom() {
        set_background_colour(ui, BLACK);
        EXPECT_EQ(install_menu_bar(ui, BAR_ROW, BAR_LEFT, BAR, SHORTCUTS), 1);
        ui.events.help_context = SHELVES_HELP;
    }
    // The command the bar makes of the next scripted event, and the EventType::command it queued.
    std::pair<int, Event> offer() {
        Event ev = next_event();
        const int result = menu_bar_event(ui, ev);
        Event command;
        if (result > 1) {
            EXPECT_TRUE(poll_event(ui, command));
            wait_event(ui, command);
        }
        return {result, command};
    }
    // The Shelves pull-down below its bar item, in menu mode since the bar is installed.
    int pull_down() { return choice_list(ui, BAR_ROW + 1, BAR_LEFT, SHELVES_MENU, 0); }
};

TEST(ToolkitMenus, TheBarShowsTheCallersItemsAndGivesTheirCommands) {
    StockRoom f;
    EXPECT_EQ(f.text(BAR_ROW, 5, 9), " Shelves ");
    EXPECT_EQ(f.text(BAR_ROW, 15, 7), " Count ");
    EXPECT_EQ(f.text(BAR_ROW, 23, 8), " Report ");
    EXPECT_EQ(f.ui.menu_bar.right, 30);

    struct Case {
        const char* what;
        std::function<void(platform::HeadlessTerminal&)> input;
        int command;
        int command_col;  // -1: a shortcut, no item of its own
    };
    const Case cases[] = {
        {.what = "Alt and a shown hot key",
         .input = [](auto& t) { t.key(alt_letter_key('C')); },
         .command = COUNT,
         .command_col = 15},
        {.what = "Alt and a hidden hot key",
         .input = [](auto& t) { t.key(alt_letter_key('R')); },
         .command = REPORT,
         .command_col = 23},
        {.what = "a click on an item",
         .input = [](auto& t) { t.click(8, BAR_ROW); },
         .command = SHELVES,
         .command_col = 5},
        {.what = "the caller's shortcut",
         .input = [](auto& t) { t.key(KEY_F9); },
         .command = RECOUNT,
         .command_col = -1},
        {.what = "a click on a gap",
         .input = [](auto& t) { t.click(14, BAR_ROW); },
         .command = 0,
         .command_col = 0},
        {.what = "a letter the bar does not have",
         .input = [](auto& t) { t.key(alt_letter_key('Z')); },
         .command = 0,
         .command_col = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockRoom g;
        c.input(g.term);
        const auto [result, command] = g.offer();
        EXPECT_EQ(result, c.command);
        if (c.command == 0) continue;
        EXPECT_EQ(command.ev_type, EventType::command);
        EXPECT_EQ(command.ev_code, c.command);
        if (c.command_col > 0) {
            EXPECT_EQ(command.ev_col, c.command_col);
        }
        EXPECT_EQ(command.ev_row, BAR_ROW);
    }
}

// F1 in the pull-down shows the help text the caller set, over the pull-down; Esc closes it
// and the pull-down goes on: Right steps the bar to its next item.
TEST(ToolkitMenus, APullDownWithTheCallersItemsAndHelp) {
    {
        StockRoom f;
        f.term.key(KEY_DOWN);
        f.term.key(KEY_F1);
        f.run_until_waiting([&] { f.pull_down(); });
        EXPECT_EQ(f.text(4, 6, 11), " Left shelf");
        EXPECT_EQ(f.text(5, 5, 1), "├");
        EXPECT_NE(f.row(12).find("Shelf help"), std::string::npos);
        EXPECT_NE(f.row(13).find("Count every shelf."), std::string::npos);
        EXPECT_EQ(f.text(1, 61, 19), " <Esc> closes HELP ");
    }
    {
        StockRoom f;
        const auto before = f.cells();
        f.term.keys({KEY_F1, KEY_ESC, KEY_DOWN, KEY_ENTER});
        EXPECT_EQ(f.pull_down(), RIGHT_SHELF) << "Down skips the separator";
        EXPECT_EQ(f.cells(), before);
    }
    {
        StockRoom f;
        f.term.keys({KEY_F1, KEY_ESC, KEY_RIGHT});
        EXPECT_EQ(f.pull_down(), 0);
        Event step;
        ASSERT_EQ(wait_event(f.ui, step), EventType::menu_step);
        EXPECT_EQ(menu_bar_event(f.ui, step), COUNT);
    }
}

}  // namespace
