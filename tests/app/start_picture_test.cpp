/*
 * Exercises show_start_picture as tui::init_screen calls it, on a headless terminal that counts
 * the frames waited for. The tests cover the screen and terminal state left at the end, the
 * truck's position at chosen frames, a key pressed during the drive, and the monochrome case that
 * has no truck.
 */
#include "app/start_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "tui/events.h"

namespace app {
namespace {

using testing_support::repeat;
using testing_support::ScreenFixture;

TEST(StartPicture, TitlePictureAndTheTruckThatDrivesThrough) {
    ScreenFixture f;
    platform::ScriptedConsole console;
    ASSERT_EQ(tui::init_screen(f.ui, console, show_start_picture), 0);
    EXPECT_EQ(f.term.frames_waited(), 111);
    EXPECT_EQ(f.row(3), std::string(80, ' '));
    EXPECT_EQ(f.text(4, 1, 14), "            ██");
    EXPECT_EQ(f.text(12, 13, 1), "█");
    EXPECT_EQ(f.row(13), std::string(80, ' '));
    // The truck's four rows must be blank again once it has driven off.
    for (int r = 19; r <= 22; ++r)
        EXPECT_EQ(f.row(r), std::string(80, ' ')) << "gone: " << r;
    EXPECT_EQ(f.attr(4, 13), 0x07);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::hidden);
    EXPECT_EQ(f.ui.screen.colours, tui::COLOUR_SCHEME);
    EXPECT_EQ(f.term.mouse_now(), (platform::MouseState{1, 1, 0}));
    EXPECT_TRUE(f.ui.events.mouse.show_requested);
    // The terminal stays open, because the program goes on to use the same screen.
    EXPECT_TRUE(f.term.is_open());
}

// The key arrives after 10 frames, and no more are waited for out of the full 111. The truck's
// rows still end up blank, and the key stays queued for the program.
TEST(StartPicture, KeyDuringTheTruckFinishesItAndIsStillRead) {
    ScreenFixture f;
    f.term.frames(10);
    f.term.key(tui::KEY_ENTER);
    platform::ScriptedConsole console;
    ASSERT_EQ(tui::init_screen(f.ui, console, show_start_picture), 0);
    EXPECT_EQ(f.term.frames_waited(), 10);
    EXPECT_EQ(f.row(20), std::string(80, ' ')) << "the truck has left all the same";
    tui::Event ev;
    // Other kinds of event may come before the key, so they are skipped.
    do {
        tui::wait_event(f.ui, ev);
    } while (ev.ev_type != tui::EventType::key);
    EXPECT_EQ(ev.ev_code, tui::KEY_ENTER);
}

TEST(StartPicture, TruckComesInFromTheLeftAndDrivesOffTheRight) {
    ScreenFixture f;
    std::map<int, std::vector<std::string>> seen;  // rows 19-22 before frame waits 33 and 42
    int frame = 0;
    // Called at each frame wait, so it sees the truck as drawn for that step. The front edge is in
    // column 1 at frame 2 and column 32 at frame 33, one column a frame. The truck is 31 columns
    // wide, so its rear is in column 80 at frame 111, the last one.
    f.term.on_frame = [&] {
        ++frame;
        if (frame == 2 || frame == 33 || frame == 42) {
            for (int r = 19; r <= 22; ++r)
                seen[frame].push_back(f.row(r));
        }
    };
    platform::ScriptedConsole console;
    ASSERT_EQ(tui::init_screen(f.ui, console, show_start_picture), 0);
    // One blank and the 31 columns of the truck leave 48 of the 80 columns.
    const std::string pad(48, ' ');
    EXPECT_EQ(seen[2][0], std::string(80, ' ')) << "its front edge first";
    EXPECT_EQ(seen[2][1], "┐" + std::string(79, ' '));
    EXPECT_EQ(seen[2][3], "0" + std::string(79, ' '));
    EXPECT_EQ(seen[33][0], " " + repeat("▄", 25) + std::string(6, ' ') + pad);
    EXPECT_EQ(seen[33][1], " " + repeat("█", 8) + " K V S A " + repeat("█", 8) + "  ▄▄─┐" + pad);
    EXPECT_EQ(seen[33][2], " " + repeat("█", 25) + "  " + repeat("█", 4) + pad);
    EXPECT_EQ(seen[33][3], " ══/0 0" + repeat("═", 13) + "/0 0 " + repeat("═", 5) + " 0" + pad);
    // Nine steps of the drive later the truck starts at column 10.
    EXPECT_EQ(seen[42][2], std::string(10, ' ') + repeat("█", 25) + "  " + repeat("█", 4) +
                               std::string(39, ' '));
}

TEST(StartPicture, MonochromeAdapterPausesASecondAndTakesTheMonochromeScheme) {
    ScreenFixture f({.monochrome = true});
    platform::ScriptedConsole console;
    const std::uint32_t start = f.clock.ticks();
    ASSERT_EQ(tui::init_screen(f.ui, console, show_start_picture), 0);
    EXPECT_EQ(f.term.frames_waited(), 0) << "no truck";
    // The clock runs at about 18.2 ticks a second, so 18 ticks stand for the one second pause.
    // Only the minimum is checked.
    EXPECT_GE(f.clock.ticks() - start, 18u);
    EXPECT_EQ(f.ui.screen.colours, (tui::ColourScheme{0, 7, 15, 0, 0, 9, 7, 0, 0, 7, 7}));
}

}  // namespace
}  // namespace app
