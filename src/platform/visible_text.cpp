/*
 * Turns text into printable ASCII byte by byte, so a multi-byte UTF-8 character becomes one \xHH
 * group per byte.
 */
#include "platform/visible_text.h"

namespace platform {

std::string visible_text(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += '^';
            // Flipping bit 6 gives the caret letter: 0x09 becomes I, and DEL (0x7F) becomes a
            // question mark.
            shown += static_cast<char>(byte ^ 0x40);
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0x0F];
        }
    }
    return shown;
}

}  // namespace platform
