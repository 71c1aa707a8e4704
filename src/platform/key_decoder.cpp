#include "platform/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/key_decoder_parts.h"
#include "platform/terminal_key_codes.h"

namespace platform {

using namespace pc_keys;

namespace {

constexpr std::uint8_t ESC = 0x1B;
// A sequence that has not ended after this many bytes is garbage and is dropped.
constexpr std::size_t LONGEST_SEQUENCE = 96;

// Keys named by the final byte of CSI and SS3 sequences (cursor keys, F1 to F4).
std::uint8_t scan_for_final(char final_byte) {
    switch (final_byte) {
        case 'A':
            return SCAN_UP;
        case 'B':
            return SCAN_DOWN;
        case 'C':
            return SCAN_RIGHT;
        case 'D':
            return SCAN_LEFT;
        case 'E':
            return SCAN_KEYPAD_5;
        case 'F':
            return SCAN_END;
        case 'H':
            return SCAN_HOME;
        case 'P':
            return function_key_scan(1);
        case 'Q':
            return function_key_scan(2);
        case 'R':
            return function_key_scan(3);
        case 'S':
            return function_key_scan(4);
        default:
            return 0;
    }
}

// Keys named by the number of a CSI n ~ sequence (VT220, xterm, Linux console). The Linux
// console sends F13 to F20 (25 to 34) for Shift with F1 to F8.
struct TildeKey {
    int number;
    std::uint8_t scan;
    bool shifted;
};
constexpr TildeKey TILDE_KEYS[] = {
    {1, SCAN_HOME, false},
    {2, SCAN_INSERT, false},
    {3, SCAN_DELETE, false},
    {4, SCAN_END, false},
    {5, SCAN_PGUP, false},
    {6, SCAN_PGDN, false},
    {7, SCAN_HOME, false},
    {8, SCAN_END, false},
    {11, function_key_scan(1), false},
    {12, function_key_scan(2), false},
    {13, function_key_scan(3), false},
    {14, function_key_scan(4), false},
    {15, function_key_scan(5), false},
    {17, function_key_scan(6), false},
    {18, function_key_scan(7), false},
    {19, function_key_scan(8), false},
    {20, function_key_scan(9), false},
    {21, function_key_scan(10), false},
    {23, function_key_scan(11), false},
    {24, function_key_scan(12), false},
    {25, function_key_scan(1), true},
    {26, function_key_scan(2), true},
    {28, function_key_scan(3), true},
    {29, function_key_scan(4), true},
    {31, function_key_scan(5), true},
    {32, function_key_scan(6), true},
    {33, function_key_scan(7), true},
    {34, function_key_scan(8), true},
};

}  // namespace

// --- feeding -----------------------------------------------------------------------------

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
    pending_.append(bytes);
    std::size_t start = 0;
    while (start < pending_.size()) {
        const std::size_t used = decode_one(std::string_view(pending_).substr(start), false, out);
        if (used == 0) break;
        start += used;
    }
    pending_.erase(0, start);
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
    std::size_t start = 0;
    while (start < pending_.size()) {
        const std::size_t used = decode_one(std::string_view(pending_).substr(start), true, out);
        start += std::max<std::size_t>(used, 1);
    }
    pending_.clear();
}

std::size_t KeyDecoder::decode_one(std::string_view data, bool final,
                                   std::vector<InputEvent>& out) {
    const auto b = static_cast<std::uint8_t>(data[0]);
    if (b == ESC) return decode_escape(data, final, out);
    if (b < 0x20 || b == 0x7F) {
        decode_control(b, 0, out);
        return 1;
    }
    return decode_text(data, final, out);
}

std::size_t KeyDecoder::decode_escape(std::string_view data, bool final,
                                      std::vector<InputEvent>& out) {
    if (data.size() == 1) {
        if (!final) return 0;
        decode_control(ESC, 0, out);
        return 1;
    }
    const auto next = static_cast<std::uint8_t>(data[1]);
    if (next == '[' || next == 'O') {
        const std::size_t used =
            next == '[' ? decode_csi(data, final, out) : decode_ss3(data, final, out);
        if (used > 0 || !final) return used;
        // Cut short: ESC and '[' or 'O' alone were Alt with that key; a longer piece is
        // a sequence that broke off and is dropped.
        if (data.size() > 2) return data.size();
        press_char(next, SHIFT_ALT, out);
        return 2;
    }
    if (next == ESC) {  // Esc typed twice: the first stands alone
        decode_control(ESC, 0, out);
        return 1;
    }
    // ESC before a key is Alt with that key (xterm's metaSendsEscape, the Linux console).
    if (next < 0x20 || next == 0x7F) {
        decode_control(next, SHIFT_ALT, out);
        return 2;
    }
    const std::size_t used = decode_text_with(data.substr(1), final, SHIFT_ALT, out);
    return used == 0 ? 0 : used + 1;
}

