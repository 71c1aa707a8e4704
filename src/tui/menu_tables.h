#pragma once
// The main screen's menu bar, its shortcut keys, the command numbers and the pull-down
// menus behind the bar items.

#include <cstdint>

#include "tui/choice_list.h"
#include "tui/events.h"
#include "tui/menu_bar.h"

namespace tui {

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
inline constexpr std::uint16_t CMD_PRINTER_PORT = 501;
inline constexpr std::uint16_t CMD_PRINTER_TYPE = 502;
inline constexpr std::uint16_t CMD_PAPER_FEED = 503;
inline constexpr std::uint16_t CMD_FORM_MARGINS = 504;
inline constexpr std::uint16_t CMD_CITY_STATE_ZIP = 505;
inline constexpr std::uint16_t CMD_GRG_LOCATION = 506;
inline constexpr std::uint16_t CMD_TOUR_END_TIMES = 507;
inline constexpr std::uint16_t CMD_SAVE_CONFIG = 508;

inline constexpr int MENU_BAR_ROW = 3;

inline constexpr std::uint16_t KEY_F2 = 0x3C00;
inline constexpr std::uint16_t KEY_F3 = 0x3D00;
inline constexpr std::uint16_t KEY_F4 = 0x3E00;
inline constexpr std::uint16_t KEY_F5 = 0x3F00;

inline constexpr MenuItem MAIN_MENU_BAR[] = {
    {CMD_FILE_MENU, " `File \t\t"},     {CMD_EDIT_MENU, " `Edit \t\t"},
    {CMD_SEARCH_MENU, " `Search \t\t"}, {CMD_ORDER_MENU, " `Order \t\t"},
    {CMD_CONFIG_MENU, " `Config "},     {0, nullptr},
};

inline constexpr Shortcut MAIN_SHORTCUTS[] = {
    {KEY_KEYPAD_PLUS, CMD_ADD_VEHICLE},
    {KEY_F2, CMD_ADD_VEHICLE},
    {KEY_F3, CMD_EDIT_LINE},
    {KEY_KEYPAD_MINUS, CMD_DELETE_LINE},
    {KEY_DELETE, CMD_DELETE_LINE},
    {alt_letter_key('U'), CMD_UNDO_DELETION},
    {alt_letter_key('X'), CMD_EXIT},
    {KEY_F4, CMD_SORT_BY_DAYS},
    {KEY_F5, CMD_SHOW_TOTALS},
    {0, 0},
};

// The File menu passes F5 through to the main loop.
inline constexpr std::uint16_t FILE_MENU_PASS_KEYS[] = {KEY_F5, 0};

// The File menu's print item reads "Cancel Print" while a print job is active.
const ChoiceItem* file_menu_items(bool print_active);
// The Undo item is left out when no line can be restored.
const ChoiceItem* edit_menu_items(bool can_undo);
const ChoiceItem* search_menu_items();
// Sort keys (the letters of the sort orders); completion time only for the completed pane.
const ChoiceItem* order_menu_items(bool completed_pane);
const ChoiceItem* config_menu_items();

}  // namespace tui
