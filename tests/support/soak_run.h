#pragma once
// The soak: random keys, clicks, shift changes and ticks through the whole DSLG on a headless
// display and a scratch copy of the demo data. At every wait of the main loop the main
// screen's invariants are checked: list counts within 0 to MAX_LINES and equal to the panes'
// counts, the panes' cursors on a line, no saved region left open, and the screen's cells
// the same as a full redraw of the main screen and both panes. When the program ends (Exit
// answered), a fresh one starts on the same directory and the events go on. Everything
// follows from the seed, so a failure replays with the same seed and event count.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct SoakOptions {
    std::uint64_t seed = 1;
    long events = 20000;  // random events delivered before the run ends at the main loop
    // The source tree: the demo data (data/demo) and the form templates (data/templates).
    std::filesystem::path source_dir;
    // From this event on, each event and the screen before it are printed (to replay a
    // failure); 0 prints nothing.
    long show_from = 0;
};

struct SoakReport {
    long events = 0;            // random events delivered
    long main_loop_checks = 0;  // invariant checks made at the main loop
    int program_runs = 0;       // starts of the program (one more after every exit)
    int refills = 0;            // starts on fresh lines (demo lines or a nearly full shop)
    int most_in_shop = 0;       // the largest counts the lists reached
    int most_completed = 0;
    std::string failure;  // empty when every check held
    // The last events before the end, oldest first.
    std::vector<std::string> trail;
    // The screen's rows when a check failed.
    std::vector<std::string> screen;
};

SoakReport run_soak(const SoakOptions& options);

// One line of figures, and on failure the failure, the seed and the trail of events.
std::string describe(const SoakOptions& options, const SoakReport& report);

}  // namespace testing_support