// CSI: ESC '[', parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final byte
// 0x40-0x7E. The Linux console's F1 to F5 are ESC '[' '[' and a letter A to E; an X10
// mouse report is ESC '[' 'M' and three bytes.
std::size_t KeyDecoder::decode_csi(std::string_view data, bool final,
                                   std::vector<InputEvent>& out) {
    (void) final;
    if (data.size() < 3) return 0;
    if (data[2] == '[') {
        if (data.size() < 4) return 0;
        if (data[3] >= 'A' && data[3] <= 'E')
            press_scan(function_key_scan(data[3] - 'A' + 1), 0, out);
        return 4;
    }
    if (data[2] == 'M') {
        if (data.size() < 6) return 0;
        x10_mouse(static_cast<std::uint8_t>(data[3]), static_cast<std::uint8_t>(data[4]),
                  static_cast<std::uint8_t>(data[5]), out);
        return 6;
    }
    std::size_t i = 2;
    while (i < data.size() && data[i] >= 0x20 && data[i] <= 0x3F)
        ++i;
    if (i == data.size()) return i > LONGEST_SEQUENCE ? i : 0;
    const auto final_byte = static_cast<std::uint8_t>(data[i]);
    if (final_byte < 0x40 || final_byte > 0x7E) return i;  // broken: drop what came so far
    const CsiParams p = CsiParams::parse(data.substr(2, i - 2));
    const char f = static_cast<char>(final_byte);
    if (p.prefix == '<' && (f == 'M' || f == 'm') && p.intermediates.empty()) {
        sgr_mouse(p, f == 'm', out);
    } else if (p.prefix == '?' && f == 'u') {
        out.push_back({.kind = InputEvent::Kind::kitty_flags, .value = p.get(0, 0, 0)});
    } else if (p.prefix == '?' && f == 'y' && p.intermediates == "$") {
        out.push_back({.kind = InputEvent::Kind::mode_report,
                       .mode = p.get(0, 0, 0),
                       .value = p.get(1, 0, 0)});
    } else if (p.prefix == '?' && f == 'c') {
        out.push_back({.kind = InputEvent::Kind::device_attributes, .value = p.get(0, 0, 0)});
    } else if (p.prefix == 0 && p.intermediates.empty()) {
        if (f == 'u') {
            kitty_key(p, out);
        } else if (f == '~') {
            csi_tilde(p, out);
        } else if (f == '_') {
            win32_key(p, out);
        } else if (f == 'Z') {
            const std::uint8_t momentary =
                take_modifiers(modifier_flags(p.get(1, 0, 1)), lock_flags(p.get(1, 0, 1)), out);
            if (p.get(1, 1, 1) != 3) press_scan(SCAN_TAB, momentary | SHIFT_LEFT, out);
        } else if (scan_for_final(f) != 0) {
            csi_key(p, f, out);
        }
        // Anything else (focus reports, answers nobody asked for) is dropped.
    }
    return i + 1;
}

// SS3: ESC 'O' and one byte: cursor keys in application mode, F1 to F4, the keypad in
// application mode. Some terminals put a modifier digit before the byte.
std::size_t KeyDecoder::decode_ss3(std::string_view data, bool final,
                                   std::vector<InputEvent>& out) {
    (void) final;
    if (data.size() < 3) return 0;
    std::size_t at = 2;
    std::uint8_t momentary = 0;
    if (data[2] >= '1' && data[2] <= '9') {
        if (data.size() < 4) return 0;
        momentary = modifier_flags(data[2] - '0');
        at = 3;
    }
    const char c = data[at];
    const std::size_t used = at + 1;
    if (options_.linux_console) {
        // The Linux console: '+' l, '-' S, '*' R, '/' Q, Num Lock P (F1 to F4 come as
        // ESC [ [ A to D there).
        switch (c) {
            case 'l':
                press_scan(SCAN_KEYPAD_PLUS, momentary, out);
                return used;
            case 'S':
                press_scan(SCAN_KEYPAD_MINUS, momentary, out);
                return used;
            case 'R':
                press_scan(SCAN_KEYPAD_STAR, momentary, out);
                return used;
            case 'Q':
                press_scan(SCAN_SLASH, momentary, out);
                return used;
            case 'P':
                return used;
            default:
                break;
        }
    }
    if (c >= 'p' && c <= 'y') {
        const int digit = c - 'p';
        press(static_cast<std::uint16_t>(KEYPAD_DIGIT_SCAN[digit] << 8 | ('0' + digit)), momentary,
              out);
        return used;
    }
    switch (c) {
        case 'M':
            press_scan(SCAN_ENTER, momentary, out);
            return used;
        case 'j':
            press_scan(SCAN_KEYPAD_STAR, momentary, out);
            return used;
        case 'k':
            press_scan(SCAN_KEYPAD_PLUS, momentary, out);
            return used;
        case 'm':
            press_scan(SCAN_KEYPAD_MINUS, momentary, out);
            return used;
        case 'o':
            press_scan(SCAN_SLASH, momentary, out);
            return used;
        case 'n':
            press(KEY_KEYPAD_POINT, momentary, out);
            return used;
        case 'X':
            press_char('=', momentary, out);
            return used;
        case 'l':
            press_char(',', momentary, out);
            return used;
        default:
            break;
    }
    if (const std::uint8_t scan = scan_for_final(c); scan != 0) press_scan(scan, momentary, out);
    return used;
}

