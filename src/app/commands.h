#pragma once
// The command handler behind every menu item, shortcut key and mouse gesture: a table of
// command numbers, each with the lines it needs and the operation that carries it out.

#include <cstdint>

#include "app/program.h"
#include "tui/events.h"

namespace app {

// Carries out the command of ev.ev_code, then redraws the main screen and puts the main
// screen help back. A pull-down whose item was chosen returns at once: the chosen command
// is already queued and redraws when it has run.
void run_command(Program& program, const tui::Event& ev);

}  // namespace app
