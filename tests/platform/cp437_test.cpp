/*
 * Checks the code page 437 tables both ways: from byte to Unicode and UTF-8, and from a code point
 * back to its byte. Terminals that can't show those glyphs get a DEC line-drawing letter or a
 * plain ASCII character instead, and these are checked too.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace platform;

TEST(Cp437, GlyphsOfControlBoxAndBlockBytes) {
    struct Case {
        std::uint8_t byte;
        char32_t code_point;
        const char* utf8;
    };
    const Case cases[] = {
        {0x01, U'☺', "☺"}, {0x07, U'•', "•"}, {0x1A, U'→', "→"}, {0x7F, U'⌂', "⌂"},
        {0x41, U'A', "A"}, {0x81, U'ü', "ü"}, {0xB0, U'░', "░"}, {0xB3, U'│', "│"},
        {0xB4, U'┤', "┤"}, {0xC3, U'├', "├"}, {0xC4, U'─', "─"}, {0xCD, U'═', "═"},
        {0xDA, U'┌', "┌"}, {0xD9, U'┘', "┘"}, {0xDB, U'█', "█"}, {0xDC, U'▄', "▄"},
        {0xE1, U'ß', "ß"}, {0xFE, U'■', "■"}, {0x00, U' ', " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp437::to_unicode(c.byte), c.code_point);
        EXPECT_EQ(cp437::to_utf8(c.byte), c.utf8);
    }
}

TEST(Cp437, EveryGlyphIsDistinctAndMapsBack) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shows as a space, the glyph of 0x20, and would count as a
    // duplicate. A space therefore maps back to 0x20, not to 0.
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t cp = cp437::to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph for " << byte;
        EXPECT_EQ(cp437::from_unicode(cp), byte) << byte;
    }
    EXPECT_EQ(cp437::from_unicode(U'€'), std::nullopt);
}

TEST(Cp437, StandInsForTerminalsWithoutUnicode) {
    struct Case {
        std::uint8_t byte;
        char dec;
        char ascii;
    };
    const Case cases[] = {{0xDA, 'l', '+'}, {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'},
                          {0xD9, 'j', '+'}, {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'},
                          {0xBA, 'x', '|'}, {0xB4, 'u', '+'}, {0xC3, 't', '+'}, {0xB1, 'a', '%'},
                          {0xDB, '0', '#'}, {0x41, 0, 'A'},   {0x82, 0, 'e'},   {0x18, '-', '^'}};
    // Single and double lines share a DEC letter (0xDA and 0xC9 both give l), and 0 means there is
    // none, as for A.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp437::dec_graphics_stand_in(c.byte), c.dec);
        EXPECT_EQ(cp437::ascii_stand_in(c.byte), c.ascii);
    }
    // Each byte, control bytes included, must give one printable ASCII character.
    for (int byte = 0; byte < 256; ++byte) {
        const char a = cp437::ascii_stand_in(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << byte;
    }
}

}  // namespace
