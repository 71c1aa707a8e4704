// DSLG's colours in a pseudo-terminal, as libvterm receives them: the menu bar made active
// (F10) in each way of sending colours, and the selected lines of both panes on a terminal
// without colours.

#include <gtest/gtest.h>

#include <string>

#include "dslg_in_terminal.h"
#include "pty_support/cell_colours.h"
#include "support/dslg_session.h"

namespace {

using namespace std::chrono_literals;
using platform::ColourDepth;
using testing_support::background_is;
using testing_support::completed_file;
using testing_support::DataFiles;
using testing_support::Dslg;
using testing_support::foreground_is;
using testing_support::in_shop_file;
using testing_support::LineFields;
using testing_support::PtyTerminal;
using testing_support::today_mm_dd;

DataFiles two_panes() {
    const std::string day = today_mm_dd();
    return {
        {"DSLG.DAT",
         in_shop_file(
             {LineFields{"NORTH", "", "100", "", "", "", "", day, "0800", "  1", "BRAKES"},
              LineFields{"EAST", "", "200", "", "", "", "", day, "0900", "  1", "TIRES"}})},
        {"DSLGDV.DAT",
         completed_file(
             {LineFields{"WEST", "", "300", "", "", "", "", day, "0700", "  1", "TOW", "1125"},
              LineFields{"SOUTH", "", "400", "", "", "", "", day, "0710", "  1", "OIL", "1130"}})}};
}

PtyTerminal::Options terminal_with(std::string term, std::vector<std::string> environment) {
    PtyTerminal::Options options;
    options.term = std::move(term);
    options.environment = std::move(environment);
    return options;
}

// With the bar active, every hot-key letter is bright white: on black in the selected item
// (File), on light grey in the others; the other letters black on grey, or grey on black in
// the selected item.
TEST(DslgColours, ActiveMenuBarInEachWayOfSendingColours) {
    const struct {
        const char* name;
        std::vector<std::string> environment;
        ColourDepth depth;
    } cases[] = {
        {.name = "16 colours asked for",
         .environment = {"DSLG_COLORS=16"},
         .depth = ColourDepth::sixteen},
        {.name = "256 colours from terminfo", .environment = {}, .depth = ColourDepth::palette_256},
        {.name = "direct colour from COLORTERM",
         .environment = {"COLORTERM=truecolor"},
         .depth = ColourDepth::direct},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dslg dslg(two_panes(), {}, "Location", terminal_with("xterm-256color", c.environment));
        ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
        const auto file = dslg.find("File");
        const auto edit = dslg.find("Edit");
        const auto search = dslg.find("Search");
        ASSERT_TRUE(file && edit && search) << dslg.term.screen_text();
        const auto cell = [&](std::pair<int, int> at, int right = 0) {
            return dslg.term.cell(at.first, at.second + right);
        };
        // Not active: black on grey, the hot keys too.
        EXPECT_TRUE(foreground_is(cell(*edit), c.depth, 0));
        EXPECT_TRUE(background_is(cell(*edit), c.depth, 7));

        // F10: the bar becomes active on File; the row is whole once its last hot key is
        // bright.
        const auto config = dslg.find("Config");
        ASSERT_TRUE(config);
        dslg.term.send("\x1b[21~");
        ASSERT_TRUE(dslg.term.wait_until(
            [&] {
                return background_is(cell(*file), c.depth, 0) &&
                       foreground_is(cell(*config), c.depth, 15);
            },
            3s))
            << dslg.term.screen_text();
        for (const auto& hot_key : {*edit, *search}) {
            SCOPED_TRACE(hot_key.second);
            EXPECT_TRUE(foreground_is(cell(hot_key), c.depth, 15));
            EXPECT_TRUE(background_is(cell(hot_key), c.depth, 7));
            EXPECT_TRUE(foreground_is(cell(hot_key, 1), c.depth, 0));
            EXPECT_TRUE(background_is(cell(hot_key, 1), c.depth, 7));
        }
        EXPECT_TRUE(foreground_is(cell(*file), c.depth, 15));
        EXPECT_TRUE(foreground_is(cell(*file, 1), c.depth, 7));
        EXPECT_TRUE(background_is(cell(*file, 1), c.depth, 0));
        dslg.term.send("\x1b");
        dslg.term.send(
            "\x1b"
            "x");
        EXPECT_EQ(dslg.exit_status(), 0);
    }
}

// Without colours the active pane's selected line is in reverse video and the inactive
// pane's is underlined; every other line is plain. Tab moves the selection's look across.
TEST(DslgColours, MonochromeTellsTheInactiveSelectionApart) {
    // The lower pane's last line: the frame is whole.
    Dslg dslg(two_panes(), {}, "SOUTH", terminal_with("vt100", {}));
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    const auto upper = dslg.find("NORTH");
    const auto lower = dslg.find("WEST");
    ASSERT_TRUE(upper && lower) << dslg.term.screen_text();
    const auto looks = [&](int row) {
        const auto cell = dslg.term.cell(row, 3);
        return std::string(cell.reverse ? "reverse" : "") + (cell.underline ? "underline" : "");
    };
    EXPECT_EQ(looks(upper->first), "reverse");
    EXPECT_EQ(looks(upper->first + 1), "");
    EXPECT_EQ(looks(lower->first), "underline");
    EXPECT_EQ(looks(lower->first + 1), "");

    dslg.term.send("\t");  // the completed pane becomes the active one
    ASSERT_TRUE(dslg.term.wait_until([&] { return looks(lower->first) == "reverse"; }, 20s))
        << dslg.term.screen_text();
    EXPECT_EQ(looks(upper->first), "underline");
    EXPECT_EQ(looks(upper->first + 1), "");
    EXPECT_EQ(looks(lower->first + 1), "");
}

}  // namespace
