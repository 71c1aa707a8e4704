/*
 * Checks how Windows console input records become key, shift and mouse events, and how PC text
 * cells become console cells, all on plain values. The key cases build records with press, release
 * and tap and pass them in order to take_key, which carries one flags byte from record to record.
 * When a record shows a change of modifiers, a shift event comes before the key itself, so the
 * flags a case starts with decide which events it expects. The other tests cover mouse positions,
 * glyphs, the changed part of each row and the cursor's size.
 */
#include "platform/win32_input_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console_cells.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;
using win32_input::KeyRecord;

// PC shift flags, as the events carry them. The names ending in _STATE below are the console's own
// bits for a record's control_state; the two sets are not interchangeable.
constexpr std::uint8_t L = SHIFT_LEFT;
constexpr std::uint8_t R = SHIFT_RIGHT;
constexpr std::uint8_t C = SHIFT_CTRL;
constexpr std::uint8_t A = SHIFT_ALT;
constexpr std::uint8_t NUM = SHIFT_NUM_LOCK;
constexpr std::uint8_t INS = SHIFT_INSERT;

// One bit for both Shift keys: the side can be told only from the scan code.
constexpr std::uint32_t SHIFT_STATE = win32_input::SHIFT;
constexpr std::uint32_t CTRL_STATE = win32_input::LEFT_CTRL;
constexpr std::uint32_t ALT_STATE = win32_input::LEFT_ALT;
constexpr std::uint32_t NUM_STATE = win32_input::NUM_LOCK;
constexpr std::uint32_t CAPS_STATE = win32_input::CAPS_LOCK;
// Set for the grey keys and clear for the keypad's: both send virtual key 0x26 with scan code 0x48
// for Up.
constexpr std::uint32_t ENHANCED = win32_input::ENHANCED;

// Records as the console makes them: a press, and the release that follows it.
KeyRecord press(std::uint16_t vk, std::uint16_t scan, char16_t ch, std::uint32_t state = 0) {
    // The repeat count keeps its default, which has to stand for a single press, as the cases
    // expect one event from it.
    return {.down = true, .virtual_key = vk, .scan = scan, .ch = ch, .control_state = state};
}
// When a modifier itself is released, the caller passes the state without it, as shift_up does
// below.
KeyRecord release(std::uint16_t vk, std::uint16_t scan, char16_t ch, std::uint32_t state = 0) {
    return {.down = false, .virtual_key = vk, .scan = scan, .ch = ch, .control_state = state};
}
// A key pressed and released with the modifier state held throughout.
std::vector<KeyRecord> tap(std::uint16_t vk, std::uint16_t scan, char16_t ch,
                           std::uint32_t state = 0) {
    // Does not suit Shift, Ctrl or Alt themselves, whose own bit differs between the press and the
    // release.
    return {press(vk, scan, ch, state), release(vk, scan, ch, state)};
}

// The code has the scan code in its high byte and the character in its low byte: 0x1E61 is scan
// code 0x1E with 'a' (0x61).
InputEvent key(std::uint16_t code, std::uint8_t flags = 0) {
    return {.kind = Kind::key, .code = code, .flags = flags, .flags_after = flags};
}
// The flags are the complete new set, not the difference, so shift(0) means that nothing is held
// any more.
InputEvent shift(std::uint8_t flags) {
    return {.kind = Kind::shift, .flags = flags};
}

// Turns events into text, so that a failed comparison can be read. flags_after is not printed, and
// the key cases therefore do not check it. Anything that is not a key is shown as a shift event.
std::string show(const std::vector<InputEvent>& events) {
    std::string text;
    // The longer form, such as "key 1E61 flags 02; ", takes 19 characters and the terminator.
    char buf[64];
    for (const InputEvent& e : events) {
        if (e.kind == Kind::key)
            std::snprintf(buf, sizeof buf, "key %04X flags %02X; ", e.code, e.flags);
        else
            std::snprintf(buf, sizeof buf, "shift %02X; ", e.flags);
        text += buf;
    }
    return text;
}

struct KeyCase {
    const char* name;
    std::vector<KeyRecord> records;
    std::vector<InputEvent> expected;
    // The flags in force before the first record. When they already match its state, no shift
    // event is expected.
    std::uint8_t flags_before = 0;
};

