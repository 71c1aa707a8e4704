#pragma once
// The Config menu and its dialogs. Each changes the configuration record in memory at
// once; only Save configuration writes it to KVDSLG.CFG. Every dialog shows the settings
// panel while it runs and removes it when it ends.

#include <cstdint>

#include "config/config_record.h"
#include "platform/files.h"
#include "tui/choice_list.h"
#include "tui/tui.h"

namespace config {

// What the dialogs work on: references to the records the program object owns.
struct ConfigScreens {
    tui::Tui& ui;
    ConfigRecord& config;
    platform::Files& files;
};

inline constexpr char CONFIG_MENU_TITLE[] = " Configure: Select `Save to keep ";

// The commands of the Config pull-down's items, posted when one is chosen.
inline constexpr std::uint16_t CMD_PRINTER_PORT = 501;
inline constexpr std::uint16_t CMD_PRINTER_TYPE = 502;
inline constexpr std::uint16_t CMD_PAPER_FEED = 503;
inline constexpr std::uint16_t CMD_FORM_MARGINS = 504;
inline constexpr std::uint16_t CMD_CITY_STATE_ZIP = 505;
inline constexpr std::uint16_t CMD_GRG_LOCATION = 506;
inline constexpr std::uint16_t CMD_TOUR_END_TIMES = 507;
inline constexpr std::uint16_t CMD_SAVE_CONFIG = 508;

// The port list (ids 1 to 8) and the printer type list (ids 1 and 2).
inline constexpr tui::ChoiceItem PORT_ITEMS[] = {
    {1, "lpt1"}, {2, "lpt2"}, {3, "lpt3"}, {4, "com1"},
    {5, "com2"}, {6, "com3"}, {7, "com4"}, {8, "File..."},
};
inline constexpr tui::ChoiceItem PRINTER_TYPE_ITEMS[] = {
    {1, "HP LaserJet"},
    {2, "Epson LQ"},
};

// Command 500: title, help, the settings panel and the Config pull-down at (top, left);
// the panel is removed afterwards. Returns the pull-down's result (the chosen command,
// which the pull-down has also posted, or 0).
int config_menu(ConfigScreens& s, int top, int left);

// The item of PORT_ITEMS the port list opens on: the first whose label starts with the
// first four characters of printer_port; 0 when none does.
int port_initial_index(const ConfigRecord& config);

void choose_port(ConfigScreens& s);                 // command 501
void choose_printer_type(ConfigScreens& s);         // command 502
void ask_paper_prompt(ConfigScreens& s);            // command 503
void edit_margins(ConfigScreens& s);                // command 504
void edit_city(ConfigScreens& s);                   // command 505
void edit_location(ConfigScreens& s);               // command 506
void edit_tour_end_times(ConfigScreens& s);         // command 507
void save_configuration_command(ConfigScreens& s);  // command 508: saves, shows nothing

}  // namespace config
