#pragma once
// The start-up steps that belong to the full screen, the main loop and the two stand-alone
// tools. Start-up (startup.h) calls each at its place in the order; the screen work fills
// them in.

#include "app/program.h"

namespace app {

// The main screen help as help_context, the in-shop list window as active_list.
void set_start_help_and_focus(Program& program);

// Both list windows: scroll bar on, their line formatters, the line lists as items, count 0.
void set_up_list_windows(Program& program);

// init_screen, the list resets of both panes, the focus rule and the first drawing of the
// main screen: what comes before the main loop. False (after the message) when the display
// cannot be used.
bool open_main_screen(Program& program);

// init_screen, the list resets, the focus, the first drawing, the main loop until the quit
// event, and the display given back. Returns 0 after the main loop, or the exit status of
// init_screen when the display cannot be used (3).
int run_interactive(Program& program);

enum class StandaloneResult {
    finished,              // the banner follows, status 0
    screen_unavailable,    // init_screen refused the display, status 3
    history_file_missing,  // the history search could not open its file
};

// /S: init_screen, the history search screen, the display given back.
StandaloneResult run_history_search_alone(Program& program);

// /V: init_screen, an invisible top band, the lookup dialog with an empty vehicle number,
// the display given back.
StandaloneResult run_vehicle_lookup_alone(Program& program);

}  // namespace app
