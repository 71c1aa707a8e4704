#pragma once
// Which keyboard protocol a terminal speaks, found by asking it at open: the kitty keyboard
// protocol, else win32 input mode, else none (the Linux console has its own shift state).
// The chosen protocol tells the program about Shift, Ctrl and Alt pressed alone.

#include <string_view>

#include "platform/input_event.h"
#include "platform/key_decoder.h"

namespace platform {

// Which source tells the program about Shift, Ctrl and Alt pressed alone.
enum class ShiftSource { none_f10_for_alt, kitty, win32_input, linux_console };
const char* shift_source_name(ShiftSource source);

// Questions asked at open: the kitty keyboard flags (CSI ? u), whether win32 input mode is
// known (DECRQM CSI ? 9001 $ p), and the primary device attributes (CSI c), which every
// terminal answers and which therefore closes the round.
inline constexpr std::string_view KEYBOARD_QUESTIONS = "\x1b[?u\x1b[?9001$p\x1b[c";

// What switches the protocol of a source on and off; empty for none.
std::string_view protocol_on(ShiftSource source);
std::string_view protocol_off(ShiftSource source);

// The terminal's answers to KEYBOARD_QUESTIONS, gathered from the decoded input.
class KeyboardProtocolAnswers {
  public:
    // True when the event was an answer (and so no key or pointer input).
    bool take(const InputEvent& event);
    // The device attributes arrived: every answer the terminal gives is in.
    bool complete() const { return answered_; }
    // The best protocol the answers offer; `otherwise` when they offer none.
    ShiftSource chosen(ShiftSource otherwise) const;

  private:
    bool answered_ = false;
    bool kitty_ = false;
    int win32_mode_state_ = 0;
};

// The decoder's options for a shift source: F10 stands for Alt where nothing tells about
// Alt alone; modifier keys come as events under kitty and win32 input mode.
KeyDecoderOptions decoding_for(KeyDecoderOptions options, ShiftSource source);

}  // namespace platform
