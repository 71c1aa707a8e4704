#pragma once
// The help texts of printing and the daily totals.
// Each is a null-terminated list of box lines in text_box's markup (a first line of TAB
// and '^' is a title on the top frame, '^' centres a line). Operations point help_context
// at one of these before they wait for input.

namespace print {

extern const char* const CLOSEOUT_PRINT_HELP[];   // print before closeout?
extern const char* const EXIT_PRINT_WAIT_HELP[];  // Exit waits for a print job to end
extern const char* const CANCEL_PRINT_HELP[];     // cancel the running print job?
extern const char* const PRINT_DIALOG_HELP[];     // the print dialog is shown
extern const char* const TOTALS_HELP[];           // the daily totals are shown

}  // namespace print
