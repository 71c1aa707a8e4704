// The real DSLG's start-up in a pseudo-terminal: the truck animation plays when nothing is
// typed; a key typed before it makes the program go straight to the main screen without
// sending the animation's frames, and the key is then read there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dslg_in_terminal.h"
#include "pty_support/pty_terminal.h"
#include "support/dslg_session.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using testing_support::in_shop_file;
using testing_support::LineFields;
using testing_support::PALETTE_RED;

// The truck's lettering, in every frame while the truck is on screen.
constexpr std::string_view TRUCK_LETTERING = "K V S A";

TEST(DslgStartUp, AKeyTypedEarlySkipsTheAnimationFramesAndIsReadAtTheMainScreen) {
    for (const bool key_typed : {false, true}) {
        testing_support::ScratchDirectory dir;
        dir.put(
            "DSLG.DAT",
            in_shop_file(
                {LineFields{"NORTH", "", "100", "", "", "", "", "03/10", "0800", "  1", "BRAKES"},
                 LineFields{"EAST", "", "200", "", "", "", "", "03/10", "0900", "  1", "TIRES"}}));
        testing_support::PtyTerminal term;
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        ASSERT_TRUE(term.start(DSLG_BINARY));
        std::filesystem::current_path(here);
        // Typed before the terminal has answered the program's questions at open, so the key
        // is waiting before the first frame.
        if (key_typed) term.send("\x1b[B");  // Down
        ASSERT_TRUE(term.wait_for_text("Location", 20s)) << term.screen_text();

        EXPECT_EQ(term.output().find(TRUCK_LETTERING) != std::string::npos, !key_typed)
            << "key typed: " << key_typed;
        const int selected_row = key_typed ? 7 : 6;
        EXPECT_TRUE(
            term.wait_until([&] { return term.cell(selected_row, 5).bg == PALETTE_RED; }, 20s))
            << "key typed: " << key_typed << "\n"
            << term.screen_text();
    }
}

// A terminal that cannot place the cursor (or one terminfo does not know) gets no escape
// sequence at all: the program's line, the reason, status 3, the data untouched. An 80x24
// window is taken; 80x23 is refused with the size found and needed.
TEST(DslgStartUp, TerminalsThatCannotShowTheScreenAreRefusedWithTheReason) {
    struct Case {
        std::string term;
        int rows;
        std::string reason;
    };
    for (const Case& c : {Case{.term = "dumb",
                         .rows = 25,
                         .reason = "The terminal TERM=dumb cannot place the cursor: DSLG needs"},
                          Case{.term = "no-such-terminal",
                          .rows = 25,
                          .reason = "TERM=no-such-terminal is not known to terminfo"},
                          Case{.term = "xterm-256color",
                          .rows = 23,
                          .reason = "Screen size 80x23; at least 80x24 is needed."},
                          Case{.term = "xterm-256color", .rows = 24, .reason = ""}}) {
        SCOPED_TRACE(c.term);
        testing_support::ScratchDirectory dir;
        const std::string data = in_shop_file(
            {LineFields{"NORTH", "", "100", "", "", "", "", "03/10", "0800", "  1", "BRAKES"}});
        dir.put("DSLG.DAT", data);
        testing_support::PtyTerminal::Options options;
        options.rows = c.rows;
        options.term = c.term;
        testing_support::PtyTerminal term(options);
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        ASSERT_TRUE(term.start(DSLG_BINARY));
        std::filesystem::current_path(here);
        if (c.reason.empty()) {
            // The whole first frame: the bottom row arrives last.
            ASSERT_TRUE(term.wait_until(
                [&] {
                    return term.screen_text().find("Location") != std::string::npos &&
                           !term.row_text(24).empty();
                },
                20s))
                << term.screen_text();
            EXPECT_EQ(term.row_text(24).substr(0, 4), "    ") << term.screen_text();
            EXPECT_NE(term.screen_text().find("Vehicles completed Today"), std::string::npos);
            term.send("\x1bx");  // Alt+X; the day counts moved on, so: not saved
            ASSERT_TRUE(term.wait_for_text("Data has changed!")) << term.screen_text();
            term.send("n");
            EXPECT_TRUE(term.wait_exit().has_value());
            continue;
        }
        const auto status = term.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(WEXITSTATUS(*status), 3);
        EXPECT_EQ(term.output().find('\x1b'), std::string::npos) << term.output();
        EXPECT_NE(term.output().find("Video mode not supported\r\n"), std::string::npos)
            << term.output();
        EXPECT_NE(term.output().find(c.reason), std::string::npos) << term.output();
        EXPECT_EQ(dir.get("DSLG.DAT"), data);
    }
}

// In a window wider than 80 columns the truck drives off the screen's right edge at column
// 80: nothing it drew stays beside the main screen, and after the window grows the new
// cells are blank too.
TEST(DslgStartUp, CellsBesideTheScreenStayBlankInAWideWindow) {
    testing_support::ScratchDirectory dir;
    dir.put("DSLG.DAT", in_shop_file({LineFields{"NORTH", "", "100", "", "", "", "", "03/10",
                                                 "0800", "  1", "BRAKES"}}));
    testing_support::PtyTerminal::Options options;
    options.cols = 100;
    options.rows = 30;
    testing_support::PtyTerminal term(options);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(term.start(DSLG_BINARY));
    std::filesystem::current_path(here);
    ASSERT_TRUE(term.wait_for_text("Location", 20s)) << term.screen_text();
    ASSERT_NE(term.output().find(TRUCK_LETTERING), std::string::npos);  // the truck came by
    auto beside = [&](int rows, int cols) {
        std::string drawn;
        for (int r = 1; r <= rows; ++r)
            for (int c = 81; c <= cols; ++c)
                if (const auto cell = term.cell(r, c);
                    cell.text != " " ||
                    (cell.bg != -1 && cell.bg != testing_support::PALETTE_BLACK))
                    drawn += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
        return drawn;
    };
    term.pump(300ms);
    EXPECT_EQ(beside(30, 100), "") << term.screen_text();
    term.resize(35, 120);
    term.pump(500ms);
    EXPECT_EQ(beside(35, 120), "") << term.screen_text();
    EXPECT_TRUE(term.wait_for_text("Location"));
    term.send("\x1bx");
    ASSERT_TRUE(term.wait_for_text("Data has changed!")) << term.screen_text();
    term.send("n");
    EXPECT_TRUE(term.wait_exit().has_value());
}

}  // namespace
