// The real DSLG in a pseudo-terminal, as a clerk at a terminal runs it: start-up in a data
// directory, moving the selection, File Save, Exit with and without the save question; the
// data files on disk are checked byte for byte and the terminal is given back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dslg_in_terminal.h"
#include "support/dslg_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::completed_file;
using testing_support::DataFiles;
using testing_support::Dslg;
using testing_support::in_shop_file;
using testing_support::LineFields;
using testing_support::PALETTE_BLUE;
using testing_support::PALETTE_RED;
using testing_support::today_mm_dd;

// The vehicles came in today, stored with a count of 5: the start-up recount makes it 1, so
// the data are unsaved from the start.
struct DslgInTerminal : Dslg {
    DslgInTerminal() : DslgInTerminal(today_mm_dd()) {}

    std::string recounted_in_shop() const {
        return in_shop_file(
            {LineFields{"NORTH", "", "100", "", "", "", "", today, "0800", "  1", "BRAKES"},
             LineFields{"EAST", "", "200", "", "", "", "", today, "0900", "  1", "TIRES"}});
    }

    std::string today;

  private:
    explicit DslgInTerminal(std::string day) : Dslg(stored_files(day)), today(std::move(day)) {}

    static DataFiles stored_files(std::string_view day) {
        return {{"DSLG.DAT",
                 in_shop_file(
                     {LineFields{"NORTH", "", "100", "", "", "", "", day, "0800", "  5", "BRAKES"},
                      LineFields{"EAST", "", "200", "", "", "", "", day, "0900", "  5", "TIRES"}})},
                {"DSLGDV.DAT", completed_file({LineFields{"WEST", "", "300", "", "", "", "", day,
                                                          "0700", "  1", "TOW", "1125"}})}};
    }
};

TEST(DslgInTerminal, MoveSaveAndExit) {
    DslgInTerminal dslg;
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    EXPECT_TRUE(dslg.term.alternate_screen());
    EXPECT_NE(dslg.term.row_text(2).find("3 Listed, 2 in Shop"), std::string::npos);
    EXPECT_EQ(dslg.term.row_text(6).substr(0, 19), "NORTH           100");
    EXPECT_EQ(dslg.term.cell(6, 5).bg, PALETTE_RED);
    EXPECT_EQ(dslg.term.cell(7, 5).bg, PALETTE_BLUE);

    dslg.term.send("\x1b[B");  // Down
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.term.cell(7, 5).bg == PALETTE_RED; }, 20s))
        << dslg.term.screen_text();
    EXPECT_EQ(dslg.term.cell(6, 5).bg, PALETTE_BLUE);

    dslg.term.send(
        "\x1b"
        "f");  // Alt+F, the File menu
    ASSERT_TRUE(dslg.term.wait_for_text("ReOpen")) << dslg.term.screen_text();
    dslg.term.send("s");
    ASSERT_TRUE(dslg.term.wait_until(
        [&] { return dslg.dir.get("DSLG.DAT") == dslg.recounted_in_shop(); }, 3s));
    ASSERT_TRUE(dslg.term.wait_for_text(" ****  KV DSLG  **** "));

    dslg.term.send(
        "\x1b"
        "x");  // Alt+X: saved, so no question
    EXPECT_EQ(dslg.exit_status(), 0);
    EXPECT_FALSE(dslg.term.alternate_screen());
    EXPECT_NE(dslg.term.screen_text().find("*** KV DSLG ver 2.3a  ***"), std::string::npos);
    EXPECT_EQ(dslg.dir.get("DSLG.DAT"), dslg.recounted_in_shop());
    EXPECT_EQ(dslg.dir.get("DSLGDV.DAT"),
              completed_file({LineFields{"WEST", "", "300", "", "", "", "", dslg.today, "0700",
                                         "  1", "TOW", "1125"}}));
}

// While the window is too small to show the screen, what is typed or clicked is dropped: Del
// and Enter there would complete a vehicle nobody could see, Alt+X would ask a question.
TEST(DslgInTerminal, KeysAndClicksWhileTheWindowIsTooSmallAreDropped) {
    DslgInTerminal dslg;
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    ASSERT_TRUE(dslg.term.wait_for_text("1 Vehicle completed Today")) << dslg.term.screen_text();
    dslg.term.resize(24, 80);
    ASSERT_TRUE(dslg.term.wait_for_text("Please enlarge the window to 80x25"));
    dslg.term.send("\x1b[3~");                   // Del: the completion question
    dslg.term.send("\r");                        // Enter: the offered time
    dslg.term.send("\x1b[<0;5;7M\x1b[<0;5;7m");  // a click on the second line
    dslg.term.send(
        "\x1b"
        "x");  // Alt+X
    // The program has read them all while the window is small, and has had time to act on
    // them, before the window is made large again.
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.term.input_read(); }, 20s));
    dslg.term.pump(500ms);
    EXPECT_TRUE(dslg.term.wait_for_text("Please enlarge the window")) << dslg.term.screen_text();

    dslg.term.resize(25, 80);
    ASSERT_TRUE(dslg.term.wait_for_text("3 Listed, 2 in Shop")) << dslg.term.screen_text();
    dslg.term.pump(300ms);
    EXPECT_TRUE(dslg.term.wait_for_text("1 Vehicle completed Today")) << dslg.term.screen_text();
    EXPECT_EQ(dslg.term.screen_text().find("Delete Line"), std::string::npos);
    EXPECT_EQ(dslg.term.screen_text().find("Data has changed!"), std::string::npos);
    EXPECT_EQ(dslg.term.cell(6, 5).bg, PALETTE_RED) << "the selection did not move";
    // Keys count again once the screen can be seen.
    dslg.term.send("\x1b[B");
    EXPECT_TRUE(dslg.term.wait_until([&] { return dslg.term.cell(7, 5).bg == PALETTE_RED; }, 20s))
        << dslg.term.screen_text();
}

