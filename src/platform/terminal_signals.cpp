#include "platform/terminal_signals.h"

#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/end_request.h"
#include "platform/signal_actions.h"

namespace platform::terminal_signals {
namespace {

constexpr std::size_t MAX_STRING = 1024;

constexpr std::array ENDING_SIGNALS = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE,
                                       SIGILL,  SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

// Everything a handler may touch, prepared before the handlers are installed.
struct RestoreState {
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t suspended = 0;
    volatile sig_atomic_t resumed = 0;
    volatile sig_atomic_t resized = 0;
    int fd = -1;
    termios original{};
    termios raw{};
    char leave[MAX_STRING]{};
    std::size_t leave_size = 0;
    char enter[MAX_STRING]{};
    std::size_t enter_size = 0;
    struct sigaction previous[ENDING_SIGNALS.size()]{};
    bool caught[ENDING_SIGNALS.size()]{};
    struct sigaction previous_tstp {};
    struct sigaction previous_cont {};
    struct sigaction previous_winch {};
    bool atexit_registered = false;
};
RestoreState state;

void write_all(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(state.fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nothing more can be done from here
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void give_back() {
    const int saved_errno = errno;
    write_all(state.leave, state.leave_size);
    ::tcsetattr(state.fd, TCSADRAIN, &state.original);
    errno = saved_errno;
}

void take_again() {
    const int saved_errno = errno;
    ::tcsetattr(state.fd, TCSADRAIN, &state.raw);
    write_all(state.enter, state.enter_size);
    errno = saved_errno;
}

void on_ending_signal(int sig) {
    // With end requests on, a first hang-up or SIGTERM only asks the program to end at its
    // next poll; the terminal is given back there.
    if (platform::end_request::record_signal(sig)) return;
    if (state.active) {
        state.active = 0;
        give_back();
    }
    die_by_default_action(sig);
}

void on_tstp(int) {
    if (!state.active) return;
    give_back();
    state.suspended = 1;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine {};
    ::sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::sigaction(SIGTSTP, &mine, nullptr);
    if (state.active && state.suspended) take_again();
    state.suspended = 0;
    state.resumed = 1;
}

void on_cont(int) {
    // Continued after a stop nobody could catch (SIGSTOP): the shell may have changed the
    // terminal's modes; the screen is drawn again in any case.
    // At once, not after the output drains: a terminal that has gone may never drain.
    if (state.active && !state.suspended) {
        const int saved_errno = errno;
        ::tcsetattr(state.fd, TCSANOW, &state.raw);
        errno = saved_errno;
    }
    state.resumed = 1;
}

void on_winch(int) {
    state.resized = 1;
}

void at_exit() {
    if (state.active) {
        state.active = 0;
        give_back();
    }
}

bool copy_string(std::string_view text, char* into, std::size_t& size) {
    if (text.size() > MAX_STRING) return false;
    std::memcpy(into, text.data(), text.size());
    size = text.size();
    return true;
}

}  // namespace

bool install(int fd, const termios& original, const termios& raw, std::string_view leave,
             std::string_view enter) {
    state.active = 0;
    if (!copy_string(leave, state.leave, state.leave_size) ||
        !copy_string(enter, state.enter, state.enter_size))
        return false;
    state.fd = fd;
    state.original = original;
    state.raw = raw;
    state.resumed = 0;
    state.resized = 0;
    state.suspended = 0;
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        struct sigaction current {};
        ::sigaction(ENDING_SIGNALS[i], nullptr, &current);
        // A signal the program ignores (the interrupt, for DSLG) stays ignored.
        state.caught[i] = current.sa_handler != SIG_IGN;
        if (state.caught[i]) catch_signal(ENDING_SIGNALS[i], on_ending_signal, &state.previous[i]);
    }
    catch_signal(SIGTSTP, on_tstp, &state.previous_tstp);
    catch_signal(SIGCONT, on_cont, &state.previous_cont);
    catch_signal(SIGWINCH, on_winch, &state.previous_winch);
    if (!state.atexit_registered) state.atexit_registered = std::atexit(at_exit) == 0;
    state.active = 1;
    return true;
}

bool update(std::string_view leave, std::string_view enter) {
    if (leave.size() > MAX_STRING || enter.size() > MAX_STRING) return false;
    state.active = 0;  // a signal now restores nothing rather than half a string
    copy_string(leave, state.leave, state.leave_size);
    copy_string(enter, state.enter, state.enter_size);
    state.active = 1;
    return true;
}

void remove() {
    if (!state.active && state.fd < 0) return;
    state.active = 0;
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        if (state.caught[i]) ::sigaction(ENDING_SIGNALS[i], &state.previous[i], nullptr);
        state.caught[i] = false;
    }
    ::sigaction(SIGTSTP, &state.previous_tstp, nullptr);
    ::sigaction(SIGCONT, &state.previous_cont, nullptr);
    ::sigaction(SIGWINCH, &state.previous_winch, nullptr);
    state.fd = -1;
}

bool take_resumed() {
    if (!state.resumed) return false;
    state.resumed = 0;
    return true;
}

bool take_resized() {
    if (!state.resized) return false;
    state.resized = 0;
    return true;
}

}  // namespace platform::terminal_signals
