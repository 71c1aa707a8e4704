#pragma once
// The field editor hook of the margins and tour end times dialogs: as the user leaves a
// field by key, its number is lowered to the maximum and rewritten in the field's format
// (a margin of 50 shows as " 50", a tour time of 730 as "0730").

#include "tui/events.h"
#include "tui/field_editor.h"

namespace config {

struct NumericFieldFormat {
    const char* format;  // printf format taking the width, then the value
    int maximum;
    int width;
};

inline constexpr NumericFieldFormat MARGIN_FORMAT{"%*d", 100, 3};
inline constexpr NumericFieldFormat TOUR_TIME_FORMAT{"%0*d", 2400, 4};

// Rewrites a non-empty text (a buffer of format.width + 1 bytes or more) as its number,
// at most the maximum and at least 0, in the format. An empty text stays empty.
void normalise_numeric_text(char* text, const NumericFieldFormat& format);

// Acts on key events while the field is not empty: Shift+Tab, Tab, Enter, Up, Down, Left
// on the first position and Right behind the last character (which becomes Down, moving
// to the next field) rewrite the text; the editor goes on with the key.
void numeric_field_hook(const NumericFieldFormat& format, tui::Event& ev, char* text, int cursor);

// numeric_field_hook as an installable field editor hook (it returns 0: the key is not
// dealt with, the editor still acts on it).
tui::FieldKeyHook make_numeric_field_hook(NumericFieldFormat format);

}  // namespace config
