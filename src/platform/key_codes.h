#pragma once
// The key codes of the PC keyboard: scan code * 256 + the character the key types (0 for
// keys that type none), as the BIOS makes them for a US layout. Every part of both
// programs names a key by these; the keyboard decoders make them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {
inline namespace key_codes {

// Scan codes of the keys named directly.
inline constexpr std::uint8_t SCAN_ESC = 0x01;
inline constexpr std::uint8_t SCAN_BACKSPACE = 0x0E;
inline constexpr std::uint8_t SCAN_TAB = 0x0F;
inline constexpr std::uint8_t SCAN_ENTER = 0x1C;
inline constexpr std::uint8_t SCAN_SLASH = 0x35;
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

// Scan codes of the letters A to Z.
inline constexpr std::array<std::uint8_t, 26> LETTER_SCAN_CODES = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

constexpr std::uint16_t key_code(std::uint8_t scan, std::uint8_t ch = 0) {
    return static_cast<std::uint16_t>(scan << 8 | ch);
}
// The scan code of a letter ('a'..'z' or 'A'..'Z').
constexpr std::uint8_t letter_scan(char letter) {
    return LETTER_SCAN_CODES[static_cast<std::size_t>(
        (letter >= 'a' && letter <= 'z') ? letter - 'a' : letter - 'A')];
}
// A letter typed plainly ('a'..'z' or 'A'..'Z', as given), with Alt, and with Ctrl.
constexpr std::uint16_t letter_key(char letter) {
    return key_code(letter_scan(letter), static_cast<std::uint8_t>(letter));
}
constexpr std::uint16_t alt_letter_key(char letter) {
    return key_code(letter_scan(letter));
}
constexpr std::uint16_t ctrl_letter_key(char letter) {
    const int index = (letter >= 'a' && letter <= 'z') ? letter - 'a' : letter - 'A';
    return key_code(letter_scan(letter), static_cast<std::uint8_t>(index + 1));
}
// The scan code of function key n (1 to 12); 0 for any other n.
constexpr std::uint8_t function_key_scan(int n) {
    if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(SCAN_F1 + n - 1);
    if (n == 11) return SCAN_F11;
    if (n == 12) return SCAN_F12;
    return 0;
}
// Function key n (1 to 10) alone.
constexpr std::uint16_t function_key(int n) {
    return key_code(function_key_scan(n));
}

inline constexpr std::uint16_t KEY_ESC = key_code(SCAN_ESC, 0x1B);
inline constexpr std::uint16_t KEY_ENTER = key_code(SCAN_ENTER, '\r');
inline constexpr std::uint16_t KEY_TAB = key_code(SCAN_TAB, '\t');
inline constexpr std::uint16_t KEY_SHIFT_TAB = key_code(SCAN_TAB);
inline constexpr std::uint16_t KEY_BACKSPACE = key_code(SCAN_BACKSPACE, '\b');
inline constexpr std::uint16_t KEY_CTRL_BACKSPACE = key_code(SCAN_BACKSPACE, 0x7F);
inline constexpr std::uint16_t KEY_SPACE = key_code(SCAN_SPACE, ' ');
inline constexpr std::uint16_t KEY_UP = key_code(SCAN_UP);
inline constexpr std::uint16_t KEY_DOWN = key_code(SCAN_DOWN);
inline constexpr std::uint16_t KEY_LEFT = key_code(SCAN_LEFT);
inline constexpr std::uint16_t KEY_RIGHT = key_code(SCAN_RIGHT);
inline constexpr std::uint16_t KEY_HOME = key_code(SCAN_HOME);
inline constexpr std::uint16_t KEY_END = key_code(SCAN_END);
inline constexpr std::uint16_t KEY_PGUP = key_code(SCAN_PGUP);
inline constexpr std::uint16_t KEY_PGDN = key_code(SCAN_PGDN);
inline constexpr std::uint16_t KEY_INSERT = key_code(SCAN_INSERT);
inline constexpr std::uint16_t KEY_DELETE = key_code(SCAN_DELETE);
inline constexpr std::uint16_t KEY_CTRL_LEFT = 0x7300;
inline constexpr std::uint16_t KEY_CTRL_RIGHT = 0x7400;
inline constexpr std::uint16_t KEY_KEYPAD_PLUS = key_code(SCAN_KEYPAD_PLUS, '+');
inline constexpr std::uint16_t KEY_KEYPAD_MINUS = key_code(SCAN_KEYPAD_MINUS, '-');
// Insert and Delete of the keypad while Num Lock is on.
inline constexpr std::uint16_t KEY_KEYPAD_0 = key_code(SCAN_INSERT, '0');
inline constexpr std::uint16_t KEY_KEYPAD_POINT = key_code(SCAN_DELETE, '.');
inline constexpr std::uint16_t KEY_F1 = function_key(1);
inline constexpr std::uint16_t KEY_F2 = function_key(2);
inline constexpr std::uint16_t KEY_F3 = function_key(3);
inline constexpr std::uint16_t KEY_F4 = function_key(4);
inline constexpr std::uint16_t KEY_F5 = function_key(5);
inline constexpr std::uint16_t KEY_F6 = function_key(6);
inline constexpr std::uint16_t KEY_F7 = function_key(7);
inline constexpr std::uint16_t KEY_F8 = function_key(8);
inline constexpr std::uint16_t KEY_F9 = function_key(9);
inline constexpr std::uint16_t KEY_F10 = function_key(10);
inline constexpr std::uint16_t KEY_CTRL_C = ctrl_letter_key('C');
inline constexpr std::uint16_t KEY_CTRL_V = ctrl_letter_key('V');
inline constexpr std::uint16_t KEY_CTRL_Z = ctrl_letter_key('Z');

}  // namespace key_codes
}  // namespace platform
