/*
 * Turns a key press into the 16-bit code the program works with, from one constant table with a
 * row for each key. A key arrives either as a scan code, looked up directly, or as a character,
 * which is searched for among the plain and shifted codes. Both paths leave the choice of column
 * to pick() when Ctrl or Alt is held. The same lookup runs at compile time, where assertions hold
 * the table to the named key constants, so an edit that makes the two disagree stops the build.
 * Nothing here changes at run time.
 */
#include "platform/terminal_key_codes.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/terminal.h"

namespace platform::pc_keys {
namespace {

// The low byte of a code is the character typed, 0 for none. Codes are stored whole because the
// high byte does not always equal the scan code: F11 has scan code 0x57 but plain code 0x8500, and
// Ctrl+Tab is 0x9400 on scan code 0x0F.
struct KeyRow {
    std::uint8_t scan;
    std::uint16_t plain;
    std::uint16_t shifted;
    std::uint16_t ctrl;
    std::uint16_t alt;
};

// Every key of the PC/AT keyboard with the codes the BIOS gives it (0: no code).
constexpr KeyRow KEY_ROWS[] = {
    {0x01, 0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x02, 0x0231, 0x0221, 0x0000, 0x7800},  // 1 !
    {0x03, 0x0332, 0x0340, 0x0300, 0x7900},  // 2 @
    {0x04, 0x0433, 0x0423, 0x0000, 0x7A00},  // 3 #
    {0x05, 0x0534, 0x0524, 0x0000, 0x7B00},  // 4 $
    {0x06, 0x0635, 0x0625, 0x0000, 0x7C00},  // 5 %
    {0x07, 0x0736, 0x075E, 0x071E, 0x7D00},  // 6 ^
    {0x08, 0x0837, 0x0826, 0x0000, 0x7E00},  // 7 &
    {0x09, 0x0938, 0x092A, 0x0000, 0x7F00},  // 8 *
    {0x0A, 0x0A39, 0x0A28, 0x0000, 0x8000},  // 9 (
    {0x0B, 0x0B30, 0x0B29, 0x0000, 0x8100},  // 0 )
    {0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // - _
    {0x0D, 0x0D3D, 0x0D2B, 0x0000, 0x8300},  // = +
    {0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // BackSpace
    {0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x10, 0x1071, 0x1051, 0x1011, 0x1000},  // q
    {0x11, 0x1177, 0x1157, 0x1117, 0x1100},  // w
    {0x12, 0x1265, 0x1245, 0x1205, 0x1200},  // e
    {0x13, 0x1372, 0x1352, 0x1312, 0x1300},  // r
    {0x14, 0x1474, 0x1454, 0x1414, 0x1400},  // t
    {0x15, 0x1579, 0x1559, 0x1519, 0x1500},  // y
    {0x16, 0x1675, 0x1655, 0x1615, 0x1600},  // u
    {0x17, 0x1769, 0x1749, 0x1709, 0x1700},  // i
    {0x18, 0x186F, 0x184F, 0x180F, 0x1800},  // o
    {0x19, 0x1970, 0x1950, 0x1910, 0x1900},  // p
    {0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},  // [ {
    {0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},  // ] }
    {0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x1E, 0x1E61, 0x1E41, 0x1E01, 0x1E00},  // a
    {0x1F, 0x1F73, 0x1F53, 0x1F13, 0x1F00},  // s
    {0x20, 0x2064, 0x2044, 0x2004, 0x2000},  // d
    {0x21, 0x2166, 0x2146, 0x2106, 0x2100},  // f
    {0x22, 0x2267, 0x2247, 0x2207, 0x2200},  // g
    {0x23, 0x2368, 0x2348, 0x2308, 0x2300},  // h
    {0x24, 0x246A, 0x244A, 0x240A, 0x2400},  // j
    {0x25, 0x256B, 0x254B, 0x250B, 0x2500},  // k
    {0x26, 0x266C, 0x264C, 0x260C, 0x2600},  // l
    {0x27, 0x273B, 0x273A, 0x0000, 0x2700},  // ; :
    {0x28, 0x2827, 0x2822, 0x0000, 0x2800},  // ' "
    {0x29, 0x2960, 0x297E, 0x0000, 0x2900},  // ` ~
    {0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},  // \ |
    {0x2C, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // z
    {0x2D, 0x2D78, 0x2D58, 0x2D18, 0x2D00},  // x
    {0x2E, 0x2E63, 0x2E43, 0x2E03, 0x2E00},  // c
    {0x2F, 0x2F76, 0x2F56, 0x2F16, 0x2F00},  // v
    {0x30, 0x3062, 0x3042, 0x3002, 0x3000},  // b
    {0x31, 0x316E, 0x314E, 0x310E, 0x3100},  // n
    {0x32, 0x326D, 0x324D, 0x320D, 0x3200},  // m
    {0x33, 0x332C, 0x333C, 0x0000, 0x3300},  // , <
    {0x34, 0x342E, 0x343E, 0x0000, 0x3400},  // . >
    {0x35, 0x352F, 0x353F, 0x0000, 0x3500},  // / ?
    {0x37, 0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0x39, 0x3920, 0x3920, 0x3920, 0x3920},  // space
    {0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x40, 0x4000, 0x5900, 0x6300, 0x6D00}, {0x41, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x42, 0x4200, 0x5B00, 0x6500, 0x6F00}, {0x43, 0x4300, 0x5C00, 0x6600, 0x7000},
    {0x44, 0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x47, 0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x48, 0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x49, 0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4C, 0x4C00, 0x4C00, 0x8F00, 0x0000},  // keypad 5
    {0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x50, 0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x51, 0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x52, 0x5200, 0x5200, 0x9200, 0xA200},  // Insert
    {0x53, 0x5300, 0x5300, 0x9300, 0xA300},  // Delete
    {0x57, 0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x58, 0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};

// Constexpr so that the assertions below can use it as well as the run-time lookups. The pointer
// leads into the static table and stays valid.
constexpr const KeyRow* row_for_scan(std::uint8_t scan) {
    for (const KeyRow& row : KEY_ROWS) {
        if (row.scan == scan) return &row;
    }
    // Scan codes without a row, such as 0x1D or 0x2A, end here, so a run-time caller must test the
    // result before using it.
    return nullptr;
}

// The key names the programs use are codes of this table.
constexpr bool letters_match_table() {
    // For 'Q' the row is scan code 0x10, and its four codes must be 0x1071 for q, 0x1051 for Q,
    // 0x1011 with Ctrl and 0x1000 with Alt.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const KeyRow* row = row_for_scan(letter_scan(letter));
        const char lower = static_cast<char>(letter - 'A' + 'a');
        if (!row || row->plain != letter_key(lower) || row->shifted != letter_key(letter) ||
            row->ctrl != ctrl_letter_key(letter) || row->alt != alt_letter_key(letter))
            return false;
    }
    return true;
}
// Compares only the plain codes of F1 to F10. Their Shift, Ctrl and Alt codes and the rows of F11
// and F12 are not covered, so a change to those needs checking by hand.
constexpr bool function_keys_match_table() {
    for (int n = 1; n <= 10; ++n) {
        const KeyRow* row = row_for_scan(function_key_scan(n));
        if (!row || row->plain != function_key(n)) return false;
    }
    return true;
}
static_assert(letters_match_table());
static_assert(function_keys_match_table());
// If the row is missing, the null pointer is dereferenced in a constant expression, which does not
// compile, so these assertions also prove that the row exists.
static_assert(row_for_scan(SCAN_ESC)->plain == KEY_ESC);
static_assert(row_for_scan(SCAN_ENTER)->plain == KEY_ENTER);
static_assert(row_for_scan(SCAN_TAB)->plain == KEY_TAB);
static_assert(row_for_scan(SCAN_TAB)->shifted == KEY_SHIFT_TAB);
static_assert(row_for_scan(SCAN_BACKSPACE)->plain == KEY_BACKSPACE);
static_assert(row_for_scan(SCAN_BACKSPACE)->ctrl == KEY_CTRL_BACKSPACE);
static_assert(row_for_scan(SCAN_SPACE)->plain == KEY_SPACE);
static_assert(row_for_scan(SCAN_UP)->plain == KEY_UP && row_for_scan(SCAN_DOWN)->plain == KEY_DOWN);
static_assert(row_for_scan(SCAN_LEFT)->plain == KEY_LEFT);
static_assert(row_for_scan(SCAN_RIGHT)->plain == KEY_RIGHT);
static_assert(row_for_scan(SCAN_LEFT)->ctrl == KEY_CTRL_LEFT);
static_assert(row_for_scan(SCAN_RIGHT)->ctrl == KEY_CTRL_RIGHT);
static_assert(row_for_scan(SCAN_HOME)->plain == KEY_HOME &&
              row_for_scan(SCAN_END)->plain == KEY_END);
static_assert(row_for_scan(SCAN_PGUP)->plain == KEY_PGUP);
static_assert(row_for_scan(SCAN_PGDN)->plain == KEY_PGDN);
static_assert(row_for_scan(SCAN_INSERT)->plain == KEY_INSERT);
static_assert(row_for_scan(SCAN_DELETE)->plain == KEY_DELETE);
static_assert(row_for_scan(SCAN_KEYPAD_PLUS)->plain == KEY_KEYPAD_PLUS);
static_assert(row_for_scan(SCAN_KEYPAD_MINUS)->plain == KEY_KEYPAD_MINUS);

// The order of the tests is the ranking: Shift+Ctrl+Alt with F1 gives the Alt code 0x6800. The
// lock flags are not looked at, so Caps Lock does not change the code of a letter.
std::uint16_t pick(const KeyRow& row, std::uint8_t flags) {
    if (flags & SHIFT_ALT) return row.alt;
    if (flags & SHIFT_CTRL) return row.ctrl;
    if (flags & (SHIFT_LEFT | SHIFT_RIGHT)) return row.shifted;
    return row.plain;
}

}  // namespace

std::uint16_t code_for_scan(std::uint8_t scan, std::uint8_t flags) {
    const KeyRow* row = row_for_scan(scan);
    // With Ctrl held, scan code 0x4B gives 0x7300. A result of 0 does not tell an unknown key from
    // a known one without a code, such as keypad 5 with Alt.
    return row ? pick(*row, flags) : 0;
}

std::uint16_t code_for_char(char32_t ch, std::uint8_t flags) {
    // Keys of the main block type their character plain or shifted; Ctrl and Alt codes
    // come from the same key. Keypad keys are not searched: they are named by scan code.
    for (const KeyRow& row : KEY_ROWS) {
        // Space has to be let through by name because its scan code, 0x39, lies above that of
        // keypad *, 0x37.
        if (row.scan >= SCAN_KEYPAD_STAR && row.scan != SCAN_SPACE) continue;
        // The lower limit keeps control characters from matching: 0x0D would otherwise find Enter,
        // and 0 would find Shift+Tab, whose code 0x0F00 has no character.
        const bool plain = (row.plain & 0xFF) == ch && ch >= 0x20;
        const bool shifted = (row.shifted & 0xFF) == ch && ch >= 0x20;
        if (!plain && !shifted) continue;
        // Either character of a key finds its row, so Ctrl with 'v' or 'V' gives 0x2F16. The
        // result is 0 where the row has no such code, as for Ctrl with '1'.
        if (flags & (SHIFT_ALT | SHIFT_CTRL)) return pick(row, flags);
        // The character itself decides here, not the Shift flag: 'A' gives 0x1E41 even when no
        // Shift was reported.
        return plain ? row.plain : row.shifted;
    }
    if (flags & (SHIFT_ALT | SHIFT_CTRL)) return 0;
    // The table types every printable ASCII character, so what is left below 0x80 is control
    // characters and DEL, which make no code here.
    if (ch < 0x80) return 0;
    const std::optional<std::uint8_t> byte = cp437::from_unicode(ch);
    // The byte stands alone with a zero high byte: U+00E9 is 0x82 in code page 437 and gives
    // 0x0082.
    return byte ? *byte : 0;
}

}  // namespace platform::pc_keys
