#pragma once
// The help box: a centred text box with " <Esc> closes HELP " over the right end of the top
// band, closed by Esc or a fresh click. F1 and a click on the HELP hint open it for the
// current help_context; operations also use it for notices the user must dismiss.

#include "tui/events.h"
#include "tui/message_box.h"

namespace tui {

struct Tui;

struct HelpState {
    bool help_open = false;  // a help box is on screen: another one does not open
};

inline constexpr const char* HELP_CLOSE_HINT = " <Esc> closes HELP ";

// Shows the lines until Esc or a click; does nothing while a help box is open.
void help_box(Tui& ui, HelpText lines);
void help_box(Tui& ui, const BoxLines& lines, const Tones& tones = {});
// The body of a help box: the close hint on row 1, then the wait for Esc or a click.
// Returns 0 (a box body's result is the box's; this one has nothing to report).
int help_wait(Tui& ui);
// The help for the operation in progress (ui.events.help_context): what F1 opens.
void open_context_help(Tui& ui);

}  // namespace tui
