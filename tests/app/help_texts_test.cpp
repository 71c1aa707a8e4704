// The help texts each part of the program hands to the help box, named by their first line.

#include <gtest/gtest.h>

#include "app/help_texts.h"
#include "config/help_texts.h"
#include "print/help_texts.h"
#include "search/help_texts.h"
#include "shoplog/help_texts.h"
#include "tui/events.h"
#include "vehicle/help_texts.h"

namespace {

// Pins the help texts that the program's parts export, by comparing the opening line and the
// number of lines of each one with a table. A text is an array of strings that ends with a null
// pointer, which line_count walks to find the length. An empty string inside a text therefore
// counts as a line and does not stop the walk. Whoever adds or removes a line in a help text has
// to change its count in the table too.
int line_count(tui::HelpText text) {
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

TEST(HelpTexts, FirstLinesAndSizes) {
    // One row of the table: the text, the opening line it must have, and its length with that
    // opening line included.
    struct Case {
        tui::HelpText text;
        const char* first;
        int lines;
    };
    // The tabs, carets and bytes such as \xB4 belong to the stored text and are compared as they
    // are. A hex escape takes in every hex digit that follows it, so the space after \xB4 also
    // marks where the escape ends. A one-line text such as LOOKUP_HELP has a count of 1, since the
    // closing null is not counted.
    const Case cases[] = {
        {.text = app::MAIN_SCREEN_HELP,
         .first = "\t^\xB4 Main Screen and Menu Help \xC3",
         .lines = 21},
        {.text = app::FILE_MENU_HELP,
         .first = "Reopen:  Reload the data file. Changes made since last save or",
         .lines = 15},
        {.text = app::ADJUST_DAYS_HELP,
         .first = "\"Days in Shop\" are automatically updated when the",
         .lines = 8},
        {.text = print::CLOSEOUT_PRINT_HELP,
         .first = "Print before closeout to make a paper copy of",
         .lines = 2},
        {.text = app::EXIT_HELP,
         .first = "Answer \"YES\" to end this program and return to the operating system",
         .lines = 2},
        {.text = app::EXIT_UNSAVED_HELP,
         .first = "If you exit without saving, all changes made in this",
         .lines = 4},
        {.text = app::EDIT_MENU_HELP,
         .first = "Add a new vehicle, or Edit or Delete the selected line.",
         .lines = 6},
        {.text = app::SEARCH_MENU_HELP,
         .first = "Choose Find to search the current DSLG for",
         .lines = 9},
        {.text = config::CONFIG_MENU_HELP,
         .first = "Port:         Select printer connection or print to file.",
         .lines = 16},
        {.text = print::EXIT_PRINT_WAIT_HELP,
         .first = "When printing has finished, program will automatically exit.",
         .lines = 3},
        {.text = shoplog::CLOSEOUT_EMPLOYEE_HELP,
         .first = "Answer YES or NO to clear the Employee entry",
         .lines = 4},
        {.text = shoplog::CLOSEOUT_CONFIRM_HELP,
         .first = "\t^\xB4 HELP: Daily Closeout \xC3",
         .lines = 8},
        {.text = shoplog::SERVICE_CODES_HELP, .first = "Service and Account Codes:", .lines = 15},
        {.text = shoplog::LINE_FORM_HELP,
         .first = "Change fields with Tab, Shift+Tab, Up, Down; Move cursor with Left,",
         .lines = 16},
        {.text = shoplog::INFORMATION_OK_HELP,
         .first = "Answer \"YES\" to add the line to the DSLG.",
         .lines = 3},
        {.text = shoplog::REENTER_HELP,
         .first = "To make changes before adding the line to the DSLG, answer YES.",
         .lines = 2},
        {.text = shoplog::COMPLETE_LINE_HELP,
         .first = "Edit the completion time as desired, and select OK to",
         .lines = 5},
        {.text = shoplog::UNDO_HELP,
         .first = "Select Yes to restore the vehicle to the",
         .lines = 2},
        {.text = search::HISTORY_SEARCH_HELP,
         .first = "To search for a word or number in the completed vehicle",
         .lines = 11},
        {.text = search::RESULT_VIEWER_HELP,
         .first = "Use cursor keys or scroll bar to view search",
         .lines = 9},
        {.text = search::FORM_SEARCH_HELP, .first = "Enter an item to search", .lines = 2},
        {.text = print::CANCEL_PRINT_HELP,
         .first = "Select Yes to cancel the current print job.",
         .lines = 4},
        {.text = print::PRINT_DIALOG_HELP,
         .first = "Form KV DSLG will be printed using the settings shown.",
         .lines = 6},
        {.text = shoplog::SORT_MENU_HELP,
         .first = "The active window will be sorted by the selected method.",
         .lines = 7},
        {.text = print::TOTALS_HELP,
         .first = "These are the totals that appear at the",
         .lines = 5},
        {.text = vehicle::LOOKUP_HELP,
         .first = "This information taken from the GLMS System.",
         .lines = 1},
        {.text = app::NO_VEHICLES_HELP, .first = "^HELP: No Vehicles listed...", .lines = 1},
    };
    for (const Case& c : cases) {
        // The loop runs the same two checks for every row, so the expected opening line is what
        // tells which text has failed.
        SCOPED_TRACE(c.first);
        // Compares the characters, not the addresses. A text with no lines has a null first entry,
        // which fails this check without being read as a string.
        EXPECT_STREQ(c.text[0], c.first);
        // Catches a line lost or added further down, which the check of the opening line would
        // miss. The wording of the later lines is not compared.
        EXPECT_EQ(line_count(c.text), c.lines);
    }
}

}  // namespace
