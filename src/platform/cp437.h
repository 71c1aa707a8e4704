#pragma once
// Code page 437, the PC's character set: every byte is a glyph, the control bytes 0x01-0x1F
// and 0x7F included (faces, card suits, arrows). Two views for the displays: the Unicode
// code point of each glyph, for UTF-8 terminals, and a stand-in for terminals that are not
// UTF-8: a DEC line-drawing character where one fits, else a plain ASCII character.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::cp437 {

// The Unicode code point of the glyph of a byte (0x00 and 0x20 are blanks).
char32_t to_unicode(std::uint8_t byte);
// Appends the UTF-8 form of the glyph of a byte.
void append_utf8(std::string& out, std::uint8_t byte);
std::string to_utf8(std::uint8_t byte);
// The byte whose glyph is this code point; nullopt when code page 437 has none.
// ASCII 0x20-0x7E maps to itself.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

// For terminals without UTF-8: the DEC special graphics character ('l' upper-left corner,
// 'q' horizontal line, 'x' vertical line, 'a' checkerboard, ...) that draws the glyph, as
// ncurses' acs_map is indexed; 0 when none fits. Double lines are drawn as single lines.
char dec_graphics_stand_in(std::uint8_t byte);
// A printable ASCII character (0x20-0x7E) that stands for the glyph: itself for ASCII,
// '+', '-', '|' for lines, '#' for blocks, a similar letter for accented ones.
char ascii_stand_in(std::uint8_t byte);

}  // namespace platform::cp437
