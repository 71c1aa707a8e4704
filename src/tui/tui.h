#pragma once
// The toolkit's state: one record per program, built fresh by each test. Every toolkit
// operation is a free function in namespace tui that takes this record first.

#include <functional>

#include "platform/clock.h"
#include "platform/terminal.h"
#include "tui/events.h"
#include "tui/field_editor.h"
#include "tui/help_box.h"
#include "tui/idle_tasks.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "tui/progress.h"
#include "tui/screen.h"

namespace tui {

// Work the core hands to later parts, so that it does not depend on them.
struct TuiHooks {
    // Whether a background job (a print job) runs now, asked of the job's owner each time:
    // its progress takes the left of the top band, so the band and the titles start
    // further right and the clock is not drawn. Empty: no job ever runs.
    std::function<bool()> background_job;
    // Opens the help box for the current help_context (F1, a click on the HELP hint).
    std::function<void(Tui&)> open_help = open_context_help;
    // Looked at first in every poll: acts on a request to end the session (a hang-up or
    // SIGTERM, platform/end_request.h); when it ends the program it does not return.
    std::function<void(Tui&)> check_end_request;
};

struct Tui;
bool background_job_running(const Tui& ui);

struct Tui {
    Tui(platform::Terminal& terminal_, platform::Clock& clock_)
        : terminal(terminal_), clock(clock_) {}
    Tui(const Tui&) = delete;
    Tui& operator=(const Tui&) = delete;

    platform::Terminal& terminal;
    platform::Clock& clock;

    ScreenState screen;
    EventState events;
    ProgressState progress;
    TuiHooks hooks;
    // The caller's idle work (tui/idle_tasks.h), in the order it runs.
    IdleTasks idle_tasks;

    // --- state of the other toolkit parts ----------------------------------------------
    ButtonBar button_bar;
    MenuBar menu_bar;
    FieldEditorState field_editor;
    HelpState help;
};

inline bool background_job_running(const Tui& ui) {
    return ui.hooks.background_job && ui.hooks.background_job();
}

}  // namespace tui