void check_keys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One flags byte serves all records of a case. In Shift+a the press of Shift sets it to L,
        // the letter's records then agree with it and add no second shift event, and the release
        // brings it back to 0.
        std::uint8_t flags = c.flags_before;
        std::vector<InputEvent> out;
        for (const KeyRecord& record : c.records)
            win32_input::take_key(record, flags, out);
        EXPECT_EQ(show(out), show(c.expected));
    }
}

// Joins records in the order they happen, left side first. The left vector is taken by value so
// that it can be extended and returned.
std::vector<KeyRecord> operator+(std::vector<KeyRecord> a, const std::vector<KeyRecord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The low byte of the code depends on the modifiers. Ctrl+a keeps its control character (0x1E01),
// Alt+x drops the character (0x2D00), and so does Shift+Tab (0x0F00), while Ctrl+BackSpace gives
// 0x7F in place of 0x08.
TEST(Win32InputRecords, LettersAndModifiedLetters) {
    // The state in a modifier's press already includes that modifier, and the state in its release
    // no longer does.
    const auto shift_down = press(0x10, 0x2A, 0, SHIFT_STATE);
    const auto shift_up = release(0x10, 0x2A, 0);
    // Ctrl and Alt are not released in the cases that use these records, so no closing shift(0) is
    // expected there.
    const auto ctrl_down = press(0x11, 0x1D, 0, CTRL_STATE);
    const auto alt_down = press(0x12, 0x38, 0, ALT_STATE);
    // The scan code is not always the record's own. The German Q key sends 0x10 with '@', but the
    // event has 0x03, the key of 2 and @ on a US keyboard. The letter U+00FC has no US key and
    // gets scan code 0 with its code page 437 byte, 0x81. A character without such a byte gives no
    // key, though the modifier change is still reported. A bare 0x0D without a scan code is given
    // Enter's, 0x1C.
    check_keys({
        {.name = "a", .records = tap(0x41, 0x1E, u'a'), .expected = {key(0x1E61)}},
        {.name = "Shift+a",
         .records =
             std::vector{shift_down} + tap(0x41, 0x1E, u'A', SHIFT_STATE) + std::vector{shift_up},
         .expected = {shift(L), key(0x1E41, L), shift(0)}},
        {.name = "Caps Lock a",
         .records = tap(0x41, 0x1E, u'A', CAPS_STATE),
         .expected = {shift(SHIFT_CAPS_LOCK), key(0x1E41, SHIFT_CAPS_LOCK)}},
        {.name = "Ctrl+a",
         .records = std::vector{ctrl_down} + tap(0x41, 0x1E, 0x01, CTRL_STATE),
         .expected = {shift(C), key(0x1E01, C)}},
        {.name = "Ctrl+C is a key",
         .records = std::vector{ctrl_down} + tap(0x43, 0x2E, 0x03, CTRL_STATE),
         .expected = {shift(C), key(0x2E03, C)}},
        {.name = "Ctrl+Break types nothing",
         .records = std::vector{ctrl_down} + tap(0x03, 0x46, 0x03, CTRL_STATE | ENHANCED),
         .expected = {shift(C)}},
        {.name = "Alt+x",
         .records = std::vector{alt_down} + tap(0x58, 0x2D, u'x', ALT_STATE),
         .expected = {shift(A), key(0x2D00, A)}},
        {.name = "AltGr makes a character (German Q is @)",
         .records = tap(0x51, 0x10, u'@', win32_input::RIGHT_ALT | CTRL_STATE),
         .expected = {shift(C | A), key(0x0340, C | A)}},
        {.name = "a letter of another layout is its code page byte",
         .records = tap(0xBA, 0x1A, u'\u00FC'),
         .expected = {key(0x0081)}},
        {.name = "a character code page 437 lacks types nothing",
         .records = tap(0x45, 0x12, u'\u20AC', win32_input::RIGHT_ALT | CTRL_STATE),
         .expected = {shift(C | A)}},
        {.name = "held key repeats",
         .records = {{.down = true, .repeat = 3, .virtual_key = 0x41, .scan = 0x1E, .ch = u'a'}},
         .expected = {key(0x1E61), key(0x1E61), key(0x1E61)}},
        {.name = "Enter, Esc, BackSpace, Ctrl+BackSpace, Tab, Shift+Tab",
         .records = tap(0x0D, 0x1C, 0x0D) + tap(0x1B, 0x01, 0x1B) + tap(0x08, 0x0E, 0x08) +
                    tap(0x08, 0x0E, 0x7F, CTRL_STATE) + tap(0x09, 0x0F, 0x09) +
                    tap(0x09, 0x0F, 0x09, SHIFT_STATE),
         .expected = {key(0x1C0D), key(0x011B), key(0x0E08), shift(C), key(0x0E7F, C), shift(0),
                      key(0x0F09), shift(L), key(0x0F00, L)}},
        {.name = "control characters made by a program without scan codes",
         .records = tap(0, 0, 0x0D) + tap(0, 0, 0x03),
         .expected = {key(0x1C0D), key(0x2E03)}},
    });
}

TEST(Win32InputRecords, FunctionKeysWithShiftCtrlAlt) {
    struct FunctionKey {
        int n;
        std::uint16_t vk;
        std::uint16_t scan;
        // The character byte is zero in these codes; the high byte alone tells the key and its
        // modifier.
        std::uint16_t plain, shifted, ctrl, alt;
    };
    // Up to F10 the plain code is the scan code, and the others count up from F1: Shift+F9 is 0x54
    // + 8 = 0x5C and Alt+F9 is 0x68 + 8 = 0x70. F11 and F12 do not continue these runs. They have
    // codes from 0x85 on, two for each modifier, and their scan codes 0x57 and 0x58 do not appear
    // in them.
    const FunctionKey keys[] = {
        {.n = 1,
         .vk = 0x70,
         .scan = 0x3B,
         .plain = 0x3B00,
         .shifted = 0x5400,
         .ctrl = 0x5E00,
         .alt = 0x6800},
        {.n = 2,
         .vk = 0x71,
         .scan = 0x3C,
         .plain = 0x3C00,
         .shifted = 0x5500,
         .ctrl = 0x5F00,
         .alt = 0x6900},
        {.n = 9,
         .vk = 0x78,
         .scan = 0x43,
         .plain = 0x4300,
         .shifted = 0x5C00,
         .ctrl = 0x6600,
         .alt = 0x7000},
        {.n = 10,
         .vk = 0x79,
         .scan = 0x44,
         .plain = 0x4400,
         .shifted = 0x5D00,
         .ctrl = 0x6700,
         .alt = 0x7100},
        {.n = 11,
         .vk = 0x7A,
         .scan = 0x57,
         .plain = 0x8500,
         .shifted = 0x8700,
         .ctrl = 0x8900,
         .alt = 0x8B00},
        {.n = 12,
         .vk = 0x7B,
         .scan = 0x58,
         .plain = 0x8600,
         .shifted = 0x8800,
         .ctrl = 0x8A00,
         .alt = 0x8C00},
    };
    for (const FunctionKey& f : keys) {
        SCOPED_TRACE("F" + std::to_string(f.n));
        // The last row holds all three modifiers: Alt decides the code, while the flags still
        // report each of them.
        const struct {
            std::uint32_t state;
            std::uint8_t flags;
            std::uint16_t code;
        } with[] = {
            {.state = 0, .flags = 0, .code = f.plain},
            {.state = SHIFT_STATE, .flags = L, .code = f.shifted},
            {.state = CTRL_STATE, .flags = C, .code = f.ctrl},
            {.state = ALT_STATE, .flags = A, .code = f.alt},
            {.state = ALT_STATE | CTRL_STATE | SHIFT_STATE, .flags = L | C | A, .code = f.alt}};
        for (const auto& w : with) {
            SCOPED_TRACE(::testing::Message() << "state " << w.state);
            std::uint8_t flags = w.flags;  // the modifier's own press was taken before
            std::vector<InputEvent> out;
            for (const KeyRecord& r : tap(f.vk, f.scan, 0, w.state))
                win32_input::take_key(r, flags, out);
            // Two records go in and one event is expected, so the release must add nothing.
            EXPECT_EQ(show(out), show({key(w.code, w.flags)}));
        }
    }
}

// Num Lock is known only from the state in the records, so the first key that carries it is
// preceded by a shift event, even though no Num Lock key was pressed.
TEST(Win32InputRecords, Keypad) {
    // Alt with 1, 3 and 0 on the keypad composes character 130, which is 0x82 in code page 437.
    // The digits themselves type nothing. The console delivers the character, U+00E9, in the
    // record of Alt's release, so the shift event that drops Alt comes first and the key follows
    // with scan code 0. The grey Up key under Alt is no digit and gives its own code, 0x9800.
    check_keys({
        {.name = "keypad + and - with Num Lock off and on",
         .records =
             tap(0x6B, 0x4E, u'+') + tap(0x6D, 0x4A, u'-') + tap(0x6B, 0x4E, u'+', NUM_STATE),
         .expected = {key(0x4E2B), key(0x4A2D), shift(NUM), key(0x4E2B, NUM)}},
        {.name = "keypad * and /, keypad Enter",
         .records = tap(0x6A, 0x37, u'*') + tap(0x6F, 0x35, u'/', ENHANCED) +
                    tap(0x0D, 0x1C, 0x0D, ENHANCED),
         .expected = {key(0x372A), key(0x352F), key(0x1C0D)}},
        {.name = "digits with Num Lock: the digit with the keypad's scan code",
         .records = tap(0x68, 0x48, u'8', NUM_STATE) + tap(0x60, 0x52, u'0', NUM_STATE) +
                    tap(0x6E, 0x53, u'.', NUM_STATE),
         .expected = {shift(NUM), key(0x4838, NUM), key(0x5230, NUM), key(0x532E, NUM)},
         .flags_before = 0},
        {.name = "digits without Num Lock are the cursor keys",
         .records =
             tap(0x26, 0x48, 0) + tap(0x24, 0x47, 0) + tap(0x0C, 0x4C, 0) + tap(0x2E, 0x53, 0),
         .expected = {key(0x4800), key(0x4700), key(0x4C00), key(0x5300)}},
        {.name = "Shift with a digit under Num Lock gives the cursor key",
         .records = tap(0x26, 0x48, 0, NUM_STATE | SHIFT_STATE),
         .expected = {key(0x4800, L | NUM)},
         .flags_before = L | NUM},
        {.name = "grey cursor keys, Ctrl+Left",
         .records = tap(0x26, 0x48, 0, ENHANCED) + tap(0x25, 0x4B, 0, ENHANCED | CTRL_STATE),
         .expected = {key(0x4800), shift(C), key(0x7300, C)}},
        {.name = "Alt with keypad digits composes a character at Alt's release",
         .records = std::vector{press(0x12, 0x38, 0, ALT_STATE)} +
                    tap(0x61, 0x4F, 0, ALT_STATE | NUM_STATE) +
                    tap(0x63, 0x51, 0, ALT_STATE | NUM_STATE) +
                    tap(0x60, 0x52, 0, ALT_STATE | NUM_STATE) +
                    std::vector{release(0x12, 0x38, u'\u00E9', NUM_STATE)},
         .expected = {shift(A), shift(A | NUM), shift(NUM), key(0x0082, NUM)}},
        {.name = "Alt with a grey cursor key is a key",
         .records = tap(0x26, 0x48, 0, ENHANCED | ALT_STATE),
         .expected = {key(0x9800, A)},
         .flags_before = A},
    });
}

// Insert has no bit in the console's state, so its flag lives only in the flags byte. It has to be
// carried over whenever the other flags are worked out anew from a record, as the case of Insert
// followed by Shift shows.
TEST(Win32InputRecords, ShiftKeysAloneAndInsert) {
    // With both Shifts held, the release of the left one still has the Shift bit set because the
    // right one is down. Scan code 0x2A tells which side went up, leaving R. Insert's own key
    // event already has the new flag, so no shift event goes with it.
    check_keys({
        {.name = "Alt alone",
         .records = {press(0x12, 0x38, 0, ALT_STATE), release(0x12, 0x38, 0)},
         .expected = {shift(A), shift(0)}},
        {.name = "left Shift alone",
         .records = {press(0x10, 0x2A, 0, SHIFT_STATE), release(0x10, 0x2A, 0)},
         .expected = {shift(L), shift(0)}},
        {.name = "right Shift alone",
         .records = {press(0x10, 0x36, 0, SHIFT_STATE), release(0x10, 0x36, 0)},
         .expected = {shift(R), shift(0)}},
        {.name = "both Shifts, the left released first",
         .records = {press(0x10, 0x2A, 0, SHIFT_STATE), press(0x10, 0x36, 0, SHIFT_STATE),
                     release(0x10, 0x2A, 0, SHIFT_STATE), release(0x10, 0x36, 0)},
         .expected = {shift(L), shift(L | R), shift(R), shift(0)}},
        {.name = "Ctrl alone (either side)",
         .records = {press(0x11, 0x1D, 0, win32_input::RIGHT_CTRL | ENHANCED),
                     release(0x11, 0x1D, 0, ENHANCED)},
         .expected = {shift(C), shift(0)}},
        {.name = "Caps Lock and Num Lock keys change only the lock bits",
         .records = tap(0x14, 0x3A, 0, CAPS_STATE) + tap(0x90, 0x45, 0, CAPS_STATE | NUM_STATE),
         .expected = {shift(SHIFT_CAPS_LOCK), shift(SHIFT_CAPS_LOCK | NUM)}},
        {.name = "Insert toggles its flag as it is pressed",
         .records = tap(0x2D, 0x52, 0, ENHANCED) + tap(0x2D, 0x52, 0, ENHANCED),
         .expected = {key(0x5200, INS), key(0x5200, 0)}},
        {.name = "Insert's flag stays through shift changes",
         .records = tap(0x2D, 0x52, 0, ENHANCED) +
                    std::vector{press(0x10, 0x2A, 0, SHIFT_STATE), release(0x10, 0x2A, 0)},
         .expected = {key(0x5200, INS), shift(INS | L), shift(INS)}},
        {.name = "a release alone types nothing",
         .records = {release(0x41, 0x1E, u'a')},
         .expected = {}},
    });
}

// Console positions count from 0 and mouse states from 1: the record at column 79, row 24 becomes
// 80, 25.
TEST(Win32InputRecords, MouseRecordsInCells) {
    using win32_input::MouseRecord;
    const struct {
        const char* name;
        MouseRecord record;
        // nullopt means that the record gives no mouse state at all. A release is different: it
        // gives a state with no buttons, which has to be passed on.
        std::optional<MouseState> expected;
    } cases[] = {
        {.name = "left press at the top left cell",
         .record = {0, 0, win32_input::LEFT_BUTTON, 0},
         .expected = MouseState{1, 1, MOUSE_LEFT}},
        {.name = "right press",
         .record = {79, 24, win32_input::RIGHT_BUTTON, 0},
         .expected = MouseState{80, 25, MOUSE_RIGHT}},
        {.name = "middle press",
         .record = {9, 4, win32_input::MIDDLE_BUTTON, 0},
         .expected = MouseState{10, 5, MOUSE_MIDDLE}},
        {.name = "motion with the left button held",
         .record = {12, 3, win32_input::LEFT_BUTTON, 0x0001},
         .expected = MouseState{13, 4, MOUSE_LEFT}},
        {.name = "release", .record = {12, 3, 0, 0}, .expected = MouseState{13, 4, 0}},
        {.name = "double click is a press like any other",
         .record = {5, 5, win32_input::LEFT_BUTTON, 0x0002},
         .expected = MouseState{6, 6, MOUSE_LEFT}},
        {.name = "the wheel is ignored",
         .record = {5, 5, 0x00780000, win32_input::WHEEL},
         .expected = std::nullopt},
        {.name = "the horizontal wheel is ignored",
         .record = {5, 5, 0, win32_input::HORIZONTAL_WHEEL},
         .expected = std::nullopt},
    };
    // The first wheel case has a button field that is not zero, so the record has to be ruled out
    // by its event flags before the buttons are read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(win32_input::mouse_state(c.record), c.expected);
    }
}

