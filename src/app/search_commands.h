#pragma once
// The Search menu's commands: Find in Current DSLG, Search Past DSLG (also the /S mode's
// screen) and the GLMS vehicle lookup (also Alt+V in the entry form and the /V mode).

#include <string_view>

#include "app/program.h"
#include "tui/events.h"

namespace app {

void run_find_current(Program& program, const tui::Event& ev);    // 301
void run_search_past(Program& program, const tui::Event& ev);     // 302
void run_vehicle_lookup(Program& program, const tui::Event& ev);  // 303

// The history search screen with the standard printer for its prints: false when the
// history file (or a result file) could not be opened, else true.
bool history_search(Program& program);

// The lookup for a vehicle number ("" asks for one first).
void lookup_vehicle(Program& program, std::string_view vehicle_number);

// The vehicle number of the active pane's selected line; "" when the pane is empty.
std::string_view selected_vehicle_number(const Program& program);

}  // namespace app
