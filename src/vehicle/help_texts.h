#pragma once
// The help texts of the vehicle lookup.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace vehicle {

extern const char* const LOOKUP_HELP[];  // vehicle lookup data are shown

}  // namespace vehicle
