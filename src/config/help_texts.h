#pragma once
// The help texts of the Config menu.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace config {

extern const char* const CONFIG_MENU_HELP[];  // the Config menu is open

}  // namespace config
