/*
 * Feeds raw terminal bytes to a decoder and checks the key, shift, mouse and reply events that
 * come out, across plain bytes, xterm, Linux console, kitty and Win32 sequences. The tables pair a
 * byte string with the expected events, and both sides are turned into text before they are
 * compared. The decoder keeps state between feeds: an unfinished sequence, the held modifiers, the
 * Insert toggle and the mouse buttons. Tests that depend on how the bytes are split therefore use
 * a decoder of their own.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// For a key typed under modifiers held before and after it, as where the terminal reports modifier
// keys by themselves.
InputEvent key(std::uint16_t code, std::uint8_t flags = 0) {
    return {.kind = Kind::key, .code = code, .flags = flags, .flags_after = flags};
}
// A key typed with modifiers that hold only for it (the sequence names them).
InputEvent key_with(std::uint16_t code, std::uint8_t momentary, std::uint8_t after = 0) {
    return {.kind = Kind::key,
            .code = code,
            .flags = static_cast<std::uint8_t>(after | momentary),
            .flags_after = after};
}
InputEvent shift(std::uint8_t flags) {
    return {.kind = Kind::shift, .flags = flags};
}
InputEvent mouse(int col, int row, unsigned buttons) {
    return {.kind = Kind::mouse, .mouse = {col, row, buttons}};
}

// Only the fields printed here are compared, so a field added to an event goes unchecked until it
// is printed too. An 'a' typed alone reads "key 1E61 flags 00 after 00; ".
std::string show(const std::vector<InputEvent>& events) {
    std::string text;
    char buf[80];
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case Kind::key:
                std::snprintf(buf, sizeof buf, "key %04X flags %02X after %02X; ", e.code, e.flags,
                              e.flags_after);
                break;
            case Kind::shift:
                std::snprintf(buf, sizeof buf, "shift %02X; ", e.flags);
                break;
            case Kind::mouse:
                std::snprintf(buf, sizeof buf, "mouse %d,%d %u; ", e.mouse.col, e.mouse.row,
                              e.mouse.buttons);
                break;
            default:
                // Replies from the terminal share this form, with the event kind as a number to
                // tell them apart.
                std::snprintf(buf, sizeof buf, "reply %d %d %d; ", static_cast<int>(e.kind), e.mode,
                              e.value);
        }
        text += buf;
    }
    return text;
}

// Decodes the bytes and then lets the ESC timeout pass.
std::vector<InputEvent> decode(std::string_view bytes, KeyDecoderOptions options = {}) {
    // A fresh decoder for each call keeps Insert, held modifiers and buttons from leaking between
    // cases. The flush matters for input that could still go on: a lone ESC is held back by feed
    // and becomes a key only then.
    KeyDecoder decoder(options);
    std::vector<InputEvent> out;
    decoder.feed(bytes, out);
    decoder.flush(out);
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> expected;
};

// Short names keep the tables below readable. They are combined with | where several modifiers are
// held.
constexpr std::uint8_t L = SHIFT_LEFT;
constexpr std::uint8_t R = SHIFT_RIGHT;
constexpr std::uint8_t C = SHIFT_CTRL;
constexpr std::uint8_t A = SHIFT_ALT;

void check_cases(const std::vector<Case>& cases, KeyDecoderOptions options = {}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(decode(c.bytes, options)), show(c.expected));
    }
}

TEST(KeyDecoder, PlainBytesAndControlKeys) {
    // Alt clears the character byte, so x is 2D78 and Alt+x is 2D00. The bytes C3 A9 make U+00E9,
    // which is 82 in code page 437, and the key gets 0 as its high byte. E0 80 AF would come to
    // '/' if its needless length were accepted, and gives nothing. A broken start byte is dropped
    // without taking the z after it along. The string for Alt+digit is split because the compiler
    // would read the 1 as part of the hex escape.
    check_cases({
        {"letter", "a", {key(0x1E61)}},
        {"capital", "A", {key(0x1E41)}},
        {"digit and shifted digit", "1!", {key(0x0231), key(0x0221)}},
        {"punctuation", "-=;/", {key(0x0C2D), key(0x0D3D), key(0x273B), key(0x352F)}},
        {"space", " ", {key(0x3920)}},
        {"Enter is CR", "\r", {key(0x1C0D)}},
        {"LF is Ctrl+Enter", "\n", {key_with(0x1C0A, C)}},
        {"Tab", "\t", {key(0x0F09)}},
        {"BackSpace sends DEL", "\x7f", {key(0x0E08)}},
        {"Ctrl+BackSpace sends BS", "\x08", {key_with(0x0E7F, C)}},
        {"Ctrl+C", "\x03", {key_with(0x2E03, C)}},
        {"Ctrl+V", "\x16", {key_with(0x2F16, C)}},
        {"Ctrl+A", "\x01", {key_with(0x1E01, C)}},
        {"Ctrl+]", "\x1d", {key_with(0x1B1D, C)}},
        {"lone ESC after the timeout", "\x1b", {key(0x011B)}},
        {"two ESC", "\x1b\x1b", {key(0x011B), key(0x011B)}},
        {"Alt+letter by ESC prefix", "\x1bx", {key_with(0x2D00, A)}},
        {"Alt+capital", "\x1bX", {key_with(0x2D00, A)}},
        {"Alt+digit",
         "\x1b"
         "1",
         {key_with(0x7800, A)}},
        {"Alt+BackSpace", "\x1b\x7f", {key_with(0x0E00, A)}},
        {"Alt+[ cut short", "\x1b[", {key_with(0x1A00, A)}},
        {"UTF-8 letter of code page 437", "\xc3\xa9", {key(0x0082)}},
        {"UTF-8 character code page 437 lacks", "\xe2\x82\xac", {}},
        {"stray continuation byte", "\x80z", {key(0x2C7A)}},
        {"broken UTF-8 sequence", "\xc3z", {key(0x2C7A)}},
        {"overlong UTF-8", "\xe0\x80\xaf", {}},
    });
}

TEST(KeyDecoder, BackSpaceByteFromTerminfo) {
    KeyDecoderOptions options;
    // The two bytes swap roles: whichever is not named as BackSpace becomes Ctrl+BackSpace.
    options.backspace_byte = 0x08;
    check_cases({{"BS is BackSpace", "\x08", {key(0x0E08)}},
                 {"DEL is Ctrl+BackSpace", "\x7f", {key_with(0x0E7F, C)}}},
                options);
}

TEST(KeyDecoder, LatinOneWhenNotUtf8) {
    KeyDecoderOptions options;
    // In UTF-8, E9 would begin a three-byte character and be held for the rest. With the option
    // off it stands alone as e acute, the same 0082 that C3 A9 gives above.
    options.utf8 = false;
    check_cases({{"e acute", "\xe9", {key(0x0082)}}, {"pound sign", "\xa3", {key(0x009C)}}},
                options);
}

TEST(KeyDecoder, XtermAndVt220Keys) {
    // The modifier parameter is 1 plus the bits for Shift (1), Alt (2) and Ctrl (4), so 5 means
    // Ctrl and 3 means Alt. It holds for that one key, hence flags of 0 afterwards. The editing
    // keys begin with Insert, which turns the insert bit on for all that follow in the same
    // string. An unknown sequence is swallowed up to its final byte, so the q after it is still
    // typed. One that is cut short after its parameters gives nothing, unlike a bare ESC [, which
    // is taken for Alt+[.
    check_cases({
        {"arrows",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {key(0x4800), key(0x5000), key(0x4D00), key(0x4B00)}},
        {"application arrows", "\x1bOA\x1bOD", {key(0x4800), key(0x4B00)}},
        {"Home End",
         "\x1b[H\x1b[F\x1bOH\x1bOF",
         {key(0x4700), key(0x4F00), key(0x4700), key(0x4F00)}},
        {"editing keys",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~",
         {key(0x5200, SHIFT_INSERT), key(0x5300, SHIFT_INSERT), key(0x4900, SHIFT_INSERT),
          key(0x5100, SHIFT_INSERT), key(0x4700, SHIFT_INSERT), key(0x4F00, SHIFT_INSERT)}},
        {"F1 to F4",
         "\x1bOP\x1bOQ\x1bOR\x1bOS",
         {key(0x3B00), key(0x3C00), key(0x3D00), key(0x3E00)}},
        {"F5 to F12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {key(0x3F00), key(0x4000), key(0x4100), key(0x4200), key(0x4300), key(0x4400), key(0x8500),
          key(0x8600)}},
        {"VT220 F1", "\x1b[11~", {key(0x3B00)}},
        {"Shift+Tab", "\x1b[Z", {key_with(0x0F00, L)}},
        {"Ctrl+Left Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {key_with(0x7300, C), key_with(0x7400, C)}},
        {"Shift+F1 Ctrl+F10 Alt+F12",
         "\x1b[1;2P\x1b[21;5~\x1b[24;3~",
         {key_with(0x5400, L), key_with(0x6700, C), key_with(0x8C00, A)}},
        {"Alt+Up", "\x1b[1;3A", {key_with(0x9800, A)}},
        {"Ctrl+Delete", "\x1b[3;5~", {key_with(0x9300, C)}},
        {"keypad + - * / Enter",
         "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM",
         {key(0x4E2B), key(0x4A2D), key(0x372A), key(0x352F), key(0x1C0D)}},
        {"keypad digits", "\x1bOp\x1bOy", {key(0x5230), key(0x4939)}},
        {"modifyOtherKeys Ctrl+Enter", "\x1b[27;5;13~", {key_with(0x1C0A, C)}},
        {"modifyOtherKeys Alt+a", "\x1b[27;3;97~", {key_with(0x1E00, A)}},
        {"unknown sequence dropped", "\x1b[99;9xq", {key(0x1071)}},
        {"focus report dropped", "\x1b[I\x1b[Oq", {key(0x1071)}},
        {"sequence cut short is dropped", "\x1b[1;5", {}},
    });
}

TEST(KeyDecoder, InsertTogglesTheInsertBit) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    // The first Insert sets the bit and already carries it, the letter typed next has it too, and
    // the second Insert clears it again. The state lasts across separate feeds.
    decoder.feed("\x1b[2~", out);
    decoder.feed("a\x1b[2~", out);
    EXPECT_EQ(show(out), show({key(0x5200, SHIFT_INSERT), key(0x1E61, SHIFT_INSERT), key(0x5200)}));
    EXPECT_EQ(decoder.flags(), 0);
}

TEST(KeyDecoder, LinuxConsoleKeys) {
    KeyDecoderOptions options;
    // The option is needed because the console uses the same bytes for other keys: ESC O R is F3
    // in xterm but the keypad * here, and ESC O Q and ESC O S change from F2 and F4 to / and -. It
    // also numbers shifted function keys on from F13, so 34~ is F20, that is Shift+F8.
    options.linux_console = true;
    check_cases(
        {
            {"F1 to F5",
             "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
             {key(0x3B00), key(0x3C00), key(0x3D00), key(0x3E00), key(0x3F00)}},
            {"Shift+F1 and Shift+F8 as F13 and F20",
             "\x1b[25~\x1b[34~",
             {key_with(0x5400, L), key_with(0x5B00, L)}},
            {"keypad + - * /",
             "\x1bOl\x1bOS\x1bOR\x1bOQ",
             {key(0x4E2B), key(0x4A2D), key(0x372A), key(0x352F)}},
            {"Home and End", "\x1b[1~\x1b[4~", {key(0x4700), key(0x4F00)}},
        },
        options);
}

TEST(KeyDecoder, LinuxConsoleShiftStateGivesModifiers) {
    KeyDecoderOptions options;
    options.linux_console = true;
    KeyDecoder decoder(options);
    std::vector<InputEvent> out;
    // The modifiers come from outside the byte stream. They are remembered, so the plain Left that
    // follows is turned from 4B00 into the Ctrl+Left code 7300.
    decoder.set_modifiers(SHIFT_CTRL, 0, out);
    decoder.feed("\x1b[D", out);                // the console sends a plain Left with Ctrl held
    decoder.set_modifiers(SHIFT_CTRL, 0, out);  // unchanged: nothing
    // Ctrl goes up and Num Lock comes on in one call, and one event carries the new state.
    decoder.set_modifiers(0, SHIFT_NUM_LOCK, out);
    EXPECT_EQ(show(out), show({shift(C), key(0x7300, C), shift(SHIFT_NUM_LOCK)}));
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequence) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed("\x1b", out);
    // Nothing may come out yet, since an early ESC key would leave "[1;5C" to be typed as text.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.holding());
    decoder.feed("[1;", out);
    EXPECT_TRUE(out.empty());
    decoder.feed("5C", out);
    EXPECT_EQ(show(out), show({key_with(0x7400, C)}));
    EXPECT_FALSE(decoder.holding());
    out.clear();
    // A character split between reads is held in the same way. E2 94 80 is U+2500, which is C4 in
    // code page 437.
    decoder.feed("\xe2\x94", out);  // the first two bytes of a line-drawing character
    EXPECT_TRUE(out.empty());
    decoder.feed("\x80", out);
    EXPECT_EQ(show(out), show({key(0x00C4)}));
}

TEST(KeyDecoder, F10StandsForAltWhenNothingElseCan) {
    KeyDecoderOptions options;
    // F10 becomes a press and release of Alt with no key between them, so a program that watches
    // for Alt alone can be reached where the terminal never reports it.
    options.f10_as_alt = true;
    check_cases(
        {{"F10 alone", "\x1b[21~", {shift(A), shift(0)}},
         // The Alt of an ESC prefix is the key's own: F10 after it is still Alt alone.
         {"F10 right after Alt+x", "\x1bx\x1b[21~", {key_with(0x2D00, A), shift(A), shift(0)}},
         {"other keys unchanged", "\x1b[20~x", {key(0x4300), key(0x2D78)}}},
        options);
    check_cases({{"F10 is a key otherwise", "\x1b[21~", {key(0x4400)}}});
}

TEST(KeyDecoder, KittyProtocol) {
    KeyDecoderOptions options;
    options.modifiers_reported = true;
    // The fields are the key, then 1 plus the modifier bits, then the event: 2 is a repeat, which
    // types again, and 3 a release, which does not. In the modifier field, 65 is Caps Lock (1 +
    // 64) and 129 Num Lock (1 + 128). A modifier key's own press or release outweighs the state
    // sent with it, so either way of reporting gives the same events. With any other key the
    // reported state wins: an x without Alt after an Alt press first gives the missing release,
    // then the key.
    check_cases(
        {
            {"letter press repeat release",
             "\x1b[97u\x1b[97;1:2u\x1b[97;1:3u",
             {key(0x1E61), key(0x1E61)}},
            {"left Shift alone", "\x1b[57441;2u\x1b[57441;1:3u", {shift(L), shift(0)}},
            {"right Shift alone", "\x1b[57447;2u\x1b[57447;1:3u", {shift(R), shift(0)}},
            {"Alt alone", "\x1b[57443;3u\x1b[57443;1:3u", {shift(A), shift(0)}},
            // kitty 0.26 (Debian 12) gives a modifier key's event the state before it.
            {"left Shift alone, state before", "\x1b[57441u\x1b[57441;2:3u", {shift(L), shift(0)}},
            {"Alt alone, state before", "\x1b[57443u\x1b[57443;3:3u", {shift(A), shift(0)}},
            {"both Shifts, left released first",
             "\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u\x1b[57447;1:3u",
             {shift(L), shift(L | R), shift(R), shift(0)}},
            {"Shift held while typing a letter",
             "\x1b[57441;2u\x1b[97:65;2u\x1b[57441;1:3u",
             {shift(L), key(0x1E41, L), shift(0)}},
            {"Shift with a digit gives its shifted character",
             "\x1b[57441;2u\x1b[49:33;2u",
             {shift(L), key(0x0221, L)}},
            {"Ctrl+C", "\x1b[57442;5u\x1b[99;5u", {shift(C), key(0x2E03, C)}},
            {"Ctrl+V", "\x1b[57442;5u\x1b[118;5u", {shift(C), key(0x2F16, C)}},
            {"Alt+x", "\x1b[57443;3u\x1b[120;3u", {shift(A), key(0x2D00, A)}},
            {"missed release resynchronised",
             "\x1b[57443;3u\x1b[120u",
             {shift(A), shift(0), key(0x2D78)}},
            {"Enter Tab BackSpace Esc",
             "\x1b[13u\x1b[9u\x1b[127u\x1b[27u",
             {key(0x1C0D), key(0x0F09), key(0x0E08), key(0x011B)}},
            {"Ctrl+BackSpace", "\x1b[57442;5u\x1b[127;5u", {shift(C), key(0x0E7F, C)}},
            {"arrow press and release", "\x1b[1;1:1A\x1b[1;1:3A", {key(0x4800)}},
            {"F5 repeat", "\x1b[15;1:2~", {key(0x3F00)}},
            {"keypad + and -", "\x1b[57413u\x1b[57412u", {key(0x4E2B), key(0x4A2D)}},
            {"keypad 7 with and without Num Lock",
             "\x1b[57406;129u\x1b[57406;1u",
             {shift(SHIFT_NUM_LOCK), key(0x4737, SHIFT_NUM_LOCK), shift(0), key(0x4700)}},
            {"Caps Lock turns letters to capitals",
             "\x1b[97;65u",
             {shift(SHIFT_CAPS_LOCK), key(0x1E41, SHIFT_CAPS_LOCK)}},
            {"flags answer", "\x1b[?15u", {{.kind = Kind::kitty_flags, .value = 15}}},
        },
        options);
}

TEST(KeyDecoder, Win32InputMode) {
    KeyDecoderOptions options;
    options.modifiers_reported = true;
    // The fields are virtual key, scan code, character, down or up, control state and repeat
    // count. Scan code 30 is 1E and character 97 is 61, which makes 1E61. Both Shift keys send
    // virtual key 16 and state 16, so only scan codes 42 and 54 tell them apart. The state 264 is
    // Ctrl (8) with the enhanced bit (256). In the AltGr case the euro sign has no place in code
    // page 437 and gives no key, while '@' gets the high byte 03 of its US key and not the scan
    // code 16 that was sent.
    check_cases(
        {
            {"a down and up", "\x1b[65;30;97;1;0;1_\x1b[65;30;97;0;0;1_", {key(0x1E61)}},
            {"left Shift alone", "\x1b[16;42;0;1;16;1_\x1b[16;42;0;0;0;1_", {shift(L), shift(0)}},
            {"right Shift alone", "\x1b[16;54;0;1;16;1_\x1b[16;54;0;0;0;1_", {shift(R), shift(0)}},
            {"Alt alone", "\x1b[18;56;0;1;2;1_\x1b[18;56;0;0;0;1_", {shift(A), shift(0)}},
            {"Shift+a", "\x1b[16;42;0;1;16;1_\x1b[65;30;65;1;16;1_", {shift(L), key(0x1E41, L)}},
            {"Ctrl+C", "\x1b[17;29;0;1;8;1_\x1b[67;46;3;1;8;1_", {shift(C), key(0x2E03, C)}},
            {"Alt+x", "\x1b[18;56;0;1;2;1_\x1b[88;45;120;1;2;1_", {shift(A), key(0x2D00, A)}},
            {"arrow with the enhanced bit", "\x1b[38;72;0;1;256;1_", {key(0x4800)}},
            {"Ctrl+Left", "\x1b[17;29;0;1;8;1_\x1b[37;75;0;1;264;1_", {shift(C), key(0x7300, C)}},
            {"F1", "\x1b[112;59;0;1;0;1_", {key(0x3B00)}},
            {"keypad +",
             "\x1b[107;78;43;1;32;1_",
             {shift(SHIFT_NUM_LOCK), key(0x4E2B, SHIFT_NUM_LOCK)}},
            {"Enter", "\x1b[13;28;13;1;0;1_", {key(0x1C0D)}},
            {"repeat count", "\x1b[65;30;97;1;0;3_", {key(0x1E61), key(0x1E61), key(0x1E61)}},
            {"AltGr character",
             "\x1b[69;18;8364;1;9;1_\x1b[81;16;64;1;9;1_",
             {shift(C | A), key(0x0340, C | A)}},
        },
        options);
}

TEST(KeyDecoder, SgrAndX10Mouse) {
    // In the SGR form the button number has 32 added for motion, 64 for the wheel and 16 for a
    // held Ctrl, and the final letter is M for a press or m for a release. A motion report that
    // changes neither the cell nor the buttons gives no event, so the repeated one at 4,4 appears
    // once. The X10 form adds 32 to each value: '*' is 42, column 10, and '%' is 37, row 5. Its
    // release, '#', is 3 and names no button.
    check_cases({
        {"left press and release",
         "\x1b[<0;10;5M\x1b[<0;10;5m",
         {mouse(10, 5, MOUSE_LEFT), mouse(10, 5, 0)}},
        {"right press", "\x1b[<2;80;25M", {mouse(80, 25, MOUSE_RIGHT)}},
        {"motion with the left button held",
         "\x1b[<0;3;4M\x1b[<32;4;4M\x1b[<32;4;4M\x1b[<0;4;4m",
         {mouse(3, 4, MOUSE_LEFT), mouse(4, 4, MOUSE_LEFT), mouse(4, 4, 0)}},
        {"two buttons",
         "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m",
         {mouse(1, 1, MOUSE_LEFT), mouse(1, 1, MOUSE_LEFT | MOUSE_RIGHT),
          mouse(1, 1, MOUSE_RIGHT)}},
        {"wheel ignored", "\x1b[<64;5;5M", {}},
        {"modifier bits ignored", "\x1b[<16;2;3M", {mouse(2, 3, MOUSE_LEFT)}},
        {"X10 press and release",
         "\x1b[M *%\x1b[M#*%",
         {mouse(10, 5, MOUSE_LEFT), mouse(10, 5, 0)}},
    });
}

TEST(KeyDecoder, TerminalAnswers) {
    // Answers share the ESC [ opening with keys and are told apart by their ending. For device
    // attributes only the first number is kept, so 22 is left out.
    check_cases({
        {"mode report", "\x1b[?9001;2$y", {{.kind = Kind::mode_report, .mode = 9001, .value = 2}}},
        {"device attributes", "\x1b[?62;22c", {{.kind = Kind::device_attributes, .value = 62}}},
    });
}

TEST(KeyDecoder, GarbageDoesNotGrowTheBuffer) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed("\x1b[", out);
    // A thousand digits never bring a final byte. The decoder must give the sequence up without
    // typing the digits, and then take the next letter as an ordinary key.
    decoder.feed(std::string(1000, '1'), out);
    EXPECT_FALSE(decoder.holding());
    decoder.feed("q", out);
    EXPECT_EQ(show(out), show({key(0x1071)}));
}

}  // namespace
}  // namespace platform
