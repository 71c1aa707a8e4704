/*
 * Tidies the digits of a numeric field when a key is about to leave it. The hook decides whether
 * the key leaves, then the text is parsed, limited and printed back into the same buffer. Dialogs
 * also call the normalising step directly, after a confirmation.
 */
#include "config/numeric_field_hook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace config {
namespace {

// The text read as a decimal number the way the form does: blanks skipped, digits; 0 when
// it does not start with one. Saturates instead of overflowing.
int leading_number(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return 0;
    // Stops at the first other character, so "12a" gives 12 and "-5" gives 0. Capping at each
    // digit keeps the product below about ten million.
    int value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min(value * 10 + (text[pos] - '0'), 1'000'000);
    return value;
}

}  // namespace

void normalise_numeric_text(char* text, const NumericFieldFormat& format) {
    if (text[0] == '\0') return;
    const int value = std::clamp(leading_number(text), 0, format.maximum);
    // With the tour format, 730 becomes "0730" and 9999 becomes "2400"; the size allows the width
    // plus the terminator.
    std::snprintf(text, static_cast<std::size_t>(format.width) + 1, format.format, format.width,
                  value);
}

void numeric_field_hook(const NumericFieldFormat& format, tui::Event& ev, char* text, int cursor) {
    if (ev.ev_type != tui::EventType::key || text[0] == '\0') return;
    const int length = static_cast<int>(std::strlen(text));
    bool leaves = false;
    switch (ev.ev_code) {
        case tui::KEY_SHIFT_TAB:
        case tui::KEY_TAB:
        case tui::KEY_ENTER:
        case tui::KEY_UP:
        case tui::KEY_DOWN:
            leaves = true;
            break;
        case tui::KEY_LEFT:
            leaves = cursor == 0;
            break;
        case tui::KEY_RIGHT:
            if (cursor >= length) {
                // The event is changed in place, so the editor sees Down after the hook returns.
                ev.ev_code = tui::KEY_DOWN;
                leaves = true;
            }
            break;
        default:
            break;
    }
    if (leaves) normalise_numeric_text(text, format);
}

tui::FieldKeyHook make_numeric_field_hook(NumericFieldFormat format) {
    return [format](tui::Tui&, tui::Event& ev, char* text, int cursor, int) {
        numeric_field_hook(format, ev, text, cursor);
        return 0;
    };
}

}  // namespace config
