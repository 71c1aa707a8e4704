// The File, Edit and Search pull-downs of the main screen's menu bar.

#include "app/menu_tables.h"

namespace app {
namespace {

// The backquote marks the letter after it as the item's key, so these letters must differ within a
// menu: here O, S, D, P, T, C and X. Separators carry 0, which is no command number.
constexpr tui::ChoiceItem FILE_MENU[] = {
    {CMD_REOPEN, "Re`Open"},           {CMD_SAVE, "`Save"},
    {0, tui::SEPARATOR_LABEL},         {CMD_ADJUST_DAYS, "Adjust `Days..."},
    {CMD_PRINT, "`Print DSLG"},        {CMD_SHOW_TOTALS, "Show `Totals     F5"},
    {0, tui::SEPARATOR_LABEL},         {CMD_DAILY_CLOSE, "Daily `Close & Save"},
    {CMD_EXIT, "E`xit         Alt+X"},
};

// Differs from FILE_MENU only in the print label; CMD_PRINT is the same, so other changes belong
// in both tables.
constexpr tui::ChoiceItem FILE_MENU_PRINTING[] = {
    {CMD_REOPEN, "Re`Open"},           {CMD_SAVE, "`Save"},
    {0, tui::SEPARATOR_LABEL},         {CMD_ADJUST_DAYS, "Adjust `Days..."},
    {CMD_PRINT, "Cancel `Print"},      {CMD_SHOW_TOTALS, "Show `Totals     F5"},
    {0, tui::SEPARATOR_LABEL},         {CMD_DAILY_CLOSE, "Daily `Close & Save"},
    {CMD_EXIT, "E`xit         Alt+X"},
};

constexpr tui::ChoiceItem EDIT_MENU[] = {
    {CMD_ADD_VEHICLE, "`Add vehicle  F2,  KeyPad +"}, {CMD_EDIT_LINE, "`Edit line    F3 "},
    {CMD_DELETE_LINE, "`Delete line  DEL, KeyPad -"}, {0, tui::SEPARATOR_LABEL},
    {CMD_UNDO_DELETION, "`Undo deletion  Alt+U"},
};

// Drops the separator along with Undo, so no rule is left at the bottom.
constexpr tui::ChoiceItem EDIT_MENU_NO_UNDO[] = {
    {CMD_ADD_VEHICLE, "`Add vehicle  F2,  KeyPad +"},
    {CMD_EDIT_LINE, "`Edit line    F3 "},
    {CMD_DELETE_LINE, "`Delete line  DEL, KeyPad -"},
};

// The number travels with its label, so the order here need not follow the numbers.
constexpr tui::ChoiceItem SEARCH_MENU[] = {
    {CMD_FIND_CURRENT, "`Find in Current DSLG"},
    {CMD_SEARCH_GLMS, "Search `GLMS Data"},
    {CMD_SEARCH_PAST, "Search `Past DSLG"},
};

}  // namespace

// The spans view static tables and stay valid, but the choice reflects print_active only at the
// time of the call.
std::span<const tui::ChoiceItem> file_menu_items(bool print_active) {
    if (print_active) return FILE_MENU_PRINTING;
    return FILE_MENU;
}

std::span<const tui::ChoiceItem> edit_menu_items(bool can_undo) {
    if (can_undo) return EDIT_MENU;
    return EDIT_MENU_NO_UNDO;
}

std::span<const tui::ChoiceItem> search_menu_items() {
    return SEARCH_MENU;
}

}  // namespace app
