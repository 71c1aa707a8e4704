/*
 * Checks that a typed byte becomes a PC key code, with the scan code in the high byte and the
 * character in the low byte.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ConsoleKeyCode, PcCodesOfTypedBytes) {
    struct Case {
        unsigned char byte;
        std::uint16_t code;
    };
    // Line feed gives the same code as Enter; '%' and 0xE9 have a zero high byte.
    for (const Case& c :
         {Case{'\r', 0x1C0D}, Case{'\n', 0x1C0D}, Case{0x1B, 0x011B}, Case{'a', 0x1E61},
          Case{'A', 0x1E41}, Case{'q', 0x1071}, Case{'M', 0x324D}, Case{'z', 0x2C7A},
          Case{'1', 0x0231}, Case{'0', 0x0B30}, Case{' ', 0x3920}, Case{'\t', 0x0F09},
          Case{'%', 0x0025}, Case{0xE9, 0x00E9}}) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(console_key_code(c.byte), c.code);
    }
}

}  // namespace
}  // namespace platform
