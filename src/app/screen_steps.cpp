#include "app/screen_steps.h"

// Not connected yet: the toolkit record, the list windows, init_screen, the main loop and
// the stand-alone tools come with the screen work. Until then these steps leave the state
// as it is and show nothing, so start-up runs to its end with the data loaded.

namespace app {

void set_start_help_and_focus(Program&) {}

void set_up_list_windows(Program&) {}

int run_interactive(Program&) {
    return 0;
}

StandaloneResult run_history_search_alone(Program&) {
    return StandaloneResult::finished;
}

StandaloneResult run_vehicle_lookup_alone(Program&) {
    return StandaloneResult::finished;
}

}  // namespace app
