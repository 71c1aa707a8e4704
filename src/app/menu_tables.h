#pragma once
// The main screen's menu bar, its shortcut keys, the command numbers and the File, Edit and
// Search pull-downs behind the bar items (the Order and Config menus are their parts' own).

#include <cstdint>
#include <span>

#include "tui/choice_list.h"
#include "tui/events.h"
#include "tui/menu_bar.h"

namespace app {

// Command numbers.
inline constexpr std::uint16_t CMD_FILE_MENU = 100;
inline constexpr std::uint16_t CMD_REOPEN = 101;
inline constexpr std::uint16_t CMD_SAVE = 102;
inline constexpr std::uint16_t CMD_ADJUST_DAYS = 103;
inline constexpr std::uint16_t CMD_PRINT = 104;
inline constexpr std::uint16_t CMD_SHOW_TOTALS = 105;
inline constexpr std::uint16_t CMD_DAILY_CLOSE = 106;
inline constexpr std::uint16_t CMD_EXIT = 107;
inline constexpr std::uint16_t CMD_EDIT_MENU = 200;
inline constexpr std::uint16_t CMD_UNDO_DELETION = 201;
inline constexpr std::uint16_t CMD_ADD_VEHICLE = 202;
inline constexpr std::uint16_t CMD_EDIT_LINE = 203;
inline constexpr std::uint16_t CMD_DELETE_LINE = 204;
inline constexpr std::uint16_t CMD_SEARCH_MENU = 300;
inline constexpr std::uint16_t CMD_FIND_CURRENT = 301;
inline constexpr std::uint16_t CMD_SEARCH_PAST = 302;
inline constexpr std::uint16_t CMD_SEARCH_GLMS = 303;
inline constexpr std::uint16_t CMD_ORDER_MENU = 400;
inline constexpr std::uint16_t CMD_SORT_BY_DAYS = 401;
inline constexpr std::uint16_t CMD_CONFIG_MENU = 500;

inline constexpr int MENU_BAR_ROW = 3;

inline constexpr tui::MenuItem MAIN_MENU_BAR[] = {
    {CMD_FILE_MENU, " `File \t\t"},     {CMD_EDIT_MENU, " `Edit \t\t"},
    {CMD_SEARCH_MENU, " `Search \t\t"}, {CMD_ORDER_MENU, " `Order \t\t"},
    {CMD_CONFIG_MENU, " `Config "},
};

inline constexpr tui::Shortcut MAIN_SHORTCUTS[] = {
    {tui::KEY_KEYPAD_PLUS, CMD_ADD_VEHICLE},
    {tui::KEY_F2, CMD_ADD_VEHICLE},
    {tui::KEY_F3, CMD_EDIT_LINE},
    {tui::KEY_KEYPAD_MINUS, CMD_DELETE_LINE},
    {tui::KEY_DELETE, CMD_DELETE_LINE},
    {tui::alt_letter_key('U'), CMD_UNDO_DELETION},
    {tui::alt_letter_key('X'), CMD_EXIT},
    {tui::KEY_F4, CMD_SORT_BY_DAYS},
    {tui::KEY_F5, CMD_SHOW_TOTALS},
};

// The File menu passes F5 through to the main loop.
inline constexpr std::uint16_t FILE_MENU_PASS_KEYS[] = {tui::KEY_F5};

// The File menu's print item reads "Cancel Print" while a print job is active.
std::span<const tui::ChoiceItem> file_menu_items(bool print_active);
// The Undo item is left out when no line can be restored.
std::span<const tui::ChoiceItem> edit_menu_items(bool can_undo);
std::span<const tui::ChoiceItem> search_menu_items();

}  // namespace app
