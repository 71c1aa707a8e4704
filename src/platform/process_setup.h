#pragma once
// What the interactive program sets up for its whole process before anything else: the
// console's interrupt (Ctrl+C, Ctrl+Break) ends nothing (in the full screen Ctrl+C is a key),
// and a request to end (a hang-up or SIGTERM; a console's close, log-off or shut-down on
// Windows) is taken at the next poll, which keeps unsaved lists first (end_request.h).

namespace platform {

void set_up_interactive_process();

}  // namespace platform
