// glibc's memmem (two-way search with vector compares) runs at memory speed; a plain
// first-byte scan is half as fast on the history's digits.

#include <cstring>

#include "platform/byte_search.h"

namespace platform {

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const void* hit =
        ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    if (hit == nullptr) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace platform
