#pragma once
// The main loop and what the main screen does with an event: the menu bar first, then keys
// that move the selection, clicks on the panes and their scroll bars, the focus switch
// between the panes, and command events (run_command, commands.h).

#include "app/program.h"
#include "tui/events.h"

namespace app {

inline constexpr unsigned PANE_END_HZ = 200;  // a move beyond either end of a pane
inline constexpr unsigned UNKNOWN_KEY_HZ = 440;

// Takes one event after another until EventType::quit.
void main_loop(Program& program);
// The menu bar first; otherwise keys, clicks, commands and Shift presses.
void dispatch_event(Program& program, tui::Event& ev);
void handle_main_key(Program& program, const tui::Event& ev);
void handle_pane_click(Program& program, const tui::Event& ev);
// True when the next repeat step of a held scroll-bar arrow is due, false when an event
// arrived (it stays queued) and the repeat stops.
bool auto_repeat_step(Program& program);
// Moves the focus to the other pane when that pane has lines.
void switch_pane(Program& program);

}  // namespace app
