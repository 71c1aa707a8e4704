#pragma once
// What the key decoder's files share (key_decoder.cpp, kitty_keys.cpp,
// win32_input_keys.cpp): the parameters of a CSI sequence, the xterm modifier parameter and
// the scan codes of the keypad digits. Not for use outside the decoder.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal.h"

namespace platform {

inline constexpr std::uint8_t SHIFT_BOTH = SHIFT_LEFT | SHIFT_RIGHT;
inline constexpr std::uint8_t MODIFIER_BITS = SHIFT_BOTH | SHIFT_CTRL | SHIFT_ALT;
inline constexpr std::uint8_t LOCK_BITS = SHIFT_CAPS_LOCK | SHIFT_NUM_LOCK | SHIFT_SCROLL_LOCK;

// Scan codes of keypad 0 to 9.
inline constexpr std::array<std::uint8_t, 10> KEYPAD_DIGIT_SCAN = {
    SCAN_INSERT,   SCAN_END,   SCAN_DOWN, SCAN_PGDN, SCAN_LEFT,
    SCAN_KEYPAD_5, SCAN_RIGHT, SCAN_HOME, SCAN_UP,   SCAN_PGUP};

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper, 32 Meta,
// 64 Caps Lock, 128 Num Lock). Meta counts as Alt.
inline std::uint8_t modifier_flags(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    std::uint8_t flags = 0;
    if (bits & 1) flags |= SHIFT_LEFT;
    if (bits & (2 | 32)) flags |= SHIFT_ALT;
    if (bits & 4) flags |= SHIFT_CTRL;
    return flags;
}
inline std::uint8_t lock_flags(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    std::uint8_t flags = 0;
    if (bits & 64) flags |= SHIFT_CAPS_LOCK;
    if (bits & 128) flags |= SHIFT_NUM_LOCK;
    return flags;
}

// The parameters of a CSI sequence: groups separated by ';', each of sub-parameters
// separated by ':'; an empty value reads as the default asked for.
struct CsiParams {
    char prefix = 0;  // '<', '=', '>' or '?' before the parameters
    std::string intermediates;
    std::vector<std::vector<int>> groups;

    int get(std::size_t group, std::size_t sub, int fallback) const {
        if (group >= groups.size() || sub >= groups[group].size()) return fallback;
        const int value = groups[group][sub];
        return value < 0 ? fallback : value;
    }
    bool has(std::size_t group) const { return group < groups.size(); }

    static CsiParams parse(std::string_view text) {
        CsiParams p;
        std::size_t i = 0;
        if (i < text.size() && text[i] >= '<' && text[i] <= '?') p.prefix = text[i++];
        p.groups.emplace_back();
        int value = -1;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 10'000'000);
            } else if (c == ':' || c == ';') {
                p.groups.back().push_back(value);
                value = -1;
                if (c == ';') p.groups.emplace_back();
            } else if (c >= 0x20 && c <= 0x2F) {
                p.intermediates.push_back(c);
            }
        }
        p.groups.back().push_back(value);
        if (p.groups.size() == 1 && p.groups[0].size() == 1 && p.groups[0][0] < 0) p.groups.clear();
        return p;
    }
};

}  // namespace platform
