#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "platform/terminal_linux_console.h"
#include "platform/terminal_system.h"
#include "platform/terminal_tones.h"

namespace platform {
namespace {

TEST(LinuxConsoleShiftState, MapsToPcFlags) {
    const struct {
        std::uint8_t state;
        std::uint8_t flags;
    } cases[] = {
        {0x00, 0},
        {0x01 | 0x10, SHIFT_LEFT},   // Shift with the left Shift bit
        {0x01 | 0x20, SHIFT_RIGHT},  // right Shift
        {0x01, SHIFT_LEFT},          // Shift without a side
        {0x01 | 0x10 | 0x20, SHIFT_LEFT | SHIFT_RIGHT},
        {0x04 | 0x40, SHIFT_CTRL},
        {0x08, SHIFT_ALT},
        {0x02, 0},  // AltGr is not Alt
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc_modifiers_of_console_state(c.state), c.flags) << int(c.state);
    EXPECT_EQ(pc_locks_of_console_leds(0x07), SHIFT_SCROLL_LOCK | SHIFT_NUM_LOCK | SHIFT_CAPS_LOCK);
    EXPECT_EQ(pc_locks_of_console_leds(0x04), SHIFT_CAPS_LOCK);
}

TEST(BellLimiter, OneBellPerRunOfTones) {
    using namespace std::chrono_literals;
    BellLimiter bells(275ms);
    BellLimiter::Clock::time_point t{};
    EXPECT_TRUE(bells.tone_started(t));
    bells.tone_stopped(t + 110ms);
    EXPECT_FALSE(bells.tone_started(t + 111ms));  // the next tone of the same string
    bells.tone_stopped(t + 220ms);
    EXPECT_FALSE(bells.tone_started(t + 490ms));  // 270 ms of silence: still the same string
    bells.tone_stopped(t + 600ms);
    EXPECT_TRUE(bells.tone_started(t + 900ms));  // a new string
}

TEST(ScreenSizeMessage, SaysWhatWasFoundAndNeeded) {
    EXPECT_EQ(screen_size_message(72, 20), "Screen size 72x20; at least 80x24 is needed.");
}

}  // namespace
}  // namespace platform
