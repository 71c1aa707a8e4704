/*
 * Checks small decisions of the terminal code on plain values, with no device opened: console
 * modifier bits to PC flags, when a run of tones rings the bell, which keyboard protocol the
 * terminal's answers select, and a message text. The bell limiter and the protocol answers keep
 * state between calls, so the order of the calls in their tests is part of what is checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard_protocols.h"
#include "platform/terminal.h"
#include "platform/terminal_linux_console.h"
#include "platform/terminal_system.h"
#include "platform/terminal_tones.h"

namespace platform {
namespace {

TEST(LinuxConsoleShiftState, MapsToPcFlags) {
    // Bit 0x01 says that Shift is held, and 0x10 and 0x20 say on which side. Without a side the
    // left one is reported, so that Shift is not lost.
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
    for (const auto& c : cases) {
        // As an int, so that the trace shows a number and not a character.
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(pc_modifiers_of_console_state(c.state), c.flags);
    }
    EXPECT_EQ(pc_locks_of_console_leds(0x07), SHIFT_SCROLL_LOCK | SHIFT_NUM_LOCK | SHIFT_CAPS_LOCK);
    // The check above sets all three bits at once and cannot tell them apart; this one ties 0x04
    // to Caps Lock.
    EXPECT_EQ(pc_locks_of_console_leds(0x04), SHIFT_CAPS_LOCK);
}

TEST(BellLimiter, OneBellPerRunOfTones) {
    using namespace std::chrono_literals;
    BellLimiter bells(275ms);
    // The times are made up and passed in, so the test never has to wait.
    BellLimiter::Clock::time_point t{};
    EXPECT_TRUE(bells.tone_started(t));
    bells.tone_stopped(t + 110ms);
    EXPECT_FALSE(bells.tone_started(t + 111ms));  // the next tone of the same string
    bells.tone_stopped(t + 220ms);
    // The silence is counted from the last stop: 490 - 220 = 270 ms, under the limit of 275.
    // Counted from the bell at 0 it would be 490 ms and ring again.
    EXPECT_FALSE(bells.tone_started(t + 490ms));  // 270 ms of silence: still the same string
    bells.tone_stopped(t + 600ms);
    // The tone that stopped at 600 ms rang no bell but still restarts the count: 900 - 600 = 300
    // ms is long enough.
    EXPECT_TRUE(bells.tone_started(t + 900ms));  // a new string
}

// The answers to the questions at open choose the protocol: kitty over win32 input mode,
// which counts only in the states that say the terminal knows it (1 to 4).
TEST(KeyboardProtocolAnswers, ChooseTheBestProtocolTheTerminalKnows) {
    const auto flags = [] { return InputEvent{.kind = InputEvent::Kind::kitty_flags}; };
    const auto win32 = [](int state) {
        return InputEvent{.kind = InputEvent::Kind::mode_report, .mode = 9001, .value = state};
    };
    const auto other_mode = [] {
        // The value 1 would count for win32 input mode, so only the mode number can rule this
        // answer out.
        return InputEvent{.kind = InputEvent::Kind::mode_report, .mode = 2004, .value = 1};
    };
    struct Case {
        const char* name;
        std::vector<InputEvent> answers;
        ShiftSource chosen;
    };
    const Case cases[] = {
        {.name = "no answer", .answers = {}, .chosen = ShiftSource::none_f10_for_alt},
        {.name = "kitty", .answers = {flags()}, .chosen = ShiftSource::kitty},
        {.name = "kitty and win32", .answers = {win32(2), flags()}, .chosen = ShiftSource::kitty},
        {.name = "win32 set", .answers = {win32(1)}, .chosen = ShiftSource::win32_input},
        {.name = "win32 permanently reset",
         .answers = {win32(4)},
         .chosen = ShiftSource::win32_input},
        {.name = "win32 unknown", .answers = {win32(0)}, .chosen = ShiftSource::none_f10_for_alt},
        {.name = "win32 state out of range",
         .answers = {win32(5)},
         .chosen = ShiftSource::none_f10_for_alt},
        {.name = "another mode",
         .answers = {other_mode()},
         .chosen = ShiftSource::none_f10_for_alt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardProtocolAnswers answers;
        for (const InputEvent& e : c.answers)
            EXPECT_TRUE(answers.take(e));
        // Only the answer about device attributes ends the wait, even when a protocol is already
        // known.
        EXPECT_FALSE(answers.complete());
        EXPECT_TRUE(answers.take(InputEvent{.kind = InputEvent::Kind::device_attributes}));
        EXPECT_TRUE(answers.complete());
        // The argument is what to fall back on, so the cases without a usable answer expect it
        // back.
        EXPECT_EQ(answers.chosen(ShiftSource::none_f10_for_alt), c.chosen);
    }
    KeyboardProtocolAnswers keys;
    // A key typed while the answers are awaited is not taken, which leaves it to the caller as
    // input.
    EXPECT_FALSE(keys.take(InputEvent{.kind = InputEvent::Kind::key, .code = 0x1E61}));
}

TEST(ScreenSizeMessage, SaysWhatWasFoundAndNeeded) {
    EXPECT_EQ(screen_size_message(72, 20), "Screen size 72x20; at least 80x24 is needed.");
}

}  // namespace
}  // namespace platform
