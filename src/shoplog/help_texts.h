#pragma once
// The help texts of the line entry form, the line questions, the closeout and the Order menu.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace shoplog {

extern const char* const CLOSEOUT_EMPLOYEE_HELP[];  // the closeout asks about the Employee
extern const char* const CLOSEOUT_CONFIRM_HELP[];   // the closeout asks for confirmation
extern const char* const SERVICE_CODES_HELP[];      // the service code field is edited
extern const char* const LINE_FORM_HELP[];          // the line entry form is edited
extern const char* const INFORMATION_OK_HELP[];     // "Is Information OK?"
extern const char* const REENTER_HELP[];            // the form asks whether to re-enter
extern const char* const COMPLETE_LINE_HELP[];      // a line is completed
extern const char* const UNDO_HELP[];               // Undo asks for confirmation
extern const char* const SORT_MENU_HELP[];          // the Order menu is open

}  // namespace shoplog
