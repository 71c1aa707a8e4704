// The real DSLG's start-up in a pseudo-terminal: the truck animation plays when nothing is
// typed; a key typed before it makes the program go straight to the main screen without
// sending the animation's frames, and the key is then read there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dslg_in_terminal.h"
#include "support/dslg_session.h"
#include "support/pty_terminal.h"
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
        ASSERT_TRUE(term.wait_for_text("Location", 10s)) << term.screen_text();

        EXPECT_EQ(term.output().find(TRUCK_LETTERING) != std::string::npos, !key_typed)
            << "key typed: " << key_typed;
        const int selected_row = key_typed ? 7 : 6;
        EXPECT_TRUE(
            term.wait_until([&] { return term.cell(selected_row, 5).bg == PALETTE_RED; }, 3s))
            << "key typed: " << key_typed << "\n"
            << term.screen_text();
    }
}

}  // namespace
