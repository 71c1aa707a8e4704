#pragma once
// The Linux virtual console: the keyboard's shift state (TIOCLINUX, subcode 6) and lock
// lights (KDGKBLED), read at every poll because the console sends no byte for Shift, Ctrl
// or Alt alone, and its tone generator (KDMKTONE).

#include <cstdint>

namespace platform {

bool is_linux_console(int fd);

// The PC shift flags (Shift left/right, Ctrl, Alt) of the console's shift state byte
// (bit 0 Shift, 1 AltGr, 2 Ctrl, 3 Alt, 4 left Shift, 5 right Shift, 6 left Ctrl,
// 7 right Ctrl). AltGr is not Alt.
std::uint8_t pc_modifiers_of_console_state(std::uint8_t state);
// The PC lock flags of the console's LED byte (1 Scroll, 2 Num, 4 Caps Lock).
std::uint8_t pc_locks_of_console_leds(std::uint8_t leds);

// Reads both; false when the console refuses (not a console, or not ours).
bool read_console_shift_state(int fd, std::uint8_t& modifiers, std::uint8_t& locks);

// Starts a tone of the frequency for at most the given time, or stops the tone (0 Hz);
// false when the console refuses.
bool console_tone(int fd, unsigned frequency, unsigned longest_ms);

}  // namespace platform
