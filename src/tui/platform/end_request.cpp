/*
 * Turns SIGHUP and SIGTERM into a request that the program polls for, with a self-pipe to wake its
 * waits. enable prepares the shared state and on_signal passes each signal to record_signal, which
 * takes just one until disable clears it. end_by_signal finally ends the process by that signal.
 */
#include "tui/platform/end_request.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "tui/platform/signal_actions.h"

namespace platform::end_request {
namespace {

// What the handler may touch: set up before the handlers are installed.
struct RequestState {
    volatile sig_atomic_t on = 0;
    volatile sig_atomic_t signal = 0;
    int read_fd = -1;
    int write_fd = -1;
    struct sigaction previous_hup {};
    struct sigaction previous_term {};
};
RequestState state;

void on_signal(int sig) {
    // Refusal means requests are off or one is already pending, so a second signal ends the
    // process.
    if (!record_signal(sig)) die_by_default_action(sig);
}

}  // namespace

bool enable() {
    if (state.on) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    state.read_fd = fds[0];
    state.write_fd = fds[1];
    state.signal = 0;
    catch_signal(SIGHUP, on_signal, &state.previous_hup);
    catch_signal(SIGTERM, on_signal, &state.previous_term);
    // Set last: record_signal writes to the pipe only once this flag is up.
    state.on = 1;
    return true;
}

void disable() {
    if (!state.on) return;
    // Cleared first, so a signal arriving during the teardown cannot write to a closed descriptor.
    state.on = 0;
    ::sigaction(SIGHUP, &state.previous_hup, nullptr);
    ::sigaction(SIGTERM, &state.previous_term, nullptr);
    ::close(state.read_fd);
    ::close(state.write_fd);
    state.read_fd = state.write_fd = -1;
    state.signal = 0;
}

bool pending() {
    return state.signal != 0;
}

int pending_signal() {
    return state.signal;
}

int wake_fd() {
    return state.on ? state.read_fd : -1;
}

bool record_signal(int sig) noexcept {
    if (!state.on || state.signal != 0 || (sig != SIGHUP && sig != SIGTERM)) return false;
    state.signal = sig;
    // write may change errno under the code the signal interrupted.
    const int saved_errno = errno;
    const char byte = 1;
    // The pipe is non-blocking: a full pipe already wakes every wait.
    [[maybe_unused]] const ssize_t n = ::write(state.write_fd, &byte, 1);
    errno = saved_errno;
    return true;
}

void end_by_signal() {
    const int sig = state.signal != 0 ? static_cast<int>(state.signal) : SIGTERM;
    die_by_default_action(sig);
    ::_exit(128 + sig);  // only when the signal could not end the process
}

}  // namespace platform::end_request
