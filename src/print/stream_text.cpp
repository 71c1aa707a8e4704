/*
 * Appends formatted text and raw 16-bit values to a print stream, growing the string as needed.
 */
#include "print/stream_text.h"

#include <cstdarg>
#include <cstdio>

namespace print {

void append_format(std::string& stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring consumes an argument list, so the first pass uses a copy and the second the
    // original.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        const std::size_t old_size = stream.size();
        // The extra byte holds vsnprintf's terminator and is trimmed off afterwards.
        stream.resize(old_size + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(stream.data() + old_size, static_cast<std::size_t>(length) + 1, format,
                       args);
        stream.resize(old_size + static_cast<std::size_t>(length));
    }
    va_end(args);
}

void append_le16(std::string& stream, unsigned value) {
    stream.push_back(static_cast<char>(value & 0xFF));
    stream.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace print
