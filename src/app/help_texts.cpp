// The help texts, word for word as the program shows them.

#include "app/help_texts.h"

namespace app {

// Every table here ends in nullptr because the header declares the arrays without a size, so that
// entry is the one mark of the end; an empty string is a blank line, not a stop. The header must
// stay included: its extern declarations give these const arrays external linkage, and without
// them each would be private to this file.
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

// The first line has '^' but no TAB, so it is a centred line inside the box and not a title on the
// frame.
const char* const NO_VEHICLES_HELP[] = {
    "^HELP: No Vehicles listed...",
    nullptr,
};

// The Print entry names both printing and cancelling, so one text fits both forms of the File
// menu. Continuation lines start with nine spaces to stand under the text after the label.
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

// Lines are broken by hand, one string to a box line. A comma lost between two strings still
// compiles, but joins them into one long line.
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

// The '^' counts for its own line alone: the second line is centred, the first is not.
const char* const EXIT_HELP[] = {
    "Answer \"YES\" to end this program and return to the operating system",
    "^Answer \"NO\" to return to Main Menu",
    nullptr,
};

// Describes what answering No costs, for the Exit question that comes up with unsaved changes;
// EXIT_HELP serves the plain confirmation.
const char* const EXIT_UNSAVED_HELP[] = {
    "If you exit without saving, all changes made in this",
    "session will be discarded, and \"Days in Shop\" will",
    "NOT be updated. The DSLG data file will be left the",
    "same as it was before running this session.",
    nullptr,
};

// Undo is worded as a condition because edit_menu_items drops that item when nothing can be
// restored, and the same text is shown either way.
const char* const EDIT_MENU_HELP[] = {
    "Add a new vehicle, or Edit or Delete the selected line.",
    "If any deleted vehicles are listed, they can be restored",
    "to the active list with Undo.",
    "",
    "NOTE: Vehicles are always ADDED to the in-shop list,",
    "but lines from either list may be EDITED.",
    nullptr,
};

// The entries follow the order of SEARCH_MENU: Find, GLMS, Past. Nothing ties the two tables
// together, so a changed menu item needs its text changed here by hand.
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

}  // namespace app
