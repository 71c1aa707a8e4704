#pragma once
// The PC key code of one byte typed at the plain console.

#include <cstdint>

namespace platform {

// Enter (CR or LF), Esc, letters and digits with their PC scan codes, space, tab and
// backspace (BS or DEL) likewise; any other byte is its character with scan code 0.
std::uint16_t console_key_code(unsigned char byte);

}  // namespace platform
