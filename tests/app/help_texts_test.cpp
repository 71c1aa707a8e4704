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

int line_count(tui::HelpText text) {
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

TEST(HelpTexts, FirstLinesAndSizes) {
    struct Case {
        tui::HelpText text;
        const char* first;
        int lines;
    };
    const Case cases[] = {
        {app::MAIN_SCREEN_HELP, "\t^\xB4 Main Screen and Menu Help \xC3", 21},
        {app::FILE_MENU_HELP, "Reopen:  Reload the data file. Changes made since last save or", 15},
        {app::ADJUST_DAYS_HELP, "\"Days in Shop\" are automatically updated when the", 8},
        {print::CLOSEOUT_PRINT_HELP, "Print before closeout to make a paper copy of", 2},
        {app::EXIT_HELP, "Answer \"YES\" to end this program and return to the operating system",
         2},
        {app::EXIT_UNSAVED_HELP, "If you exit without saving, all changes made in this", 4},
        {app::EDIT_MENU_HELP, "Add a new vehicle, or Edit or Delete the selected line.", 6},
        {app::SEARCH_MENU_HELP, "Choose Find to search the current DSLG for", 9},
        {config::CONFIG_MENU_HELP, "Port:         Select printer connection or print to file.", 16},
        {print::EXIT_PRINT_WAIT_HELP,
         "When printing has finished, program will automatically exit.", 3},
        {shoplog::CLOSEOUT_EMPLOYEE_HELP, "Answer YES or NO to clear the Employee entry", 4},
        {shoplog::CLOSEOUT_CONFIRM_HELP, "\t^\xB4 HELP: Daily Closeout \xC3", 8},
        {shoplog::SERVICE_CODES_HELP, "Service and Account Codes:", 15},
        {shoplog::LINE_FORM_HELP,
         "Change fields with Tab, Shift+Tab, Up, Down; Move cursor with Left,", 16},
        {shoplog::INFORMATION_OK_HELP, "Answer \"YES\" to add the line to the DSLG.", 3},
        {shoplog::REENTER_HELP, "To make changes before adding the line to the DSLG, answer YES.",
         2},
        {shoplog::COMPLETE_LINE_HELP, "Edit the completion time as desired, and select OK to", 5},
        {shoplog::UNDO_HELP, "Select Yes to restore the vehicle to the", 2},
        {search::HISTORY_SEARCH_HELP, "To search for a word or number in the completed vehicle",
         11},
        {search::RESULT_VIEWER_HELP, "Use cursor keys or scroll bar to view search", 9},
        {search::FORM_SEARCH_HELP, "Enter an item to search", 2},
        {print::CANCEL_PRINT_HELP, "Select Yes to cancel the current print job.", 4},
        {print::PRINT_DIALOG_HELP, "Form KV DSLG will be printed using the settings shown.", 6},
        {shoplog::SORT_MENU_HELP, "The active window will be sorted by the selected method.", 7},
        {print::TOTALS_HELP, "These are the totals that appear at the", 5},
        {vehicle::LOOKUP_HELP, "This information taken from the GLMS System.", 1},
        {app::NO_VEHICLES_HELP, "^HELP: No Vehicles listed...", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_STREQ(c.text[0], c.first);
        EXPECT_EQ(line_count(c.text), c.lines);
    }
}

}  // namespace
