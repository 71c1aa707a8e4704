#pragma once
// The PC key code of one byte typed at the plain console.

#include <cstdint>

namespace platform {

// Enter (CR or LF) 0x1C0D, Esc 0x011B, letters and digits with their PC scan codes
// (scan code * 256 + character), space, tab and backspace likewise; any other byte is
// its character with scan code 0.
std::uint16_t console_key_code(unsigned char byte);

}  // namespace platform
