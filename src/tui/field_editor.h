#pragma once
// The field editor: every typed value of the program is edited in place on one screen row
// by edit_field, which returns where the user wants to go next. A key hook lets the owner
// of a field see every event first (F9 for today, Alt+V for a lookup, date-only keys).

#include <cstdint>
#include <functional>

#include "tui/events.h"

namespace tui {

struct Tui;

// Field flags.
inline constexpr std::uint16_t FF_FORM = 0x01;          // one field of several
inline constexpr std::uint16_t FF_FULL = 0x02;          // Enter only on a full field
inline constexpr std::uint16_t FF_UPPER = 0x04;         // typed letters stored as capitals
inline constexpr std::uint16_t FF_DIGITS = 0x08;        // only digits can be typed
inline constexpr std::uint16_t FF_PRESELECT = 0x10;     // the first key typed replaces it all
inline constexpr std::uint16_t FF_CURSOR_START = 0x20;  // cursor starts at the beginning
inline constexpr std::uint16_t FF_CHECKBOX = 0x40;      // 'X' or a blank, toggled

// Results.
inline constexpr int FIELD_PREV = 0;
inline constexpr int FIELD_NEXT = 1;
inline constexpr int FIELD_CANCEL = 2;
inline constexpr int FIELD_ACCEPT = 3;

inline constexpr unsigned FIELD_REFUSAL_HZ = 350;

// The editor's cursor shapes (start scan line * 256 + end scan line).
inline constexpr std::uint16_t FIELD_INSERT_SHAPE = 0x0607;
inline constexpr std::uint16_t FIELD_TYPEOVER_SHAPE = 0x0107;
inline constexpr std::uint16_t FIELD_MONO_INSERT_SHAPE = 0x0C0D;
inline constexpr std::uint16_t FIELD_MONO_TYPEOVER_SHAPE = 0x020D;

// Sees every event before the editor: (event, text buffer, cursor offset, max_len).
// Non-zero means it dealt with the event (the editor then redraws the field). It may
// change the text (null-terminated within max_len), push events, or change the event
// (EventType::consumed makes the editor ignore it) and return 0.
using FieldKeyHook = std::function<int(Tui&, Event&, char* text, int cursor, int max_len)>;

struct FieldEditorState {
    bool typeover_mode = false;  // toggled by Insert, kept from field to field
    bool shapes_chosen = false;
    std::uint16_t insert_shape = FIELD_INSERT_SHAPE;
    std::uint16_t typeover_shape = FIELD_TYPEOVER_SHAPE;
    FieldKeyHook field_key_hook;
};

// Edits text (a buffer of at least max_len + 1 bytes) on the field that starts at the text
// cursor, in the current colours. Returns FIELD_PREV, FIELD_NEXT, FIELD_CANCEL or
// FIELD_ACCEPT; window, colours and cursor shape are left as they are.
int edit_field(Tui& ui, char* text, int max_len, std::uint16_t flags);
// Installs a hook (or none) and returns the one installed before, for the owner to put back.
FieldKeyHook set_field_key_hook(Tui& ui, FieldKeyHook hook);
// Removes the character at position and rewrites the rest of the text from the screen
// cursor (which stands on that position) followed by a blank; the cursor stays.
void delete_at_cursor(Tui& ui, char* text, int position);

}  // namespace tui
