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

// The port list (ids 1 to 8) and the printer type list (ids 1 and 2).
extern const tui::ChoiceItem PORT_ITEMS[];
extern const tui::ChoiceItem PRINTER_TYPE_ITEMS[];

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
