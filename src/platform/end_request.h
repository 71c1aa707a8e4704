#pragma once
// A hang-up (the terminal went away), a SIGTERM, or input from the terminal that has ended
// as a request to end, not an end on the spot: the signal handler only records the request
// and writes a byte to a self-pipe, so that an input wait wakes; the program looks at the
// request at its next poll, saves what must not be lost, gives the terminal back and then
// ends by the same signal.
//
// Once a request is taken, nothing may stop that end half-way:
// - further SIGHUP, SIGTERM and SIGINT are absorbed (a closing terminal sends SIGHUP twice:
//   the shell passes one on, the kernel sends one when the shell ends);
// - SIGPIPE, SIGTTOU and SIGTTIN are ignored, so a write to a terminal that has gone or
//   is no longer ours fails instead of ending or stopping the program;
// - a timer interrupts any call that blocks (a write to a terminal whose output will never
//   drain) every TICK, so that the program reaches its next poll and its end.
//
// Signal dispositions belong to the process, so this is one process-wide record, like the
// terminal's own signal state (terminal_signals.h), which hands HUP and TERM over to it.

#include <chrono>

namespace platform::end_request {

// How often a blocked call is interrupted once a request is taken.
inline constexpr std::chrono::milliseconds TICK{100};

// Turns the requests on: makes the self-pipe and catches SIGHUP, SIGTERM and the timer's
// SIGALRM. False when the pipe cannot be made (the signals then keep their earlier
// actions). Calling it again while on changes nothing.
bool enable();
// Puts the signals back as they were before enable(), stops the timer and closes the pipe;
// a pending request is forgotten.
void disable();

// True when a request is waiting to be acted on.
bool pending();
// The signal of the pending request (SIGHUP or SIGTERM), 0 when none.
int pending_signal();
// The read end of the self-pipe: readable once a request came. -1 when off.
int wake_fd();

// For signal handlers (async-signal-safe). With the requests on: a first SIGHUP or SIGTERM
// becomes the request; while one is pending, SIGHUP, SIGTERM and SIGINT are absorbed. True
// in both cases. False otherwise (off, or another signal): the caller goes on with the
// signal's ordinary ending.
bool record_signal(int sig) noexcept;
// The terminal has gone without a signal (its input ended or failed, as when the terminal
// of a program in another session is deleted): a request as for a hang-up. Nothing when the
// requests are off or one is pending.
void record_hangup() noexcept;

// Ends the program by the pending signal with its default action, as if it had not been
// caught, so that the parent sees how it ended. Without a pending request: SIGTERM.
[[noreturn]] void end_by_signal();

}  // namespace platform::end_request
