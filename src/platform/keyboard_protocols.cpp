/*
 * Turns the terminal's replies to the questions asked at open into a shift source, and that source
 * into the escape sequences and decoder options that go with it. take() gathers the replies one
 * event at a time, in whatever order they come, and chosen() then ranks kitty above win32 input
 * mode. Asking chosen() before complete() is true can miss a protocol whose reply is still on its
 * way.
 */
#include "platform/keyboard_protocols.h"

namespace platform {
namespace {

// Kitty flags pushed: 1 disambiguate, 2 report event types (repeat, release), 4 report
// alternate keys (the shifted key), 8 report all keys as escape codes (modifiers alone).
constexpr std::string_view KITTY_ON = "\x1b[>15u";
// Pops one entry from the terminal's stack of keyboard flags, so it undoes exactly one KITTY_ON.
constexpr std::string_view KITTY_OFF = "\x1b[<u";
constexpr std::string_view WIN32_ON = "\x1b[?9001h";
constexpr std::string_view WIN32_OFF = "\x1b[?9001l";
constexpr int WIN32_INPUT_MODE = 9001;

}  // namespace

const char* shift_source_name(ShiftSource source) {
    switch (source) {
        case ShiftSource::kitty:
            return "kitty keyboard protocol";
        case ShiftSource::win32_input:
            return "win32 input mode";
        case ShiftSource::linux_console:
            return "Linux console shift state";
        case ShiftSource::none_f10_for_alt:
            break;
    }
    return "none (F10 stands for Alt)";
}

std::string_view protocol_on(ShiftSource source) {
    if (source == ShiftSource::kitty) return KITTY_ON;
    if (source == ShiftSource::win32_input) return WIN32_ON;
    return {};
}

std::string_view protocol_off(ShiftSource source) {
    if (source == ShiftSource::kitty) return KITTY_OFF;
    if (source == ShiftSource::win32_input) return WIN32_OFF;
    return {};
}

bool KeyboardProtocolAnswers::take(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::kitty_flags:
            kitty_ = true;
            return true;
        case InputEvent::Kind::mode_report:
            // State 0 means the terminal does not know the mode, so it never replaces a stored
            // state. Reports on other modes are swallowed as well, since no mode report is key
            // input.
            if (event.mode == WIN32_INPUT_MODE && event.value != 0) win32_mode_state_ = event.value;
            return true;
        case InputEvent::Kind::device_attributes:
            answered_ = true;
            return true;
        default:
            return false;
    }
}

ShiftSource KeyboardProtocolAnswers::chosen(ShiftSource otherwise) const {
    if (kitty_) return ShiftSource::kitty;
    // 1 set, 2 reset, 3 and 4 permanently so: the mode is known to the terminal.
    if (win32_mode_state_ >= 1 && win32_mode_state_ <= 4) return ShiftSource::win32_input;
    return otherwise;
}

KeyDecoderOptions decoding_for(KeyDecoderOptions options, ShiftSource source) {
    // Both fields are overwritten whatever the caller had set; for linux_console both become
    // false.
    options.f10_as_alt = source == ShiftSource::none_f10_for_alt;
    options.modifiers_reported = source == ShiftSource::kitty || source == ShiftSource::win32_input;
    return options;
}

}  // namespace platform
