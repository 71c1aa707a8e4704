// The Windows C library has no memmem: the standard library's search.

#include "platform/byte_search.h"

namespace platform {

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
    return text.find(needle, from);
}

}  // namespace platform
