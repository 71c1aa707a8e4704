// The kitty keyboard protocol's key events: presses, repeats and releases with the true
// state of the modifiers, and the modifier keys themselves.

#include "platform/key_decoder.h"
#include "platform/key_decoder_parts.h"
#include "platform/terminal_key_codes.h"

namespace platform {

using namespace pc_keys;

namespace {

// Kitty key numbers of keys that have no character.
constexpr int KITTY_CAPS_LOCK = 57358;
constexpr int KITTY_NUM_LOCK = 57360;
constexpr int KITTY_KEYPAD_0 = 57399;
constexpr int KITTY_KEYPAD_DECIMAL = 57409;
constexpr int KITTY_KEYPAD_BEGIN = 57427;
constexpr int KITTY_LEFT_SHIFT = 57441;
constexpr int KITTY_RIGHT_META = 57452;

// Keypad keys 57410 to 57427 (after the digits and the decimal point).
constexpr std::uint8_t KITTY_KEYPAD_SCAN[] = {
    SCAN_SLASH,   SCAN_KEYPAD_STAR, SCAN_KEYPAD_MINUS, SCAN_KEYPAD_PLUS, SCAN_ENTER,
    0x0D /* = */, 0x33 /* , */,     SCAN_LEFT,         SCAN_RIGHT,       SCAN_UP,
    SCAN_DOWN,    SCAN_PGUP,        SCAN_PGDN,         SCAN_HOME,        SCAN_END,
    SCAN_INSERT,  SCAN_DELETE,      SCAN_KEYPAD_5};

// The shift bit a kitty modifier key (57441 to 57452) stands for; 0 for Super and Hyper.
std::uint8_t kitty_modifier_bit(int key) {
    switch (key - KITTY_LEFT_SHIFT) {
        case 0:
            return SHIFT_LEFT;
        case 6:
            return SHIFT_RIGHT;
        case 1:
        case 7:
            return SHIFT_CTRL;
        case 2:
        case 8:
        case 5:
        case 11:
            return SHIFT_ALT;
        default:
            return 0;
    }
}

bool is_upper_or_lower(char32_t ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
char32_t swap_case(char32_t ch) {
    return ch ^ 0x20;
}

}  // namespace

// The kitty keyboard protocol: CSI key [: shifted key [: base key]] ; modifiers [: event]
// [; text] u, event 1 press, 2 repeat, 3 release. Modifier keys report themselves, so the
// shift flags follow their presses and releases. The modifiers field of a modifier key's own
// event is not used: kitty up to 0.31 gives the state before the event (a Shift released
// still shows Shift), later versions the state after it.
void KeyDecoder::kitty_key(const CsiParams& p, std::vector<InputEvent>& out) {
    const int key = p.get(0, 0, 0);
    const int shifted_key = p.get(0, 1, -1);
    const int mods = p.get(1, 0, 1);
    const int event = p.get(1, 1, 1);
    const bool release = event == 3;

    if (key >= KITTY_LEFT_SHIFT && key <= KITTY_RIGHT_META) {
        const std::uint8_t bit = kitty_modifier_bit(key);
        std::uint8_t flags = flags_;
        if (release)
            flags &= static_cast<std::uint8_t>(~bit);
        else
            flags |= bit;
        change_flags(flags, out);
        return;
    }
    if (key >= KITTY_CAPS_LOCK && key <= KITTY_NUM_LOCK) {
        change_flags(static_cast<std::uint8_t>((flags_ & ~LOCK_BITS) | lock_flags(mods)), out);
        return;
    }
    const std::uint8_t momentary = take_modifiers(modifier_flags(mods), lock_flags(mods), out);
    if (release) return;
    const std::uint8_t held = flags_ | momentary;

    switch (key) {
        case 13:
            return press_scan(SCAN_ENTER, momentary, out);
        case 9:
            return press_scan(SCAN_TAB, momentary, out);
        case 8:
        case 127:
            return press_scan(SCAN_BACKSPACE, momentary, out);
        case 27:
            return press_scan(SCAN_ESC, momentary, out);
        default:
            break;
    }
    if (key >= KITTY_KEYPAD_0 && key <= KITTY_KEYPAD_DECIMAL) {
        const bool num_lock = lock_flags(mods) & SHIFT_NUM_LOCK;
        if (key == KITTY_KEYPAD_DECIMAL) {
            if (num_lock) return press(KEY_KEYPAD_POINT, momentary, out);
            return press_scan(SCAN_DELETE, momentary, out);
        }
        const int digit = key - KITTY_KEYPAD_0;
        if (num_lock && !(held & (SHIFT_CTRL | SHIFT_ALT)))
            return press(static_cast<std::uint16_t>(KEYPAD_DIGIT_SCAN[digit] << 8 | ('0' + digit)),
                         momentary, out);
        return press_scan(KEYPAD_DIGIT_SCAN[digit], momentary, out);
    }
    if (key > KITTY_KEYPAD_DECIMAL && key <= KITTY_KEYPAD_BEGIN)
        return press_scan(KITTY_KEYPAD_SCAN[key - KITTY_KEYPAD_DECIMAL - 1], momentary, out);
    if (key >= 0xE000 && key <= 0xF8FF) return;  // other keys without a PC counterpart
    if (key < 0x20) return;

    char32_t ch = static_cast<char32_t>(key);
    if (held & (SHIFT_CTRL | SHIFT_ALT)) return press_char(ch, momentary, out);
    if (held & SHIFT_BOTH) {
        if (shifted_key > 0)
            ch = static_cast<char32_t>(shifted_key);
        else if (ch >= 'a' && ch <= 'z')
            ch = swap_case(ch);
    }
    if ((held & SHIFT_CAPS_LOCK) && is_upper_or_lower(ch)) ch = swap_case(ch);
    press_char(ch, momentary, out);
}

}  // namespace platform
