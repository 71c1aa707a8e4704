#pragma once
// printf-style appending to a print stream held in a string.

#include <string>

namespace print {

// Appends the formatted text (any length) to the stream.
[[gnu::format(printf, 2, 3)]] void append_format(std::string& stream, const char* format, ...);

// Appends a 16-bit value as two raw bytes, low byte first.
void append_le16(std::string& stream, unsigned value);

}  // namespace print
