#pragma once
// Every help text of the program, as null-terminated lists of box lines (the markup of
// text_box: a first line of TAB and '^' is a title on the top frame, '^' centres a line).
// Operations point help_context at one of these before they wait for input.

namespace tui {

extern const char* const MAIN_SCREEN_HELP[];        // the main screen waits
extern const char* const NO_VEHICLES_HELP[];        // a command needs lines and there are none
extern const char* const FILE_MENU_HELP[];          // the File menu is open
extern const char* const ADJUST_DAYS_HELP[];        // the Adjust Days choice is open
extern const char* const CLOSEOUT_PRINT_HELP[];     // print before closeout?
extern const char* const EXIT_HELP[];               // Exit asks for confirmation
extern const char* const EXIT_UNSAVED_HELP[];       // Exit asks whether to save changed data
extern const char* const EDIT_MENU_HELP[];          // the Edit menu is open
extern const char* const SEARCH_MENU_HELP[];        // the Search menu is open
extern const char* const CONFIG_MENU_HELP[];        // the Config menu is open
extern const char* const EXIT_PRINT_WAIT_HELP[];    // Exit waits for a print job to end
extern const char* const CLOSEOUT_EMPLOYEE_HELP[];  // the closeout asks about the Employee
extern const char* const CLOSEOUT_CONFIRM_HELP[];   // the closeout asks for confirmation
extern const char* const SERVICE_CODES_HELP[];      // the service code field is edited
extern const char* const LINE_FORM_HELP[];          // the line entry form is edited
extern const char* const INFORMATION_OK_HELP[];     // "Is Information OK?"
extern const char* const REENTER_HELP[];            // the form asks whether to re-enter
extern const char* const COMPLETE_LINE_HELP[];      // a line is completed
extern const char* const UNDO_HELP[];               // Undo asks for confirmation
extern const char* const HISTORY_SEARCH_HELP[];     // the history search screen waits
extern const char* const RESULT_VIEWER_HELP[];      // the result viewer is shown
extern const char* const FORM_SEARCH_HELP[];        // the search word of the current form
extern const char* const CANCEL_PRINT_HELP[];       // cancel the running print job?
extern const char* const PRINT_DIALOG_HELP[];       // the print dialog is shown
extern const char* const SORT_MENU_HELP[];          // the Order menu is open
extern const char* const TOTALS_HELP[];             // the daily totals are shown
extern const char* const LOOKUP_HELP[];             // vehicle lookup data are shown

}  // namespace tui
