#include "platform/console_key_reader.h"

namespace platform {
namespace {

constexpr char ESC = 0x1B;
constexpr char BEL = 0x07;
// No key is longer; a stream that never ends its sequence is cut here.
constexpr std::size_t LONGEST_KEY = 32;

bool is_final(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}
bool is_parameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}

// The length of a UTF-8 character by its first byte; 1 for bytes that begin none.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

bool character_complete(std::string_view bytes) {
    const std::size_t length = utf8_length(static_cast<unsigned char>(bytes[0]));
    if (bytes.size() >= length) return true;
    // A byte that does not continue the character ends it (it was not UTF-8).
    const auto last = static_cast<unsigned char>(bytes.back());
    return bytes.size() > 1 && (last & 0xC0) != 0x80;
}

// After ESC [: parameters and intermediates up to a final byte. The Linux console's function
// keys are ESC [ [ and one letter.
bool csi_complete(std::string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == '[') return rest.size() >= 2;
    for (const char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (is_final(u)) return true;
        if (!is_parameter(u) && !is_intermediate(u)) return true;  // not a sequence: cut here
    }
    return false;
}

// After ESC O: one final byte, with parameters before it in some terminals (ESC O 1 ; 2 P).
bool ss3_complete(std::string_view rest) {
    for (const char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (!is_parameter(u)) return true;
    }
    return false;
}

// A string command (OSC, DCS, APC, PM, SOS) ends with BEL or ESC backslash.
bool string_complete(std::string_view rest) {
    return rest.find(BEL) != std::string_view::npos ||
           rest.find("\x1b\\") != std::string_view::npos;
}

}  // namespace

bool console_key_complete(std::string_view bytes) {
    if (bytes.empty()) return false;
    if (bytes.size() >= LONGEST_KEY) return true;
    if (bytes[0] != ESC) return character_complete(bytes);
    if (bytes.size() == 1) return false;
    const char second = bytes[1];
    const std::string_view rest = bytes.substr(2);
    switch (second) {
        case '[':
            return csi_complete(rest);
        case 'O':
            return ss3_complete(rest);
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            return string_complete(rest);
        default:
            break;
    }
    // Alt with a key (ESC ESC [ A is Alt+Up in some terminals), or intermediates and a final.
    if (second == ESC || !is_intermediate(static_cast<unsigned char>(second)))
        return console_key_complete(bytes.substr(1));
    for (const char c : rest) {
        if (!is_intermediate(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace platform
