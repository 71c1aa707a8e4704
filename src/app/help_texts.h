#pragma once
// The help texts of the main screen, its File, Edit and Search menus and their questions.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace app {

extern const char* const MAIN_SCREEN_HELP[];   // the main screen waits
extern const char* const NO_VEHICLES_HELP[];   // a command needs lines and there are none
extern const char* const FILE_MENU_HELP[];     // the File menu is open
extern const char* const ADJUST_DAYS_HELP[];   // the Adjust Days choice is open
extern const char* const EXIT_HELP[];          // Exit asks for confirmation
extern const char* const EXIT_UNSAVED_HELP[];  // Exit asks whether to save changed data
extern const char* const EDIT_MENU_HELP[];     // the Edit menu is open
extern const char* const SEARCH_MENU_HELP[];   // the Search menu is open

}  // namespace app
