#pragma once
// The Windows console's input records as PC keyboard and mouse input. A key record (what
// ReadConsoleInputW gives, and what a terminal's win32 input mode sends as CSI Vk ; Sc ; Uc ;
// Kd ; Cs ; Rc _) carries the PC scan code, the character and the state of the modifier
// and lock keys, so the PC's key codes and shift flags follow from it directly, Shift, Ctrl
// and Alt pressed and released alone included. Pure and portable: the records are our own
// copies of the fields, so that the mapping is tested on every system.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input_event.h"
#include "platform/terminal.h"

namespace platform::win32_input {

// The fields of a KEY_EVENT_RECORD.
struct KeyRecord {
    bool down = true;
    std::uint16_t repeat = 1;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan = 0;
    char16_t ch = 0;
    std::uint32_t control_state = 0;
};

// Control key state bits (dwControlKeyState).
inline constexpr std::uint32_t RIGHT_ALT = 0x0001;
inline constexpr std::uint32_t LEFT_ALT = 0x0002;
inline constexpr std::uint32_t RIGHT_CTRL = 0x0004;
inline constexpr std::uint32_t LEFT_CTRL = 0x0008;
inline constexpr std::uint32_t SHIFT = 0x0010;
inline constexpr std::uint32_t NUM_LOCK = 0x0020;
inline constexpr std::uint32_t SCROLL_LOCK = 0x0040;
inline constexpr std::uint32_t CAPS_LOCK = 0x0080;
inline constexpr std::uint32_t ENHANCED = 0x0100;

// Virtual key codes the mapping names.
inline constexpr std::uint16_t VK_SHIFT_KEY = 0x10;
inline constexpr std::uint16_t VK_CONTROL_KEY = 0x11;
inline constexpr std::uint16_t VK_ALT_KEY = 0x12;  // VK_MENU
inline constexpr std::uint16_t VK_NUMPAD_0 = 0x60;
inline constexpr std::uint16_t VK_NUMPAD_9 = 0x69;
inline constexpr std::uint16_t VK_DECIMAL_KEY = 0x6E;

// Takes one key record: a shift event when the flags change (the modifier and lock bits
// come from the record's control state; Insert and which Shift is held are kept in `flags`
// from record to record), then the key events of a press, `repeat` times. Modifier and lock
// keys type nothing; Alt with the keypad's digits composes a character, which the release of
// Alt brings as the code of that code page 437 byte (scan code 0), as on the PC.
void take_key(const KeyRecord& key, std::uint8_t& flags, std::vector<InputEvent>& out);

// The fields of a MOUSE_EVENT_RECORD: the pointer's cell from 0, the buttons held, the
// kind of event.
struct MouseRecord {
    int x = 0;
    int y = 0;
    std::uint32_t buttons = 0;
    std::uint32_t event_flags = 0;
};

inline constexpr std::uint32_t LEFT_BUTTON = 0x0001;    // FROM_LEFT_1ST_BUTTON_PRESSED
inline constexpr std::uint32_t RIGHT_BUTTON = 0x0002;   // RIGHTMOST_BUTTON_PRESSED
inline constexpr std::uint32_t MIDDLE_BUTTON = 0x0004;  // FROM_LEFT_2ND_BUTTON_PRESSED
inline constexpr std::uint32_t WHEEL = 0x0004;
inline constexpr std::uint32_t HORIZONTAL_WHEEL = 0x0008;

// The pointer a mouse record reports (cells from 1); nullopt for the wheels, which the PC's
// mouse did not have.
std::optional<MouseState> mouse_state(const MouseRecord& mouse);

}  // namespace platform::win32_input
