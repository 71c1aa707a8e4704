#include "platform/win32_input_records.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/key_decoder_parts.h"
#include "platform/terminal_key_codes.h"

namespace platform::win32_input {

using namespace pc_keys;

namespace {

constexpr std::uint16_t VK_LEFT_SHIFT = 0xA0;
constexpr std::uint16_t VK_RIGHT_SHIFT = 0xA1;
constexpr std::uint8_t SCAN_RIGHT_SHIFT = 0x36;
constexpr std::uint32_t ANY_ALT = LEFT_ALT | RIGHT_ALT;
constexpr std::uint32_t ANY_CTRL = LEFT_CTRL | RIGHT_CTRL;

bool is_shift_key(std::uint16_t vk) {
    return vk == VK_SHIFT_KEY || vk == VK_LEFT_SHIFT || vk == VK_RIGHT_SHIFT;
}

// Shift, Ctrl, Alt (either side), Caps Lock, Num Lock, Scroll Lock and the Windows keys.
bool is_modifier_key(std::uint16_t vk) {
    return is_shift_key(vk) || vk == VK_CONTROL_KEY || vk == VK_ALT_KEY ||
           (vk >= 0xA2 && vk <= 0xA5) || vk == 0x14 || vk == 0x90 || vk == 0x91 || vk == 0x5B ||
           vk == 0x5C;
}

// The keypad's digit keys without Num Lock come as cursor keys; the grey cursor keys beside
// them carry the enhanced bit.
bool is_keypad_digit(const KeyRecord& key) {
    if (key.control_state & ENHANCED) return false;
    return std::find(KEYPAD_DIGIT_SCAN.begin(), KEYPAD_DIGIT_SCAN.end(), key.scan) !=
           KEYPAD_DIGIT_SCAN.end();
}

std::uint8_t flags_after(const KeyRecord& key, std::uint8_t before) {
    const std::uint32_t state = key.control_state;
    std::uint8_t flags = before & static_cast<std::uint8_t>(~(MODIFIER_BITS | LOCK_BITS));
    // The control state says only that a Shift is held; which one follows the Shift keys.
    std::uint8_t sides = before & SHIFT_BOTH;
    if (is_shift_key(key.virtual_key)) {
        const std::uint8_t side =
            (key.scan == SCAN_RIGHT_SHIFT || key.virtual_key == VK_RIGHT_SHIFT) ? SHIFT_RIGHT
                                                                                : SHIFT_LEFT;
        sides = key.down ? sides | side : sides & static_cast<std::uint8_t>(~side);
    }
    if (state & SHIFT) flags |= sides ? sides : SHIFT_LEFT;
    if (state & ANY_CTRL) flags |= SHIFT_CTRL;
    if (state & ANY_ALT) flags |= SHIFT_ALT;
    if (state & NUM_LOCK) flags |= SHIFT_NUM_LOCK;
    if (state & SCROLL_LOCK) flags |= SHIFT_SCROLL_LOCK;
    if (state & CAPS_LOCK) flags |= SHIFT_CAPS_LOCK;
    return flags;
}

// A control character without a scan code (input made by a program, not a keyboard).
std::uint16_t code_for_control(char16_t ch, std::uint8_t flags) {
    switch (ch) {
        case 0x08:
            return code_for_scan(SCAN_BACKSPACE, flags);
        case 0x09:
            return code_for_scan(SCAN_TAB, flags);
        case 0x0D:
            return code_for_scan(SCAN_ENTER, flags);
        case 0x1B:
            return code_for_scan(SCAN_ESC, flags);
        default:
            break;
    }
    if (ch >= 0x01 && ch <= 0x1A) return code_for_char(U'a' + ch - 1, flags | SHIFT_CTRL);
    return 0;
}

// The PC key code of a key press with the flags it leaves; 0 when it makes none.
std::uint16_t code_for_press(const KeyRecord& key, std::uint8_t flags) {
    const std::uint32_t state = key.control_state;
    const char32_t ch = key.ch;
    const bool ctrl_or_alt = flags & (SHIFT_CTRL | SHIFT_ALT);
    const auto scan = static_cast<std::uint8_t>(std::min<std::uint16_t>(key.scan, 0xFF));

    // The keypad's digits and point with Num Lock: the character with the key's own scan code.
    const bool keypad_character =
        (key.virtual_key >= VK_NUMPAD_0 && key.virtual_key <= VK_NUMPAD_9) ||
        key.virtual_key == VK_DECIMAL_KEY;
    if (keypad_character && ch >= 0x20 && ch < 0x80 && !ctrl_or_alt)
        return static_cast<std::uint16_t>(scan << 8 | ch);
    // Alt with a keypad digit composes a character, brought by the release of Alt.
    if ((flags & SHIFT_ALT) && !(flags & SHIFT_CTRL) && is_keypad_digit(key)) return 0;

    // AltGr arrives as Ctrl and Alt with the character it makes.
    const bool alt_gr = (state & ANY_CTRL) && (state & ANY_ALT) && ch >= 0x20;
    if (ch >= 0x20 && ch != 0x7F && (!ctrl_or_alt || alt_gr)) {
        const std::uint8_t typing = flags & static_cast<std::uint8_t>(~(SHIFT_CTRL | SHIFT_ALT));
        // The key's own code when it types this character on the US layout (keypad + and -
        // included), else the code of the character (another layout's letters).
        const std::uint16_t by_scan = code_for_scan(scan, typing);
        if (by_scan != 0 && (by_scan & 0xFF) == ch) return by_scan;
        return code_for_char(ch, typing);
    }
    if (scan > 0 && scan < 0x80) return code_for_scan(scan, flags);
    return code_for_control(key.ch, flags);
}

void push_key(std::uint16_t code, std::uint8_t& flags, std::vector<InputEvent>& out) {
    // As on the PC, the Insert key toggles the Insert state as it is pressed.
    if (code == KEY_INSERT) flags ^= SHIFT_INSERT;
    out.push_back(
        {.kind = InputEvent::Kind::key, .code = code, .flags = flags, .flags_after = flags});
}

}  // namespace

void take_key(const KeyRecord& key, std::uint8_t& flags, std::vector<InputEvent>& out) {
    const std::uint8_t next = flags_after(key, flags);
    if (next != flags) {
        flags = next;
        out.push_back({.kind = InputEvent::Kind::shift, .flags = flags});
    }
    if (is_modifier_key(key.virtual_key)) {
        if (key.virtual_key == VK_ALT_KEY && !key.down && key.ch != 0) {
            if (const auto byte = cp437::from_unicode(key.ch); byte && *byte != 0)
                push_key(*byte, flags, out);
        }
        return;
    }
    if (!key.down) return;
    const std::uint16_t code = code_for_press(key, flags);
    if (code == 0) return;
    const int repeat = std::clamp<int>(key.repeat, 1, 32);
    for (int i = 0; i < repeat; ++i)
        push_key(code, flags, out);
}

std::optional<MouseState> mouse_state(const MouseRecord& mouse) {
    if (mouse.event_flags & (WHEEL | HORIZONTAL_WHEEL)) return std::nullopt;
    MouseState state;
    state.col = std::max(mouse.x, 0) + 1;
    state.row = std::max(mouse.y, 0) + 1;
    state.buttons = ((mouse.buttons & LEFT_BUTTON) ? MOUSE_LEFT : 0) |
                    ((mouse.buttons & RIGHT_BUTTON) ? MOUSE_RIGHT : 0) |
                    ((mouse.buttons & MIDDLE_BUTTON) ? MOUSE_MIDDLE : 0);
    return state;
}

}  // namespace platform::win32_input
