/*
 * Drives a terminal without a screen from a script of keys, shift changes, mouse clicks and
 * pauses, under a clock that moves only when told. Scripted steps do not arrive by themselves:
 * each wait lets in at most one, and the program then reads it through the same polling calls it
 * would use on a real display. Waits that bring nothing move the clock on, up to a limit that ends
 * in an exception, so a program waiting for ever cannot hang a test. The display half is a grid of
 * character and attribute cells that can be read back as text.
 */
#include "platform/headless_terminal.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/key_codes.h"

namespace {

using namespace platform;
using std::chrono::milliseconds;

// The terminal is constructed from the clock, and members are initialised in the order they are
// declared, so the clock must stay first.
struct Headless {
    explicit Headless(HeadlessTerminal::Options options = {})
        : clock(make_local_time(2024, 3, 1)), term(clock, options) {}
    FixedClock clock;
    HeadlessTerminal term;
};

TEST(HeadlessInput, OneScriptedStepArrivesPerWait) {
    Headless h;
    h.term.key(letter_key('a'));
    h.term.key(0x3062);
    EXPECT_FALSE(h.term.key_waiting()) << "nothing is typed before the program waits";
    h.term.wait_input(milliseconds(55));
    EXPECT_TRUE(h.term.key_waiting());
    h.term.wait_input(milliseconds(55));  // a key is still unread: nothing more arrives
    EXPECT_EQ(h.term.keys_buffered(), 1u);
    EXPECT_EQ(h.term.read_key(), letter_key('a'));
    // An empty buffer reads as 0 and does not block. The second key is still in the script,
    // because no wait has let it in.
    EXPECT_EQ(h.term.read_key(), 0);
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.term.read_key(), 0x3062);
}

TEST(HeadlessInput, ShiftChangeIsSeenAloneBeforeTheNextKey) {
    Headless h;
    h.term.shift(SHIFT_LEFT);
    h.term.key(0x1E41);
    h.term.wait_input(milliseconds(55));
    h.term.wait_input(milliseconds(55));  // both are in the buffer now, the shift first
    // The first look finds the shift change at the front and reports no key. Reading the flags
    // takes the change, the next look still says no, and only the one after the second reading of
    // the flags lets the key through.
    EXPECT_FALSE(h.term.key_waiting());
    EXPECT_EQ(h.term.shift_flags(), SHIFT_LEFT);
    EXPECT_FALSE(h.term.key_waiting()) << "the program gets its chance to see Shift alone";
    EXPECT_EQ(h.term.shift_flags(), SHIFT_LEFT);
    EXPECT_TRUE(h.term.key_waiting());
    EXPECT_EQ(h.term.read_key(), 0x1E41);
}

TEST(HeadlessInput, KeyFlagsHoldOnlyWhileTheKeyIsTyped) {
    Headless h;
    // This puts the key straight into the buffer without the script, so no wait is needed before
    // it can be read.
    h.term.buffer_key(KEY_CTRL_C, SHIFT_CTRL);
    EXPECT_EQ(h.term.shift_flags(), SHIFT_CTRL);
    h.term.read_key();
    EXPECT_EQ(h.term.shift_flags(), 0);
}

TEST(HeadlessInput, MouseAndAdvanceSteps) {
    Headless h;
    // A click makes two steps, press and release, so the script here takes three waits. The first
    // two bring mouse reports and pass no time, which leaves exactly the 30 ticks of the advance
    // step.
    h.term.click(12, 7);
    h.term.advance(30);
    const std::uint32_t start = h.clock.ticks();
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.term.mouse_state(), (MouseState{12, 7, MOUSE_LEFT}));
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.term.mouse_state(), (MouseState{12, 7, 0}));
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.clock.ticks() - start, 30u);
    EXPECT_TRUE(h.term.script_done());
}

TEST(HeadlessInput, IdleWaitsPassTimeAndEndInScriptExhausted) {
    // A wait of 55 ms is one tick and one of 550 ms is ten, so the count goes 1, 11, stays at 11
    // for the zero timeout, and reaches 12 for 1 ms, which is rounded up. Five waits, the zero one
    // among them, pass before the sixth throws.
    Headless h({.idle_wait_limit = 5});
    const std::uint32_t start = h.clock.ticks();
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.clock.ticks() - start, 1u);
    h.term.wait_input(milliseconds(550));
    EXPECT_EQ(h.clock.ticks() - start, 11u);
    h.term.wait_input(milliseconds(0));
    EXPECT_EQ(h.clock.ticks() - start, 11u) << "a zero timeout is a look: no time passes";
    h.term.wait_input(milliseconds(1));
    EXPECT_EQ(h.clock.ticks() - start, 12u) << "every other wait moves time on";
    h.term.wait_input(milliseconds(55));
    EXPECT_THROW(h.term.wait_input(milliseconds(55)), ScriptExhausted);
}

