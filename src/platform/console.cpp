/*
 * Maps one byte, read from a terminal or a pipe, to a PC key code.
 */
#include "platform/console.h"

#include "platform/console_keys.h"
#include "platform/key_codes.h"
#include "platform/terminal_key_codes.h"

namespace platform {

std::uint16_t console_key_code(unsigned char byte) {
    // Raw mode clears ICRNL, so Enter arrives as CR; piped lines end in LF.
    if (byte == '\r' || byte == '\n') return KEY_ENTER;
    if (byte == 0x1B) return KEY_ESC;
    if (byte == ' ') return KEY_SPACE;
    if (byte == '\t') return KEY_TAB;
    if (byte == 0x08 || byte == 0x7F) return KEY_BACKSPACE;
    const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    const bool digit = byte >= '0' && byte <= '9';
    if (letter || digit) return pc_keys::code_for_char(byte, 0);
    // Widening leaves the high byte zero: '+' (0x2B) returns 0x002B.
    return byte;
}

}  // namespace platform
