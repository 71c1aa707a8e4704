#pragma once
// The key codes of the PC keyboard (scan code * 256 + character), as the BIOS makes them
// for a US layout: each key by its scan code, plain and with Shift, Ctrl or Alt held.
// The terminal's input decoders name a key by its scan code or by the character it
// types and take the code from here.

#include <cstdint>

namespace platform::pc_keys {

// Scan codes of the keys that the decoders name directly.
inline constexpr std::uint8_t SCAN_ESC = 0x01;
inline constexpr std::uint8_t SCAN_BACKSPACE = 0x0E;
inline constexpr std::uint8_t SCAN_TAB = 0x0F;
inline constexpr std::uint8_t SCAN_ENTER = 0x1C;
inline constexpr std::uint8_t SCAN_KEYPAD_STAR = 0x37;
inline constexpr std::uint8_t SCAN_SPACE = 0x39;
inline constexpr std::uint8_t SCAN_F1 = 0x3B;  // F1 to F10 are 0x3B to 0x44
inline constexpr std::uint8_t SCAN_F10 = 0x44;
inline constexpr std::uint8_t SCAN_HOME = 0x47;
inline constexpr std::uint8_t SCAN_UP = 0x48;
inline constexpr std::uint8_t SCAN_PGUP = 0x49;
inline constexpr std::uint8_t SCAN_KEYPAD_MINUS = 0x4A;
inline constexpr std::uint8_t SCAN_LEFT = 0x4B;
inline constexpr std::uint8_t SCAN_KEYPAD_5 = 0x4C;
inline constexpr std::uint8_t SCAN_RIGHT = 0x4D;
inline constexpr std::uint8_t SCAN_KEYPAD_PLUS = 0x4E;
inline constexpr std::uint8_t SCAN_END = 0x4F;
inline constexpr std::uint8_t SCAN_DOWN = 0x50;
inline constexpr std::uint8_t SCAN_PGDN = 0x51;
inline constexpr std::uint8_t SCAN_INSERT = 0x52;
inline constexpr std::uint8_t SCAN_DELETE = 0x53;
inline constexpr std::uint8_t SCAN_F11 = 0x57;
inline constexpr std::uint8_t SCAN_F12 = 0x58;
inline constexpr std::uint8_t SCAN_SLASH = 0x35;

// The scan code of function key n (1 to 12).
std::uint8_t function_key_scan(int n);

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