std::size_t KeyDecoder::decode_text(std::string_view data, bool final,
                                    std::vector<InputEvent>& out) {
    return decode_text_with(data, final, 0, out);
}

// One character of text: ASCII, a UTF-8 sequence, or a Latin-1 byte.
std::size_t KeyDecoder::decode_text_with(std::string_view data, bool final, std::uint8_t momentary,
                                         std::vector<InputEvent>& out) {
    const auto b = static_cast<std::uint8_t>(data[0]);
    if (b < 0x80 || !options_.utf8) {
        if (b >= 0x20 && b != 0x7F) press_char(b, momentary, out);
        return 1;
    }
    std::size_t length = 0;
    char32_t ch = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        ch = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        ch = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        ch = b & 0x07;
    } else {
        return 1;  // not the first byte of a character: dropped
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= data.size()) return final ? data.size() : 0;
        const auto c = static_cast<std::uint8_t>(data[i]);
        if ((c & 0xC0) != 0x80) return i;  // broken: drop the bytes before this one
        ch = ch << 6 | (c & 0x3F);
    }
    const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
    if (!overlong && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF))
        press_char(ch, momentary, out);
    return length;
}

// --- control bytes -----------------------------------------------------------------------

void KeyDecoder::decode_control(std::uint8_t byte, std::uint8_t momentary,
                                std::vector<InputEvent>& out) {
    if (byte == options_.backspace_byte) return press_scan(SCAN_BACKSPACE, momentary, out);
    switch (byte) {
        case 0x7F:
        case 0x08:
            return press_scan(SCAN_BACKSPACE, momentary | SHIFT_CTRL, out);
        case 0x0D:
            return press_scan(SCAN_ENTER, momentary, out);
        case 0x0A:
            return press_scan(SCAN_ENTER, momentary | SHIFT_CTRL, out);
        case 0x09:
            return press_scan(SCAN_TAB, momentary, out);
        case ESC:
            return press_scan(SCAN_ESC, momentary, out);
        case 0x00:
            return press_char('2', momentary | SHIFT_CTRL, out);
        case 0x1C:
            return press_char('\\', momentary | SHIFT_CTRL, out);
        case 0x1D:
            return press_char(']', momentary | SHIFT_CTRL, out);
        case 0x1E:
            return press_char('6', momentary | SHIFT_CTRL, out);
        case 0x1F:
            return press_char('-', momentary | SHIFT_CTRL, out);
        default:
            break;
    }
    if (byte >= 0x01 && byte <= 0x1A) press_char(U'a' + byte - 1, momentary | SHIFT_CTRL, out);
}

// --- keys of CSI sequences ---------------------------------------------------------------

// Cursor keys and F1 to F4: CSI 1 ; modifiers [: event] A (xterm, kitty).
void KeyDecoder::csi_key(const CsiParams& p, char final_byte, std::vector<InputEvent>& out) {
    const int mods = p.get(1, 0, 1);
    const std::uint8_t momentary = take_modifiers(modifier_flags(mods), lock_flags(mods), out);
    if (p.get(1, 1, 1) == 3) return;  // a release
    press_scan(scan_for_final(final_byte), momentary, out);
}

// CSI n ; modifiers [: event] ~, and xterm's modifyOtherKeys form CSI 27 ; modifiers ;
// character ~.
void KeyDecoder::csi_tilde(const CsiParams& p, std::vector<InputEvent>& out) {
    const int number = p.get(0, 0, 0);
    const int mods = p.get(1, 0, 1);
    const std::uint8_t momentary = take_modifiers(modifier_flags(mods), lock_flags(mods), out);
    if (p.get(1, 1, 1) == 3) return;
    if (number == 27) {
        const int ch = p.get(2, 0, 0);
        if (ch < 0x20 || ch == 0x7F)
            decode_control(static_cast<std::uint8_t>(ch), momentary, out);
        else
            press_char(static_cast<char32_t>(ch), momentary, out);
        return;
    }
    for (const TildeKey& key : TILDE_KEYS) {
        if (key.number == number)
            return press_scan(key.scan, momentary | (key.shifted ? SHIFT_LEFT : 0), out);
    }
}

