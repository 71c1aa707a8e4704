// The pull-down menus of the menu bar.

#include "tui/menu_tables.h"

namespace tui {
namespace {

// A null label ends the table. file_menu_items hands out only a pointer, so this last row is the
// sole sign of where the list stops. "F5" and "Alt+X" in the labels are plain text; the keys
// themselves work through MAIN_SHORTCUTS, so both places must change together.
constexpr ChoiceItem FILE_MENU[] = {
    {CMD_REOPEN, "Re`Open"},
    {CMD_SAVE, "`Save"},
    {0, SEPARATOR_LABEL},
    {CMD_ADJUST_DAYS, "Adjust `Days..."},
    {CMD_PRINT, "`Print DSLG"},
    {CMD_SHOW_TOTALS, "Show `Totals     F5"},
    {0, SEPARATOR_LABEL},
    {CMD_DAILY_CLOSE, "Daily `Close & Save"},
    {CMD_EXIT, "E`xit         Alt+X"},
    {0, nullptr},
};

// Differs from FILE_MENU only in the print label. CMD_PRINT is the same in both, so the number
// alone does not tell a start from a cancel. Any other change to one table belongs in both.
constexpr ChoiceItem FILE_MENU_PRINTING[] = {
    {CMD_REOPEN, "Re`Open"},
    {CMD_SAVE, "`Save"},
    {0, SEPARATOR_LABEL},
    {CMD_ADJUST_DAYS, "Adjust `Days..."},
    {CMD_PRINT, "Cancel `Print"},
    {CMD_SHOW_TOTALS, "Show `Totals     F5"},
    {0, SEPARATOR_LABEL},
    {CMD_DAILY_CLOSE, "Daily `Close & Save"},
    {CMD_EXIT, "E`xit         Alt+X"},
    {0, nullptr},
};

constexpr ChoiceItem EDIT_MENU[] = {
    {CMD_ADD_VEHICLE, "`Add vehicle  F2,  KeyPad +"}, {CMD_EDIT_LINE, "`Edit line    F3 "},
    {CMD_DELETE_LINE, "`Delete line  DEL, KeyPad -"}, {0, SEPARATOR_LABEL},
    {CMD_UNDO_DELETION, "`Undo deletion  Alt+U"},     {0, nullptr},
};

// The separator goes along with the Undo row. MAIN_SHORTCUTS still maps Alt+U, so
// CMD_UNDO_DELETION can arrive although this menu does not offer it.
constexpr ChoiceItem EDIT_MENU_NO_UNDO[] = {
    {CMD_ADD_VEHICLE, "`Add vehicle  F2,  KeyPad +"},
    {CMD_EDIT_LINE, "`Edit line    F3 "},
    {CMD_DELETE_LINE, "`Delete line  DEL, KeyPad -"},
    {0, nullptr},
};

constexpr ChoiceItem SEARCH_MENU[] = {
    {CMD_FIND_CURRENT, "`Find in Current DSLG"},
    {CMD_SEARCH_GLMS, "Search `GLMS Data"},
    {CMD_SEARCH_PAST, "Search `Past DSLG"},
    {0, nullptr},
};

// These codes are sort letters, not CMD_ numbers, and each equals the hot-key letter of its label.
// F4 in the first label arrives as CMD_SORT_BY_DAYS instead of 'D'.
constexpr ChoiceItem ORDER_MENU_COMPLETED[] = {
    {'D', "Sort by `Days in shop   F4"},
    {'S', "By `Station name"},
    {'V', "By `Vehicle number"},
    {'W', "By `Work order number"},
    {'R', "By `Reason"},
    {'T', "By Service `Type"},
    {'C', "By `Completion time"},
    {0, nullptr},
};

constexpr ChoiceItem ORDER_MENU_IN_SHOP[] = {
    {'D', "Sort by `Days in shop   F4"},
    {'S', "By `Station name"},
    {'V', "By `Vehicle number"},
    {'W', "By `Work order number"},
    {'R', "By `Reason"},
    {'T', "By Service `Type"},
    {0, nullptr},
};

constexpr ChoiceItem CONFIG_MENU[] = {
    {CMD_PRINTER_PORT, "Printer `Port"},
    {CMD_PRINTER_TYPE, "Printer `Type"},
    {CMD_FORM_MARGINS, "Form `Margins"},
    {CMD_PAPER_FEED, "Paper `Feed"},
    {0, SEPARATOR_LABEL},
    {CMD_CITY_STATE_ZIP, "`City, State, Zip"},
    {CMD_GRG_LOCATION, "GRG `Location"},
    {CMD_TOUR_END_TIMES, "Tour `End times"},
    {0, SEPARATOR_LABEL},
    {CMD_SAVE_CONFIG, "`Save configuration"},
    {0, nullptr},
};

}  // namespace

// The returned tables are static constants: the pointer stays valid and the caller frees nothing.
const ChoiceItem* file_menu_items(bool print_active) {
    return print_active ? FILE_MENU_PRINTING : FILE_MENU;
}

const ChoiceItem* edit_menu_items(bool can_undo) {
    return can_undo ? EDIT_MENU : EDIT_MENU_NO_UNDO;
}

const ChoiceItem* search_menu_items() {
    return SEARCH_MENU;
}

const ChoiceItem* order_menu_items(bool completed_pane) {
    return completed_pane ? ORDER_MENU_COMPLETED : ORDER_MENU_IN_SHOP;
}

const ChoiceItem* config_menu_items() {
    return CONFIG_MENU;
}

}  // namespace tui
