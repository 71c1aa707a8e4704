#pragma once
// The two signal moves the terminal and the end requests both make; both are
// async-signal-safe.

#include <csignal>

namespace platform {

// Installs handler for sig (restarting interrupted calls, no extra signals blocked) and keeps
// the action it replaces in previous.
void catch_signal(int sig, void (*handler)(int), struct sigaction* previous);
// Ends the process by sig with its default action, as if it had never been caught: the
// default put back, sig unblocked (a handler runs with it blocked) and raised.
void die_by_default_action(int sig);

}  // namespace platform
