#include "platform/end_request.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "platform/signal_actions.h"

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
    struct sigaction previous_alarm {};
    // The actions take() replaces, put back by disable().
    struct sigaction previous_quiet[3]{};
};
constexpr int QUIETED[3] = {SIGPIPE, SIGTTOU, SIGTTIN};
RequestState state;

void on_signal(int sig) {
    if (!record_signal(sig)) die_by_default_action(sig);
}

// Only there to interrupt a blocked call: installed without SA_RESTART.
void on_tick(int) {}

void ignore(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

void set_timer(std::chrono::microseconds period) {
    itimerval timer{};
    timer.it_interval.tv_sec = static_cast<time_t>(period.count() / 1'000'000);
    timer.it_interval.tv_usec = static_cast<suseconds_t>(period.count() % 1'000'000);
    timer.it_value = timer.it_interval;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

// Async-signal-safe: the record, the signals that must no longer end or stop the program,
// the timer and the byte that wakes the wait.
void take(int sig) noexcept {
    const int saved_errno = errno;
    state.signal = sig;
    for (int quiet : QUIETED)
        ignore(quiet);
    set_timer(TICK);
    const char byte = 1;
    // The pipe is non-blocking: a full pipe already wakes every wait.
    [[maybe_unused]] const ssize_t n = ::write(state.write_fd, &byte, 1);
    errno = saved_errno;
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
    struct sigaction tick {};
    tick.sa_handler = on_tick;
    sigemptyset(&tick.sa_mask);
    tick.sa_flags = 0;
    ::sigaction(SIGALRM, &tick, &state.previous_alarm);
    for (int i = 0; i < 3; ++i)
        ::sigaction(QUIETED[i], nullptr, &state.previous_quiet[i]);
    state.on = 1;
    return true;
}

void disable() {
    if (!state.on) return;
    state.on = 0;
    set_timer(std::chrono::microseconds(0));
    ::sigaction(SIGHUP, &state.previous_hup, nullptr);
    ::sigaction(SIGTERM, &state.previous_term, nullptr);
    ::sigaction(SIGALRM, &state.previous_alarm, nullptr);
    for (int i = 0; i < 3; ++i)
        ::sigaction(QUIETED[i], &state.previous_quiet[i], nullptr);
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
    if (!state.on) return false;
    if (state.signal != 0) return sig == SIGHUP || sig == SIGTERM || sig == SIGINT;
    if (sig != SIGHUP && sig != SIGTERM) return false;
    take(sig);
    return true;
}

void record_hangup() noexcept {
    if (!state.on || state.signal != 0) return;
    // Blocked so that a signal arriving now cannot take the request at the same time.
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &set, &old);
    if (state.signal == 0) take(SIGHUP);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void end_by_signal() {
    const int sig = state.signal != 0 ? static_cast<int>(state.signal) : SIGTERM;
    die_by_default_action(sig);
    ::_exit(128 + sig);  // only when the signal could not end the process
}

}  // namespace platform::end_request