TEST(DslgInTerminal, ExitWithUnsavedChangesAnsweredNoLeavesTheFiles) {
    DslgInTerminal dslg;
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    const std::string in_shop = dslg.dir.get("DSLG.DAT");
    dslg.term.send(
        "\x1b"
        "x");
    ASSERT_TRUE(dslg.term.wait_for_text("Data has changed!")) << dslg.term.screen_text();
    dslg.term.send("n");
    EXPECT_EQ(dslg.exit_status(), 0);
    EXPECT_FALSE(dslg.term.alternate_screen());
    EXPECT_EQ(dslg.dir.get("DSLG.DAT"), in_shop);
}

TEST(DslgInTerminal, F10OpensTheMenuBarAndTheMouseWorksTheScrollBar) {
    DslgInTerminal dslg;
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    // A terminal that cannot report Alt alone gives F10 for it: the bar opens on File. The
    // pointer moved just before, and its report comes in the same read.
    dslg.term.send("\x1b[<35;40;12M\x1b[21~");
    dslg.term.send("\r");
    ASSERT_TRUE(dslg.term.wait_for_text("ReOpen")) << dslg.term.screen_text();
    dslg.term.send("\x1b");  // Esc closes the pull-down
    ASSERT_TRUE(dslg.term.wait_until(
        [&] { return dslg.term.screen_text().find("ReOpen") == std::string::npos; }, 3s));

    // The upper pane's down arrow (row 19, column 80), pressed and released.
    dslg.term.send("\x1b[<0;80;19M");
    dslg.term.send("\x1b[<0;80;19m");
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.term.cell(7, 5).bg == PALETTE_RED; }, 20s))
        << dslg.term.screen_text();

    dslg.term.send(
        "\x1b"
        "x");
    ASSERT_TRUE(dslg.term.wait_for_text("Data has changed!"));
    dslg.term.send("n");
    EXPECT_EQ(dslg.exit_status(), 0);
}

// Ctrl+Z, the terminal's suspend character, suspends DSLG as it would any program run from a
// shell with job control: the shell's screen comes back; fg brings DSLG back, redrawn.
TEST(DslgInTerminal, CtrlZSuspendsAndTheResumeRedraws) {
    testing_support::ScratchDirectory dir;
    const std::string day = today_mm_dd();
    dir.put("DSLG.DAT", in_shop_file({LineFields{"NORTH", "", "100", "", "", "", "", day, "0800",
                                                 "  1", "BRAKES"}}));
    testing_support::PtyTerminal term;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // set -m: DSLG runs as a job of its own, which the stop signal really stops.
    ASSERT_TRUE(term.start("/bin/bash", {"--norc", "-c",
                                         std::string("set -m; '") + DSLG_BINARY +
                                             "'; echo suspended-$?; read -r _; fg; "
                                             "echo ended-$?; sleep 30"}));
    std::filesystem::current_path(here);
    ASSERT_TRUE(term.wait_for_text("Location", 10s)) << term.screen_text();

    term.send("\x1a");  // Ctrl+Z
    ASSERT_TRUE(term.wait_for_text("suspended-148", 10s)) << term.screen_text();
    EXPECT_FALSE(term.alternate_screen());
    EXPECT_TRUE(term.cursor_visible());

    term.send("\r");  // the script's read: then fg
    ASSERT_TRUE(term.wait_until([&] { return term.alternate_screen(); }, 10s));
    ASSERT_TRUE(term.wait_for_text("Location", 10s)) << term.screen_text();
    EXPECT_EQ(term.row_text(6).substr(0, 19), "NORTH           100") << term.screen_text();
    term.send("\x1bx");  // Alt+X: nothing changed, no question
    ASSERT_TRUE(term.wait_for_text("ended-0", 10s)) << term.screen_text();
    EXPECT_EQ(dir.get("DSLG.DAT"), in_shop_file({LineFields{"NORTH", "", "100", "", "", "", "", day,
                                                            "0800", "  1", "BRAKES"}}));
}

}  // namespace