TEST(ConsoleCells, GlyphsAndAttributes) {
    using console_cells::ConsoleCell;
    // The attribute goes through unchanged, with the colours in the same bits on both sides. The
    // character is looked up in code page 437, where the control bytes have glyphs too: 0x01 is
    // U+263A. Byte 0 becomes a space.
    const struct {
        const char* name;
        Cell cell;
        ConsoleCell expected;
    } cases[] = {
        {.name = "letter in yellow on blue", .cell = {'A', 0x1E}, .expected = {u'A', 0x1E}},
        {.name = "full block", .cell = {0xDB, 0x07}, .expected = {u'\u2588', 0x07}},
        {.name = "frame corner", .cell = {0xDA, 0x70}, .expected = {u'\u250C', 0x70}},
        {.name = "control byte shown as its glyph",
         .cell = {0x01, 0x07},
         .expected = {u'\u263A', 0x07}},
        {.name = "zero byte is a blank", .cell = {0x00, 0x07}, .expected = {u' ', 0x07}},
        {.name = "accented letter", .cell = {0x82, 0x07}, .expected = {u'\u00E9', 0x07}},
        {.name = "blinking black on white: bright background",
         .cell = {'T', 0xF0},
         .expected = {u'T', 0xF0}},
        {.name = "shadow attribute", .cell = {'x', 0x08}, .expected = {u'x', 0x08}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(console_cells::console_cell(c.cell), c.expected);
    }
}

TEST(ConsoleCells, ChangedSpansPerRow) {
    constexpr int ROWS = 3;
    constexpr int COLS = 6;
    const std::vector<Cell> shown(ROWS * COLS, Cell{});
    // Builds the next frame from the shown one, with '#' in the given cells, so that these are the
    // only differences.
    const auto with = [&](std::initializer_list<std::pair<int, int>> cells) {
        // Cells are stored row by row: row 1, column 3 is at 1 * 6 + 3 = 9.
        std::vector<Cell> next = shown;
        for (auto [row, col] : cells)
            next[static_cast<std::size_t>(row * COLS + col)] = Cell{'#', 0x07};
        return next;
    };
    using console_cells::RowSpan;
    const struct {
        const char* name;
        std::vector<Cell> next;
        // Each span is the row, the first and the last changed column, counted from 0 and with
        // both ends included. A row has at most one span, so changes in columns 1 and 4 give {2,
        // 1, 4}, which takes in the unchanged cells between them. Rows without a change are left
        // out.
        std::vector<RowSpan> expected;
    } cases[] = {
        {.name = "nothing changed", .next = shown, .expected = {}},
        {.name = "one cell", .next = with({{1, 3}}), .expected = {{1, 3, 3}}},
        {.name = "first and last of a row: the run between",
         .next = with({{0, 0}, {0, 5}}),
         .expected = {{0, 0, 5}}},
        {.name = "two rows, the middle one untouched",
         .next = with({{0, 2}, {2, 1}, {2, 4}}),
         .expected = {{0, 2, 2}, {2, 1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(console_cells::changed_spans(shown, c.next, ROWS, COLS), c.expected);
    }
    // An attribute alone is a change too.
    std::vector<Cell> recoloured = shown;
    // Index 7 is row 1, column 1, as 7 = 1 * 6 + 1, which gives the span {1, 1, 1}. The character
    // stays the same, so comparing characters alone would miss the change.
    recoloured[7].attr = 0x70;
    EXPECT_EQ(console_cells::changed_spans(shown, recoloured, ROWS, COLS),
              (std::vector<RowSpan>{{1, 1, 1}}));
}

TEST(ConsoleCells, CursorSizeTellsInsertionFromTypeover) {
    EXPECT_EQ(console_cells::cursor_percent(CursorShape::hidden), 0);
    EXPECT_EQ(console_cells::cursor_percent(CursorShape::block), 100);
    // The exact height is left open. It must be above 0, the value for a hidden cursor, and below
    // half of the cell, so that it cannot be taken for the block.
    const int underline = console_cells::cursor_percent(CursorShape::underline);
    EXPECT_GT(underline, 0);
    EXPECT_LT(underline, 50);
}

}  // namespace
}  // namespace platform