// --- mouse -------------------------------------------------------------------------------

// SGR mouse report: CSI < button ; column ; row M for a press or a motion, m for a
// release. Button: 0 left, 1 middle, 2 right, 3 none; +4 Shift, +8 Meta, +16 Ctrl,
// +32 motion, +64 wheel.
void KeyDecoder::sgr_mouse(const CsiParams& p, bool release, std::vector<InputEvent>& out) {
    const int code = p.get(0, 0, 0);
    if (code & 64) return;  // the wheel and extra buttons have no PC counterpart
    MouseState now = mouse_;
    now.col = std::max(1, p.get(1, 0, 1));
    now.row = std::max(1, p.get(2, 0, 1));
    const int button = code & 3;
    const unsigned bit = button == 0   ? MOUSE_LEFT
                         : button == 1 ? MOUSE_MIDDLE
                         : button == 2 ? MOUSE_RIGHT
                                       : 0;
    if (!(code & 32)) {
        if (release)
            now.buttons &= ~bit;
        else
            now.buttons |= bit;
    }
    if (now == mouse_ && (code & 32)) return;
    mouse_ = now;
    out.push_back({.kind = InputEvent::Kind::mouse, .mouse = now});
}

// X10 report: CSI M and three bytes, each value + 32: button (3 for a release of any),
// column, row.
void KeyDecoder::x10_mouse(std::uint8_t cb, std::uint8_t cx, std::uint8_t cy,
                           std::vector<InputEvent>& out) {
    const int code = cb - 32;
    if (code < 0 || (code & 64)) return;
    MouseState now = mouse_;
    now.col = std::max(1, cx - 32);
    now.row = std::max(1, cy - 32);
    const int button = code & 3;
    if (!(code & 32)) {
        if (button == 3)
            now.buttons = 0;
        else
            now.buttons |= button == 0 ? MOUSE_LEFT : button == 1 ? MOUSE_MIDDLE : MOUSE_RIGHT;
    }
    if (now == mouse_) return;
    mouse_ = now;
    out.push_back({.kind = InputEvent::Kind::mouse, .mouse = now});
}

// --- shift state and presses -------------------------------------------------------------

void KeyDecoder::set_modifiers(std::uint8_t modifiers, std::uint8_t locks,
                               std::vector<InputEvent>& out) {
    change_flags(static_cast<std::uint8_t>((flags_ & ~(MODIFIER_BITS | LOCK_BITS)) |
                                           (modifiers & MODIFIER_BITS) | (locks & LOCK_BITS)),
                 out);
}

std::uint8_t KeyDecoder::take_modifiers(std::uint8_t modifiers, std::uint8_t locks,
                                        std::vector<InputEvent>& out) {
    if (!options_.modifiers_reported) return modifiers;
    std::uint8_t flags = flags_ & static_cast<std::uint8_t>(~(MODIFIER_BITS | LOCK_BITS));
    if (modifiers & SHIFT_BOTH) flags |= (flags_ & SHIFT_BOTH) ? (flags_ & SHIFT_BOTH) : SHIFT_LEFT;
    flags |= modifiers & (SHIFT_CTRL | SHIFT_ALT);
    flags |= locks;
    change_flags(flags, out);
    return 0;
}

void KeyDecoder::change_flags(std::uint8_t flags, std::vector<InputEvent>& out) {
    if (flags == flags_) return;
    flags_ = flags;
    out.push_back({.kind = InputEvent::Kind::shift, .flags = flags});
}

void KeyDecoder::press_scan(std::uint8_t scan, std::uint8_t momentary,
                            std::vector<InputEvent>& out) {
    press(code_for_scan(scan, flags_ | momentary), momentary, out);
}

void KeyDecoder::press_char(char32_t ch, std::uint8_t momentary, std::vector<InputEvent>& out) {
    press(code_for_char(ch, flags_ | momentary), momentary, out);
}

void KeyDecoder::press(std::uint16_t code, std::uint8_t momentary, std::vector<InputEvent>& out) {
    if (code == 0) return;
    if (code == KEY_F10 && options_.f10_as_alt) {
        // Stands for Alt pressed and released: two shift changes, no key.
        const std::uint8_t before = flags_;
        change_flags(before | SHIFT_ALT, out);
        change_flags(before & static_cast<std::uint8_t>(~SHIFT_ALT), out);
        return;
    }
    // As on the PC, the Insert key toggles the Insert state as it is pressed.
    if (code == KEY_INSERT) flags_ ^= SHIFT_INSERT;
    out.push_back({.kind = InputEvent::Kind::key,
                   .code = code,
                   .flags = static_cast<std::uint8_t>(flags_ | momentary),
                   .flags_after = flags_});
}

}  // namespace platform