TEST(HeadlessInput, ToneKeysArriveOnlyDuringATone) {
    Headless h;
    h.term.key(letter_key('a'));
    h.term.key_during_tone(0x3062);
    h.term.tone_start(440);
    h.term.wait_input(milliseconds(55));
    EXPECT_FALSE(h.term.key_waiting()) << "an ordinary key waits for the tone to end";
    h.term.tone_stop();
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.term.read_key(), letter_key('a'));
    h.term.tone_start(220);
    h.term.wait_input(milliseconds(55));
    EXPECT_EQ(h.term.read_key(), 0x3062);
    h.term.tone_stop();
    // The second number follows from the waits made during each tone: the first had an idle 55 ms
    // wait, one tick, while the second had a key arrive at once and no time passed.
    EXPECT_EQ(h.term.tones(), (std::vector<ToneRecord>{{440, 1}, {220, 0}}));
}

TEST(HeadlessInput, FramesPassBeforeAKeyArrivesAtAFrameWait) {
    Headless h;
    h.term.frames(3);
    h.term.key(KEY_ESC);
    // Three waits use up the frames and the fourth brings the key. The fifth finds the key unread,
    // and neither of these two counts as a frame.
    for (int i = 0; i < 5; ++i)
        h.term.wait_frame();
    EXPECT_EQ(h.term.frames_waited(), 3);
    EXPECT_EQ(h.term.read_key(), KEY_ESC);
}

TEST(HeadlessDisplay, CellsReadBackAsUnicodeTextAndAttributes) {
    Headless h({.rows = 30, .cols = 90});
    EXPECT_TRUE(h.term.open());
    ASSERT_EQ(h.term.cells().size(), 30u * 90u);
    // The cells lie row by row in one zero-based vector while rows and columns count from 1, so
    // index 90 on a display 90 wide is row 2, column 1.
    h.term.cells()[90 + 0] = Cell{0xDA, 0x1F};
    h.term.cells()[90 + 1] = Cell{0xC4, 0x1F};
    h.term.cells()[90 + 2] = Cell{0x01, 0x70};
    h.term.cells()[90 + 3] = Cell{'A', 0x08};
    EXPECT_EQ(h.term.text_at(2, 1, 5), "┌─☺A ");
    // The fifth cell was never set and shows the blank default, a space with attribute 07.
    EXPECT_EQ(h.term.row_attr_hex(2).substr(0, 10), "1F1F700807");
    EXPECT_EQ(h.term.row_text(30).size(), 90u);
    EXPECT_THROW(h.term.cell(31, 1), std::out_of_range);
}

TEST(HeadlessDisplay, OpenRefusesSmallDisplays) {
    struct Case {
        HeadlessTerminal::Options options;
        bool opens;
    };
    // The smallest display that opens is 24 by 80, and one row or one column less is refused. The
    // last case keeps the default size and is refused by the option alone.
    const Case cases[] = {{{.rows = 25, .cols = 80}, true},  {{.rows = 50, .cols = 132}, true},
                          {{.rows = 24, .cols = 80}, true},  {{.rows = 23, .cols = 80}, false},
                          {{.rows = 25, .cols = 79}, false}, {{.refuse_open = true}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.options.rows << "x" << c.options.cols);
        Headless h(c.options);
        EXPECT_EQ(h.term.open(), c.opens);
    }
}

TEST(KeyForChar, UsKeyboardCodes) {
    struct Case {
        char c;
        std::uint16_t code;
    };
    // The high byte names the key and the low byte the character, so 'a' and 'A' share 1E and
    // differ in 61 and 41. A character without an entry gives 0.
    const Case cases[] = {{'a', 0x1E61},  {'A', 0x1E41},    {'z', 0x2C7A}, {'1', 0x0231},
                          {'!', 0x0221},  {'0', 0x0B30},    {'/', 0x352F}, {' ', 0x3920},
                          {'\r', 0x1C0D}, {'\x1B', 0x011B}, {'\x01', 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(key_for_char(c.c), c.code);
    }
}

}  // namespace
