#pragma once
// The File menu's own commands: Reopen, Save and Exit with its save question.

#include <functional>

#include "app/program.h"

namespace app {

inline constexpr char EXIT_TITLE[] = " EXIT ";

// Reopen (101): drops both lists, loads the data files again, resets both panes.
void reopen_files(Program& program);
// Save (102): both data files, with the write-error box for a file that failed.
void save_data_files(Program& program);
// Exit (107): with unsaved changes asks whether to save first (Yes, No, Cancel); waits
// for a running print job; then posts EventType::quit. A save that fails keeps the program running,
// so the clerk sees the error and nothing typed is lost without a second question.
void exit_command(Program& program);

// Ends the main loop with that exit status before anything else queued: the quit event goes
// in front of the queue. Unsaved lists are kept in the recovery files first.
void end_program_now(Program& program, int exit_status);

}  // namespace app
