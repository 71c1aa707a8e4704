#pragma once
// The key hooks of the form's date and time fields, also used by the completion time.

#include "platform/clock.h"
#include "shoplog/shop_log.h"
#include "tui/field_editor.h"

namespace shoplog {

// F9 or keypad + puts in the current TKDS time, cursor at its end.
tui::FieldKeyHook time_field_hook(platform::Clock& clock);

// F9 or keypad + puts in the form date's month and day (log.day_offset as it is when the
// key comes), cursor at its end; any other key with a character that is not a digit, '/' or
// '-' sounds 440 Hz and is dropped.
tui::FieldKeyHook date_field_hook(platform::Clock& clock, const ShopLog& log);

}  // namespace shoplog
