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

enum class ScreenStart {
    opened,            // the main screen is drawn, the main loop comes next
    display_unusable,  // init_screen refused the display (its message is shown)
    left,              // the clerk chose to exit at the data directory's question
};

// init_screen, the data directory's questions, the recovery offer, the list resets of both
// panes, the focus rule and the first drawing of the main screen: what comes before the
// main loop.
ScreenStart open_main_screen(Program& program);

// open_main_screen, the main loop until the quit event, and the display given back. Returns
// the main loop's exit status (0 also when the clerk left at the data directory's
// question), or the exit status of init_screen when the display cannot be used (3).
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
