/*
 * Turns single code page 437 bytes into something a display can show, and turns Unicode characters
 * back into bytes. One 256-entry table of code points serves the UTF-8 path in both directions:
 * the forward functions index it by byte, and the reverse lookup searches it. Displays without
 * UTF-8 get a line-drawing character from a switch, or an ASCII character from two strings indexed
 * by byte. The tables are constant and no function keeps state, so calls may come in any order.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform::cp437 {
namespace {

// The glyphs of the PC's character set. 0x00 shows as a blank like 0x20; 0xFF is the
// no-break blank.
constexpr std::array<char32_t, 256> UNICODE = {
    // 0x00
    0x0020,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    // 0x10
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 0x20
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x2302,
    // 0x80
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 0x90
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // 0xA0
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 0xC0
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 0xD0
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 0xF0
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// Plain ASCII stand-ins for the bytes outside 0x20-0x7E, by byte - 0x80 for the upper half.
constexpr std::string_view ASCII_LOW = " @@******o*o****><|!PS_|^v><L-^v";  // 0x00-0x1F
constexpr std::string_view ASCII_HIGH =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--24!<>"   // 0xA0
    ":%#|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#_||-"   // 0xD0
    "aBGpSsutFTOd8fen"   // 0xE0
    "=+><||/~o..vn2# ";  // 0xF0

}  // namespace

// A byte can hold only 0 to 255 and the table has 256 entries, so no range check is needed.
// Control bytes give their glyph: 0x07 gives U+2022, not the bell.
char32_t to_unicode(std::uint8_t byte) {
    return UNICODE[byte];
}

// Adds to the end of out and leaves what is already there, so a caller can build a whole line in
// one string. Byte 0x00 adds a space, so no NUL gets into the text.
void append_utf8(std::string& out, std::uint8_t byte) {
    const char32_t cp = UNICODE[byte];
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two-byte form: 0x82 is U+00E9, which becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three-byte form: 0xC4 is U+2500, which becomes E2 94 80. The highest code point in the
        // table is U+266B, so a four-byte form is never needed; a table entry above U+FFFF would
        // need one.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string to_utf8(std::uint8_t byte) {
    std::string out;
    append_utf8(out, byte);
    return out;
}

// A match must be exact: U+00DF gives 0xE1, but the Greek beta U+03B2, which looks much like it,
// gives nullopt. Control codes such as U+0007 also give nullopt, because the table holds the
// glyphs of those bytes and not the codes.
std::optional<std::uint8_t> from_unicode(char32_t code_point) {
    if (code_point >= 0x20 && code_point <= 0x7E) return static_cast<std::uint8_t>(code_point);
    // The search starts at 1 because byte 0x00 shares the blank with 0x20, and U+0020 has already
    // been answered above; so the result is never 0. The counter is an int because an 8-bit one
    // would wrap from 255 to 0 and never end the loop.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte >= 0x20 && byte <= 0x7E) continue;
        if (UNICODE[byte] == code_point) return static_cast<std::uint8_t>(byte);
    }
    return std::nullopt;
}

// The result is an ordinary letter or sign that draws the shape only while the terminal has its
// graphics set selected; otherwise 'q' shows as a q. Several bytes share one result, so the byte
// can't be recovered from it.
char dec_graphics_stand_in(std::uint8_t byte) {
    switch (byte) {
        // Each corner, tee and crossing has four forms: single, double and the two mixtures. All
        // four fall to the same character, here 0xDA, 0xC9, 0xD5 and 0xD6.
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6:
            return 'l';  // upper-left corners
        case 0xBF:
        case 0xBB:
        case 0xB8:
        case 0xB7:
            return 'k';  // upper-right corners
        case 0xC0:
        case 0xC8:
        case 0xD4:
        case 0xD3:
            return 'm';  // lower-left corners
        case 0xD9:
        case 0xBC:
        case 0xBE:
        case 0xBD:
            return 'j';  // lower-right corners
        case 0xC4:
        case 0xCD:
            return 'q';  // horizontal lines
        case 0xB3:
        case 0xBA:
            return 'x';  // vertical lines
        case 0xC3:
        case 0xC6:
        case 0xC7:
        case 0xCC:
            return 't';  // tees pointing right
        case 0xB4:
        case 0xB5:
        case 0xB6:
        case 0xB9:
            return 'u';  // tees pointing left
        case 0xC1:
        case 0xD0:
        case 0xCA:
        case 0xCF:
            return 'v';  // tees pointing up
        case 0xC2:
        case 0xD2:
        case 0xCB:
        case 0xD1:
            return 'w';  // tees pointing down
        case 0xC5:
        case 0xD8:
        case 0xD7:
        case 0xCE:
            return 'n';  // crosses
        case 0xB0:
        case 0xB1:
        case 0xB2:
            return 'a';  // shades
        case 0xDB:
            return '0';  // full block
        case 0x04:
            return '`';  // diamond
        case 0xF8:
            return 'f';  // degree
        case 0xF1:
            return 'g';  // plus-minus
        case 0x07:
        case 0xF9:
        case 0xFA:
            return '~';  // bullets
        case 0x18:
        case 0x1E:
            return '-';  // up arrows
        case 0x19:
        case 0x1F:
            return '.';  // down arrows
        case 0x1A:
        case 0x10:
            return '+';  // right arrows
        case 0x1B:
        case 0x11:
            return ',';  // left arrows
        case 0xF3:
            return 'y';  // less or equal
        case 0xF2:
            return 'z';  // greater or equal
        case 0xE3:
            return '{';  // pi
        case 0x9C:
            return '}';  // pound sign
        // Letters, plain ASCII and half blocks such as 0xDC end here. 0 can't be mistaken for a
        // drawing character, so a caller can test for it and use ascii_stand_in instead.
        default:
            return 0;
    }
}

// Has an answer for all 256 byte values, so it can serve as the last resort.
char ascii_stand_in(std::uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x7E) return static_cast<char>(byte);
    if (byte < 0x20) return ASCII_LOW[byte];
    // 0x7F lies between the two strings: it is past the end of ASCII_LOW, and subtracting 0x80
    // from it would give a negative index.
    if (byte == 0x7F) return '^';
    // Only 0x80 to 0xFF get this far, giving indexes 0 to 127. For example 0xC4 gives index 68,
    // the '-' in the fifth row.
    return ASCII_HIGH[byte - 0x80];
}

// These two checks keep the unchecked indexing above within bounds. They see only the total
// length, so two rows with opposite errors would still pass.
static_assert(ASCII_LOW.size() == 32);
static_assert(ASCII_HIGH.size() == 128);

}  // namespace platform::cp437
