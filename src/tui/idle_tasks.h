#pragma once
// Work the program does while it waits for input (a clock, a background job): every poll
// runs one step of each task the caller registered, and a wait for input sleeps no longer
// than the soonest task asks.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tui {

struct Tui;

// When a wait for input must wake for a task.
struct IdleWake {
    std::optional<std::uint32_t> tick;  // at this tick; none: no time of its own
    int fd = -1;                        // when this descriptor can be written; -1: none
};

struct IdleTask {
    std::function<void(Tui&)> step;      // one short step; must not wait, opens no box
    std::function<IdleWake(Tui&)> wake;  // empty: the task needs no wake of its own
    // The task's question to the user, when it has one (a printer's "Insert Paper!"): asked
    // by a wait for input before it sleeps, never by a bare poll, so that a box opens only
    // where the program waits for the user anyway. True when it asked; the wait then
    // returns for its caller to poll again. Empty: the task never asks.
    std::function<bool(Tui&)> ask;
};

using IdleTasks = std::vector<IdleTask>;

}  // namespace tui
