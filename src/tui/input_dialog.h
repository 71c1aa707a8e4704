#pragma once
// Input dialogs: a framed box of prompt lines, labelled edit fields and an OK/Cancel bar.

#include <cstdint>
#include <span>
#include <string>

#include "tui/message_box.h"

namespace tui {

struct Tui;

// A field: its label (a leading '^' centres label, field and suffix together on the row),
// the buffer edited in place (at least field_width + 1 bytes), the text after the field
// (normally "]"), the width, and field editor flags.
struct InputField {
    std::string field_label;
    char* field_buffer = nullptr;
    std::string field_suffix = "]";
    int field_width = 0;
    std::uint16_t field_flags = 0;
};

inline constexpr int DIALOG_CONFIRMED = 3;
inline constexpr int DIALOG_CANCELLED = 2;
inline constexpr int DIALOG_MIN_WIDTH = 29;

// Top or left -1 centres. Prompt lines use the box markup ('^' centres; a TAB line shares
// the row of the line before it; as the first line it is a title on the top frame).
// Returns DIALOG_CONFIRMED (Enter, OK) or DIALOG_CANCELLED (Esc, Cancel, Ctrl+C); the
// buffers hold what was typed either way.
int input_dialog(Tui& ui, int top, int left, const BoxLines& prompt_lines,
                 std::span<InputField> fields);
// One field whose label is the last prompt line followed by a blank (unless that line is
// empty or begins with '^') and "[", and whose suffix is "]".
int text_input_dialog(Tui& ui, int top, int left, const BoxLines& prompt_lines, char* buffer,
                      int max_len, std::uint16_t flags);

}  // namespace tui
