#pragma once
// The help texts of the searches and the result viewer.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace search {

extern const char* const HISTORY_SEARCH_HELP[];  // the history search screen waits
extern const char* const RESULT_VIEWER_HELP[];   // the result viewer is shown
extern const char* const FORM_SEARCH_HELP[];     // the search word of the current form

}  // namespace search
