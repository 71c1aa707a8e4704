#pragma once
// A hang-up (the remote terminal went away) or a SIGTERM as a request to end, not an end on
// the spot: the signal handler only records the signal and writes a byte to a self-pipe, so
// that an input wait wakes; the program looks at the request at its next poll, saves what
// must not be lost, gives the terminal back and then ends by the same signal.
//
// A second such signal while the first is still pending ends the program at once (a program
// that no longer polls can still be stopped).
//
// Signal dispositions belong to the process, so this is one process-wide record, like the
// terminal's own signal state (terminal_signals.h), which hands HUP and TERM over to it.

namespace platform::end_request {

// Turns the requests on: makes the self-pipe and catches SIGHUP and SIGTERM. False when the
// pipe cannot be made (the signals then keep their earlier actions). Calling it again while
// on changes nothing.
bool enable();
// Puts the two signals back as they were before enable() and closes the pipe; a pending
// request is forgotten.
void disable();

// True when a request is waiting to be acted on.
bool pending();
// The signal of the pending request (SIGHUP or SIGTERM), 0 when none.
int pending_signal();
// The read end of the self-pipe: readable once a request came. -1 when off.
int wake_fd();

// For signal handlers (async-signal-safe): records sig as the request when the requests are
// on, sig is SIGHUP or SIGTERM and no request is pending yet. False otherwise: the caller
// goes on with the signal's ordinary ending.
bool record_signal(int sig) noexcept;

// Ends the program by the pending signal with its default action, as if it had not been
// caught, so that the parent sees how it ended. Without a pending request: SIGTERM.
[[noreturn]] void end_by_signal();

}  // namespace platform::end_request
