// The help texts, word for word as the program shows them.

#include "tui/help_texts.h"

namespace tui {

// A HelpText list ends at nullptr; an empty string is a blank line, not the end. A lost comma
// would join two strings into one line. \xB4 and \xC3 are the line-drawing tees of code page 437
// around the title. The blank after \xB4 matters, because a hex escape also takes in hex digits
// that follow it directly. Menu descriptions start after 11 characters (File and seven dots), and
// the continuation line has 11 blanks to match.
const char* const MAIN_SCREEN_HELP[] = {
    "\t^\xB4 Main Screen and Menu Help \xC3",
    "",
    "Scroll through the vehicle lists with the cursor keys, or use the",
    "mouse and scroll bars. Use the TAB or SHIFT key to switch between",
    "the in-shop (upper) and completed (lower) vehicle lists.",
    "",
    "Press the Alt key to activate the Menu, then press the highlighted key",
    "to select items, or click with mouse. Use the F1 key or click on HELP",
    "at any time for help on the current operation; Esc closes HELP.",
    "",
    "Menu Item:            Opens Sub-Menu to:",
    "File.......Reopen or save file; Daily closeout, print, exit, show",
    "           daily totals, change date of form & days in shop.",
    "Edit.......Add, delete or change a line or undo a deletion.",
    "Search.....Search the DSLG, past DSLGs, or look up GLMS info.",
    "Order......Sort by days in shop, station, Vehicle or WO number.",
    "Config.....Set or change printer and other configuration options.",
    "^ Esc cancels most selections.",
    "",
    "Some Sub-Menu items have shortcut keys displayed to the right of the",
    "item name. They can be used to bypass the Main Menu.",
    nullptr,
};

// The end mark is needed even after a single line, since the list carries no length of its own.
const char* const NO_VEHICLES_HELP[] = {
    "^HELP: No Vehicles listed...",
    nullptr,
};

// Descriptions start after 9 characters: "Reopen:" and two blanks, "Days:" and four. Continuation
// lines open with 9 blanks, so a longer item name means shifting the whole list. An escaped quote
// takes two characters in the source but one on the screen, which makes the Days line look longer
// here than it is.
const char* const FILE_MENU_HELP[] = {
    "Reopen:  Reload the data file. Changes made since last save or",
    "         closeout will be discarded.",
    "",
    "Save:    Save currently displayed information.",
    "",
    "Days:    Change date and \"Days in shop\" count for all vehicles,",
    "         for instance if printing the DSLG for a different date.",
    "",
    "Print:   Print the current DSLG data, or cancel current print job",
    "",
    "Totals:  Display completed services. (From top of KV DSLG page 1.)",
    "",
    "Close:   Close out and rewrite form and advance date 1 day.",
    "",
    "Exit:    Quit, prompts for saving file if data has changed.",
    nullptr,
};

// This text describes a change to all vehicles and to the displayed and printed date together. It
// has to be reworded if one of these is ever adjusted without the others.
const char* const ADJUST_DAYS_HELP[] = {
    "\"Days in Shop\" are automatically updated when the",
    "program starts, using the date set in the computer.",
    "This menu lets you change or recalculate the count of",
    "Days in Shop for ALL vehicles listed. The displayed",
    "and printed date are also adjusted accordingly.",
    "",
    "This is useful when printing the form for the day",
    "after a holiday or any other day the GRG is closed.",
    nullptr,
};

// Line breaks are fixed by the strings themselves, so a longer wording has to be divided by hand.
const char* const CLOSEOUT_PRINT_HELP[] = {
    "Print before closeout to make a paper copy of",
    "Form KV DSLG using the currently displayed data.",
    nullptr,
};

// The ^ belongs to the second string alone; a prefix applies to the line that carries it, not to
// those after it.
const char* const EXIT_HELP[] = {
    "Answer \"YES\" to end this program and return to the operating system",
    "^Answer \"NO\" to return to Main Menu",
    nullptr,
};

// Tells the user that leaving without saving also drops the new day counts, not just typed
// changes, because the data file stays as it was.
const char* const EXIT_UNSAVED_HELP[] = {
    "If you exit without saving, all changes made in this",
    "session will be discarded, and \"Days in Shop\" will",
    "NOT be updated. The DSLG data file will be left the",
    "same as it was before running this session.",
    nullptr,
};

// The note on where added vehicles go is repeated at the end of LINE_FORM_HELP; the two must be
// changed together.
const char* const EDIT_MENU_HELP[] = {
    "Add a new vehicle, or Edit or Delete the selected line.",
    "If any deleted vehicles are listed, they can be restored",
    "to the active list with Undo.",
    "",
    "NOTE: Vehicles are always ADDED to the in-shop list,",
    "but lines from either list may be EDITED.",
    nullptr,
};

// Names the data file the lookup needs and where it must be, so a change of file name or directory
// has to be made here too.
const char* const SEARCH_MENU_HELP[] = {
    "Choose Find to search the current DSLG for",
    "a word or number.",
    "",
    "Select GLMS to retrieve data by vehicle",
    "number as listed in GLMS. (File VEH.DAT",
    "must be in current directory and updated",
    "with GLMS system files regularly.)",
    "",
    "To search prior DSLGs, select Past.",
    nullptr,
};

// Descriptions start after 14 characters: "Location:" and "Tour End:" have nine and five blanks,
// "Port:" has five and nine. The second line under Margins opens with 14 blanks.
const char* const CONFIG_MENU_HELP[] = {
    "Port:         Select printer connection or print to file.",
    "",
    "Type:         Printer type. Epson LQ & HP Laserjet supported.",
    "",
    "Margins:      Margins used to print form, in hundredths of",
    "              an inch. (No effect on laser printers.)",
    "",
    "Feed:         Prompt to insert paper for single-sheet printing.",
    "",
    "City:         Will be printed in top left block of KV DSLG.",
    "",
    "Location:     Printed in GRG Location block of KV DSLG.",
    "",
    "Tour End:     Set times used to calculate daily tour totals.",
    "",
    "Save:         Write current configuration to disk.",
    nullptr,
};

// help_wait removes the Esc that closes the box from the queue, so that key is not left over to
// count as the key press the last line speaks of.
const char* const EXIT_PRINT_WAIT_HELP[] = {
    "When printing has finished, program will automatically exit.",
    "",
    "To avoid exiting, press any key after closing this HELP box.",
    nullptr,
};

// YES and NO concern the highlighted line, while ALL and NONE settle the question for more than
// one. The capitals are the names of the answers and should match the buttons.
const char* const CLOSEOUT_EMPLOYEE_HELP[] = {
    "Answer YES or NO to clear the Employee entry",
    "for the highlighted line. Select ALL to clear",
    "entries for all lines or NONE to leave remaining",
    "Employee fields as they are currently displayed.",
    nullptr,
};

// Titled like the main screen help, with a tab, ^ and the two tees. The blank after \xB4 again
// ends the hex escape. The steps listed are promises about what closeout changes: completed
// vehicles, history file, day counts and form date.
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

// A table by blanks: codes fill 7 characters and rows end at character 25. "Cannibalization" has
// 15 letters, so 7 + 15 + 1 + 2 = 25 leaves a single blank before its number, and a longer name
// would push the column out. Two account numbers, as for Accident, extend to the left. In the rule
// of \xC4 characters each backslash ends the escape before it.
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

// The movement and deletion keys are those of Field::handle_key for a field with FF_FORM, so a
// change there must be repeated here. Alt+V and F9 have no case in that switch; they belong to the
// field key hook, which sees events first. Left at the start of a field and Right at its end also
// change fields, which the text does not mention.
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

// The quotes around the answers are escaped; a bare quote would end the string early.
const char* const INFORMATION_OK_HELP[] = {
    "Answer \"YES\" to add the line to the DSLG.",
    "Answer \"NO\" if you want to cancel the line or change",
    "anything before adding it.",
    nullptr,
};

// YES here leads back to the form, whereas in INFORMATION_OK_HELP it adds the line, so the two
// texts must not be exchanged.
const char* const REENTER_HELP[] = {
    "To make changes before adding the line to the DSLG, answer YES.",
    "Answer NO to cancel this entry and return to the Main Menu.",
    nullptr,
};

// Names the button OK and the key Alt+U; both words have to follow the program if either is
// changed.
const char* const COMPLETE_LINE_HELP[] = {
    "Edit the completion time as desired, and select OK to",
    "move the highlighted line to the Completed Vehicles window.",
    "Select Cancel to leave it alone and return to Main Menu.",
    "",
    "^To UNDO an deletion, press Alt+U.",
    nullptr,
};

// Speaks of a single vehicle, so it suits a question asked for one line at a time.
const char* const UNDO_HELP[] = {
    "Select Yes to restore the vehicle to the",
    "active list, or No to return to Main Menu.",
    nullptr,
};

// The last paragraph limits Start From to word searches in the history file: it has no effect on
// date matches or on last results. A change to that rule belongs here as well.
const char* const HISTORY_SEARCH_HELP[] = {
    "To search for a word or number in the completed vehicle",
    "file, select Match Word. To find all vehicles completed",
    "on a given date, select Match Date.",
    "",
    "If the search returns a large number of matches, it",
    "can be narrowed by selecting Use Last Results and",
    "searching for another match.",
    "",
    "Use Start From to set a beginning date for starting the",
    "search. This will also reduce the search time. (This date",
    "has no effect when searching for dates or last results.)",
    nullptr,
};

// Explains that completion times lie off to the right and need the arrow keys, since a user would
// otherwise take them as not recorded.
const char* const RESULT_VIEWER_HELP[] = {
    "Use cursor keys or scroll bar to view search",
    "results if they fill more than one screen.",
    "",
    "Completion times, if recorded, appear to the",
    "right of the Reason column. Shift the display",
    "with the Left & Right arrow keys to view the",
    "completion times.",
    "",
    "Press Esc to return to the Search Menu.",
    nullptr,
};

// The shortest lines of these lists; the sentence runs over both strings, so they belong together.
const char* const FORM_SEARCH_HELP[] = {
    "Enter an item to search",
    "for in the current DSLG",
    nullptr,
};

// Cancelling stops the program's side of the job, and the text leaves the reset of the printer to
// the user.
const char* const CANCEL_PRINT_HELP[] = {
    "Select Yes to cancel the current print job.",
    "Remember to reset the printer before using",
    "it again. Most printers can be reset by",
    "turning them off and back on.",
    nullptr,
};

// In a field with FF_CHECKBOX, edit_field toggles on a key that carries a character. Enter, Esc,
// Tab and the arrows keep their own meaning there, so "any key" is to be read loosely.
const char* const PRINT_DIALOG_HELP[] = {
    "Form KV DSLG will be printed using the settings shown.",
    "To change settings, select Config from the Main Menu.",
    "",
    "The \"Print Daily Totals\" check box indicates whether",
    "totals will be printed on the form. Press any key or",
    "click on the box with the mouse to change.",
    nullptr,
};

// Completion time is marked as a key for the completed list only, matching the remark that the
// active window is the one sorted.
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

// Several strings share a source row, so read across before going down: the empty string at the
// end of the first row is the third line of the box.
const char* const TOTALS_HELP[] = {
    "These are the totals that appear at the", "top of form KV DSLG on page 1.",           "",
    "Subtotals by Tour are determined by the", "Tour End times set from the Config Menu.", nullptr,
};

// Credits the source of the data and explains no keys, so Esc is known to the user just from the
// hint on the box.
const char* const LOOKUP_HELP[] = {
    "This information taken from the GLMS System.",
    nullptr,
};

}  // namespace tui
