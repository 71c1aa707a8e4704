#pragma once
// The code each key of the PC keyboard makes, as the BIOS gives it for a US layout: each
// key by its scan code, plain and with Shift, Ctrl or Alt held. The input decoders name a
// key by its scan code or by the character it types and take the code from here.

#include <cstdint>

#include "platform/key_codes.h"

namespace platform::pc_keys {

// The code of the key with this scan code while the shift flags are held (Alt ranks
// before Ctrl, Ctrl before Shift, as on the PC); 0 when the combination makes no code
// or the scan code is unknown.
std::uint16_t code_for_scan(std::uint8_t scan, std::uint8_t flags);

// The code of the key that types this character (a Unicode code point) with the flags
// held: 'a' 0x1E61, 'A' 0x1E41, Ctrl with 'v' 0x2F16, Alt with 'x' 0x2D00. A character no
// key of the layout types but code page 437 has is that byte with scan code 0; 0 when
// there is none, or with Ctrl or Alt held for such a character.
std::uint16_t code_for_char(char32_t ch, std::uint8_t flags);

}  // namespace platform::pc_keys
