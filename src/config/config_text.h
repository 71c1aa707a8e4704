#pragma once
// Reading and writing the fixed text fields of the configuration record: a text never
// reaches past its slot, even in a corrupt file, and a stored text is zero-padded.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace config {

// The text of a slot: up to its terminator, or the whole slot when it has none.
template <std::size_t N>
std::string_view field_text(const char (&slot)[N]) {
    return std::string_view(slot, strnlen(slot, N));
}

// Stores text (cut to N - 1 characters) and zeroes the rest of the slot.
template <std::size_t N>
void set_field_text(char (&slot)[N], std::string_view text) {
    const std::size_t length = text.size() < N ? text.size() : N - 1;
    std::memset(slot, 0, N);
    std::memcpy(slot, text.data(), length);
}

}  // namespace config
