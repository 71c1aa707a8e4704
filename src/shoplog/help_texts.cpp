// The help texts, word for word as the program shows them.

#include "shoplog/help_texts.h"

namespace shoplog {

// The nullptr marks the end for a reader that gets no count, so new lines go before it. An empty
// row must be "", as a nullptr there would cut the text short.
const char* const CLOSEOUT_EMPLOYEE_HELP[] = {
    "Answer YES or NO to clear the Employee entry",
    "for the highlighted line. Select ALL to clear",
    "entries for all lines or NONE to leave remaining",
    "Employee fields as they are currently displayed.",
    nullptr,
};

// A hex escape takes in all the hex digits that follow it, so the blank after \xB4 matters: a
// title starting with A to F right behind it would be read as part of the code.
const char* const CLOSEOUT_CONFIRM_HELP[] = {
    "\t^\xB4 HELP: Daily Closeout \xC3",
    "Prepare form for tomorrow; Completed vehicles",
    "will be cleared and recorded in the past DSLG",
    "history file, one day added to days in shop,",
    "and date of form changed to tomorrow.",
    "",
    "Note: The date and days in shop can be changed",
    "by selecting FILE/DAYS from the Main Menu.",
    nullptr,
};

// A separate copy of SERVICE_CODES in another order (RC stands before UR here), with the columns
// lined up by blanks. A change to a code, meaning or account has to be made in both places.
const char* const SERVICE_CODES_HELP[] = {
    "Service and Account Codes:",
    "^\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
    "P      Pre-Service     22",
    "L      Lubrication     22",
    "SM     Sched. Maint.   22",
    "RC     Road Call       23",
    "UR     Unsched. (Tag)  24",
    "AC     Accident    25, 42",
    "CR     Comp. Rebuild   26",
    "V      Vandalism       29",
    "VS     Veh. Sale Prep. 51",
    "M      Modification    92",
    "C      Cannibalization 73",
    "W      Warranty        45",
    "O      Other           91",
    nullptr,
};

// These rules mirror the field checks and must change with them: Alt+V needs seven characters in
// the field, dates take digits, '/' and '-', and in hundredths half past twelve is 1250.
const char* const LINE_FORM_HELP[] = {
    "Change fields with Tab, Shift+Tab, Up, Down; Move cursor with Left,",
    "Right, Home, End; Ctr+Left, Ctrl+Rignt moves to prior/next word. Edit",
    "with BackSpace, Delete. Ctrl+BackSpace erases word; Shift+Delete",
    "erases entire field. Insert key toggles typeover/insertion.",
    "",
    "Press Alt+V at a vehicle number field to get GLMS data.",
    "",
    "Enter dates as MM-DD or MM/DD. Only valid dates or blank entries",
    "will be accepted in date fields. Times are in TKDS units. (Hours &",
    "hundredths.) Press F9 or keypad + to enter the current date or time.",
    "",
    "Press ENTER when done. You will be prompted to verify the",
    "information and have a chance to cancel or change the line.",
    "",
    "NOTE: Vehicles are always ADDED to the in-shop list, but lines from",
    "either list may be EDITED.",
    nullptr,
};

// edit_line shows this text too; there YES changes the line in place instead of adding one.
const char* const INFORMATION_OK_HELP[] = {
    "Answer \"YES\" to add the line to the DSLG.",
    "Answer \"NO\" if you want to cancel the line or change",
    "anything before adding it.",
    nullptr,
};

// Comes up after a NO to the question before. On YES the form returns with the typed values still
// in it.
const char* const REENTER_HELP[] = {
    "To make changes before adding the line to the DSLG, answer YES.",
    "Answer NO to cancel this entry and return to the Main Menu.",
    nullptr,
};

// The time offered for editing starts as the current TKDS time.
const char* const COMPLETE_LINE_HELP[] = {
    "Edit the completion time as desired, and select OK to",
    "move the highlighted line to the Completed Vehicles window.",
    "Select Cancel to leave it alone and return to Main Menu.",
    "",
    "^To UNDO an deletion, press Alt+U.",
    nullptr,
};

// restore_line sets this before it looks for room, so it is also the current help during the
// list-full notice.
const char* const UNDO_HELP[] = {
    "Select Yes to restore the vehicle to the",
    "active list, or No to return to Main Menu.",
    nullptr,
};

// One text serves both lists, which is why completion time is marked as being for the completed
// one.
const char* const SORT_MENU_HELP[] = {
    "The active window will be sorted by the selected method.",
    "Select Days to sort by days in shop, oldest entries first.",
    "",
    "Sorting by Station lets you quickly see how many vehicles",
    "from each location are in the shop. You may also sort by",
    "vehicle, work order, service type, reason in shop, or",
    "(for completed vehicle list only) completion time.",
    nullptr,
};

}  // namespace shoplog
