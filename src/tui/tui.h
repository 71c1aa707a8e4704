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

// What a running print job needs of a wait for input.
struct PrintWait {
    int fd = -1;             // the port, to wake on when it can take a byte; -1 when none
    bool next_tick = false;  // no port to sleep on now (a busy parallel printer): wake a tick on
    // No port to sleep on, but it takes a byte now (a spooler, a Windows device with room
    // in its buffer): look at input and feed again without sleeping.
    bool ready_now = false;
};

// Work the core hands to later parts, so that it does not depend on them.
struct TuiHooks {
    // A print job runs in the background: the top band and titles start further right,
    // and the idle work feeds the printer instead of drawing the clock.
    bool print_active = false;
    // One step of the print job (feed one byte).
    std::function<void()> print_feed;
    // How the waits sleep while the job runs; empty: look again at every tick.
    std::function<PrintWait()> print_wait;
    // Opens the help box for the current help_context (F1, a click on the HELP hint).
    std::function<void(Tui&)> open_help = open_context_help;
    // Looked at first in every poll: acts on a request to end the session (a hang-up or
    // SIGTERM, platform/end_request.h); when it ends the program it does not return.
    std::function<void(Tui&)> check_end_request;
};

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

}  // namespace tui
