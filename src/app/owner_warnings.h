#pragma once
// A save that replaced a file of another clerk which this user may not give back to them
// (only root may give a file away): the file now belongs to this user, and the user is told
// which, once the save is over. On the screen after a command; on the console after the
// closing banner for what the save at Exit did.

#include <string_view>

#include "app/program.h"
#include "tui/message_box.h"

namespace app {

// The lines of the warning for one file.
tui::BoxLines owner_warning_lines(std::string_view name, std::string_view user);

// Shows a notice for each file that changed owner since the last call.
void show_owner_warnings(Program& program);
// Writes them on the console instead (the screen is gone).
void print_owner_warnings(Program& program);

}  // namespace app
