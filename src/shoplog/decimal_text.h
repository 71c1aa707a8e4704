#pragma once
// Reading a text field as a decimal number the way the form does everywhere: blanks
// skipped, an optional sign, then digits; 0 when the text does not start with a number.
// The value saturates instead of overflowing, so any slot content is safe to read.

#include <string_view>

namespace shoplog {

inline constexpr int DECIMAL_TEXT_LIMIT = 1'000'000'000;

constexpr int decimal_value(std::string_view text) {
    std::size_t pos = 0;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (pos < text.size() && blank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (value < DECIMAL_TEXT_LIMIT) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (value > DECIMAL_TEXT_LIMIT) value = DECIMAL_TEXT_LIMIT;
    return negative ? -value : value;
}

}  // namespace shoplog
