#pragma once
// Turns the bytes a terminal sends into PC keyboard and mouse input: key codes (scan code
// * 256 + character), shift-state changes and pointer reports, plus the terminal's
// answers to the questions asked at open. Pure: bytes in, events out, no I/O and no
// clock; the caller says when a lone ESC has waited long enough (flush()).
//
// Understood: UTF-8 (or Latin-1) text and control bytes; xterm, VT220 and Linux console
// sequences for cursor, editing, keypad and function keys with modifier parameters; the
// ESC prefix for Alt; the kitty keyboard protocol (press, repeat, release, modifier keys);
// the win32 input mode of Windows terminals; SGR (1006) and X10 mouse reports.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_event.h"
#include "platform/terminal.h"

namespace platform {

struct CsiParams;

struct KeyDecoderOptions {
    // Text arrives as UTF-8; otherwise each byte from 0x80 up is a Latin-1 character.
    bool utf8 = true;
    // The byte the BackSpace key sends (terminfo kbs); the other of 0x08 and 0x7F is
    // Ctrl+BackSpace.
    std::uint8_t backspace_byte = 0x7F;
    // No source tells the state of Alt alone: F10 stands for Alt pressed and released.
    bool f10_as_alt = false;
    // Keypad application keys as the Linux console sends them (ESC O l is keypad +,
    // ESC O S keypad -) instead of xterm's (ESC O k, ESC O m; ESC O S is F4).
    bool linux_console = false;
    // The kitty protocol or win32 input mode is on: the modifiers of every key event are
    // the true state of the keyboard and resynchronise the shift flags.
    bool modifiers_reported = false;
};

class KeyDecoder {
  public:
    explicit KeyDecoder(KeyDecoderOptions options = {}) : options_(options) {}

    const KeyDecoderOptions& options() const { return options_; }
    void set_options(const KeyDecoderOptions& options) { options_ = options; }

    // Decodes as much of the bytes (after what was held back) as forms whole inputs,
    // appending the events; a possible start of a longer sequence is held back.
    void feed(std::string_view bytes, std::vector<InputEvent>& out);
    // True while bytes are held back (a lone ESC, part of a sequence or of a character).
    bool holding() const { return !pending_.empty(); }
    // No more bytes came in time: what is held is taken as it stands (a lone ESC is Esc,
    // ESC and one more byte is Alt with that key, a broken sequence is dropped).
    void flush(std::vector<InputEvent>& out);

    // The Shift, Ctrl and Alt bits as read from outside the byte stream (the Linux
    // console's shift state) and the lock bits; an event when the flags change.
    void set_modifiers(std::uint8_t modifiers, std::uint8_t locks, std::vector<InputEvent>& out);

    // The shift flags as the decoder knows them (Insert toggled by the Insert key).
    std::uint8_t flags() const { return flags_; }
    MouseState mouse() const { return mouse_; }

  private:
    // How much of the front of `data` one input takes; 0 when more bytes are needed.
    std::size_t decode_one(std::string_view data, bool final, std::vector<InputEvent>& out);
    std::size_t decode_escape(std::string_view data, bool final, std::vector<InputEvent>& out);
    std::size_t decode_csi(std::string_view data, bool final, std::vector<InputEvent>& out);
    std::size_t decode_ss3(std::string_view data, bool final, std::vector<InputEvent>& out);
    std::size_t decode_text(std::string_view data, bool final, std::vector<InputEvent>& out);
    std::size_t decode_text_with(std::string_view data, bool final, std::uint8_t momentary,
                                 std::vector<InputEvent>& out);
    void decode_control(std::uint8_t byte, std::uint8_t modifiers, std::vector<InputEvent>& out);

    void csi_key(const CsiParams& p, char final_byte, std::vector<InputEvent>& out);
    void csi_tilde(const CsiParams& p, std::vector<InputEvent>& out);
    void kitty_key(const CsiParams& p, std::vector<InputEvent>& out);
    void win32_key(const CsiParams& p, std::vector<InputEvent>& out);
    void sgr_mouse(const CsiParams& p, bool release, std::vector<InputEvent>& out);
    void x10_mouse(std::uint8_t cb, std::uint8_t cx, std::uint8_t cy, std::vector<InputEvent>& out);

    // A key press with momentary modifiers (those the sequence names) on top of the flags.
    void press(std::uint16_t code, std::uint8_t modifiers, std::vector<InputEvent>& out);
    void press_scan(std::uint8_t scan, std::uint8_t modifiers, std::vector<InputEvent>& out);
    void press_char(char32_t ch, std::uint8_t modifiers, std::vector<InputEvent>& out);
    void change_flags(std::uint8_t flags, std::vector<InputEvent>& out);
    // Shift, Ctrl and Alt reported with a key: the keyboard's state when the terminal
    // reports modifiers truly, else only momentary for this key.
    std::uint8_t take_modifiers(std::uint8_t modifiers, std::uint8_t locks,
                                std::vector<InputEvent>& out);

    KeyDecoderOptions options_;
    std::string pending_;
    std::uint8_t flags_ = 0;
    MouseState mouse_{};
};

}  // namespace platform
