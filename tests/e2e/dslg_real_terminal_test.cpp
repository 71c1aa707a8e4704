// DSLG in real terminal emulators, xterm and kitty, on an X server of their own: keys
// pressed and released as a person presses them, the screen read back from the emulator.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dslg_in_terminal.h"
#include "pty_support/x_terminal.h"
#include "support/dslg_session.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Emulator;
using testing_support::LineFields;
using testing_support::ScratchDirectory;
using testing_support::vga_colour;
using testing_support::XTerminal;

class DslgInRealTerminal : public testing::TestWithParam<Emulator> {
  protected:
    void SetUp() override {
        const std::string day = testing_support::today_mm_dd();
        dir.put("DSLG.DAT",
                testing_support::in_shop_file(
                    {LineFields{"NORTH", "", "100", "", "", "", "", day, "0800", "  1", "BRAKES"},
                     LineFields{"EAST", "", "200", "", "", "", "", day, "0900", "  1", "TIRES"}}));
        dir.put("DSLGDV.DAT",
                testing_support::completed_file({LineFields{"WEST", "", "300", "", "", "", "", day,
                                                            "0700", "  1", "TOW", "1125"}}));
    }
    XTerminal::Options options() const {
        return {.directory = dir.path(), .environment = {"DSLG_QUIET=1"}};
    }
    ScratchDirectory dir;
};

// Where a text is on the screen: its row from 1; 0 when it is not there.
int row_of(const std::vector<std::string>& rows, std::string_view text) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(text) != std::string::npos) return static_cast<int>(r) + 1;
    return 0;
}

TEST_P(DslgInRealTerminal, MenuBarPanesAndExitWithThePersonsKeys) {
    const bool kitty = GetParam() == Emulator::kitty;
    XTerminal term(GetParam(), {DSLG_BINARY}, options());
    if (!term.skip_reason().empty()) GTEST_SKIP() << term.skip_reason();
    ASSERT_TRUE(term.wait_for_text("3 Listed, 2 in Shop")) << term.screen_text();

    // The main screen: the panes' lines on blue, the selection of each pane on red, bright
    // white text in the pane with the focus (the upper one), grey in the other.
    const std::vector<std::string> rows = term.screen_rows();
    ASSERT_EQ(row_of(rows, "NORTH"), 6) << term.screen_text();
    const int west = row_of(rows, "WEST");
    ASSERT_GT(west, 6) << term.screen_text();
    const auto shot = term.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->background(6, 5), vga_colour(1));
    EXPECT_EQ(shot->background(7, 5), vga_colour(4));
    EXPECT_EQ(shot->background(west, 5), vga_colour(1));
    EXPECT_EQ(shot->foreground(6, 1), vga_colour(15));  // the N of NORTH
    EXPECT_EQ(shot->foreground(west, 1), vga_colour(7));

    // The menu bar: Alt pressed and released alone where the terminal reports it (kitty's
    // keyboard protocol), F10 where it does not; Enter opens File's pull-down.
    if (kitty) {
        term.key_down("Alt_L");
        term.key_up("Alt_L");
    } else {
        term.press("F10");
    }
    term.press("Return");
    ASSERT_TRUE(term.wait_for_text("ReOpen")) << term.screen_text();
    term.press("Escape");
    ASSERT_TRUE(term.wait_until([](const auto& r) { return row_of(r, "ReOpen") == 0; }))
        << term.screen_text();

    // The other pane: Shift alone in kitty, Tab in xterm. The focus moves down.
    if (kitty) {
        term.key_down("Shift_L");
        term.key_up("Shift_L");
    } else {
        term.press("Tab");
    }
    const auto moved = term.wait_for_screenshot([&](const testing_support::Screenshot& s) {
        return s.foreground(west, 1) == vga_colour(15);
    });
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->foreground(west, 1), vga_colour(15));
    EXPECT_EQ(moved->foreground(6, 1), vga_colour(7));
    EXPECT_EQ(moved->background(west, 1), vga_colour(1));

    // Alt+X leaves (xterm is told to send Alt+letter as ESC and the letter); the data were
    // saved at start, so there is no question. The terminal's own screen comes back with
    // the farewell line on it.
    term.press("alt+x");
    EXPECT_EQ(term.wait_exit(), 0) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("*** KV DSLG ver 2.3a  ***")) << term.screen_text();
    EXPECT_EQ(row_of(term.screen_rows(), "Vehicles completed Today"), 0) << term.screen_text();
    const auto after = term.screenshot();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->background(6, 5), vga_colour(0));  // the terminal's own colours again
}

// Letters of the PC's code page typed in a UTF-8 terminal reach the field as their code
// page characters, in capitals where the field wants them, as the PC's keyboard gave them.
TEST_P(DslgInRealTerminal, CodePageLettersTypedInUtf8) {
    XTerminal term(GetParam(), {DSLG_BINARY}, options());
    if (!term.skip_reason().empty()) GTEST_SKIP() << term.skip_reason();
    ASSERT_TRUE(term.wait_for_text("3 Listed, 2 in Shop")) << term.screen_text();
    term.press("F2");  // the entry form, in its first field (the station)
    ASSERT_TRUE(term.wait_for_text("Adding a New Vehicle")) << term.screen_text();
    // One letter at a time, each seen before the next: xdotool maps each letter the
    // keyboard lacks to a spare key for that one press.
    std::string expected;
    for (const auto& [letter, capital] :
         {std::pair{"m", "M"}, {"ü", "Ü"}, {"ñ", "Ñ"}, {"é", "É"}}) {
        term.type(letter);
        expected += capital;
        ASSERT_TRUE(term.wait_for_text(" " + expected)) << term.screen_text();
    }
    // Esc ends the form; Yes adds the line; File Save stores the code page bytes.
    term.press("Escape");
    ASSERT_TRUE(term.wait_for_text("Is Information OK?")) << term.screen_text();
    term.press("y");
    ASSERT_TRUE(term.wait_for_text("4 Listed")) << term.screen_text();
    term.press("alt+f");
    ASSERT_TRUE(term.wait_for_text("ReOpen")) << term.screen_text();
    term.press("s");
    ASSERT_TRUE(term.wait_until([&](const auto&) {
        return dir.get("DSLG.DAT").find("M\x9A\xA5\x90") != std::string::npos;
    })) << term.screen_text();
    term.press("alt+x");
    EXPECT_EQ(term.wait_exit(), 0) << term.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Emulators, DslgInRealTerminal,
                         testing::Values(Emulator::xterm, Emulator::kitty),
                         [](const auto& case_info) {
                             return testing_support::emulator_name(case_info.param);
                         });

}  // namespace
