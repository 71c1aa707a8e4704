#include "xlat/posix_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console_key_reader.h"

namespace xlat {

namespace {

// Reads one byte; -1 at the end of input or when Ctrl-C (the one signal the program
// handles) interrupts the wait, which then counts as a key that is not Enter.
int read_byte() {
    unsigned char byte = 0;
    return ::read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

// Standard input without line editing or echo for its lifetime, when it is a terminal.
class KeyMode {
  public:
    KeyMode() {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        terminal_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~KeyMode() {
        if (terminal_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    KeyMode(const KeyMode&) = delete;
    KeyMode& operator=(const KeyMode&) = delete;
    bool terminal() const { return terminal_; }

  private:
    termios saved_{};
    bool terminal_ = false;
};

// A function key or an arrow is one key: its whole sequence is taken, none of it left for
// the shell. Ctrl-C cuts the wait, as a key that is not Enter.
int read_whole_key() {
    platform::ConsoleKeyOptions options;
    options.signals_interrupt = true;
    const platform::ConsoleKey key = platform::read_console_key(STDIN_FILENO, options);
    if (key.result != platform::ConsoleKeyResult::key || key.bytes.empty()) return -1;
    return static_cast<unsigned char>(key.bytes[0]);
}

}  // namespace

PosixConsole::PosixConsole()
    : start_(std::chrono::steady_clock::now()), error_is_terminal_(::isatty(STDERR_FILENO)) {}

void PosixConsole::out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void PosixConsole::err(std::string_view text) {
    std::string shown(text);
    if (error_is_terminal_) {
        for (std::size_t at = shown.find('\xC4'); at != std::string::npos;
             at = shown.find('\xC4', at)) {
            shown.replace(at, 1, "\u2500");
        }
    }
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}

int PosixConsole::read_key() {
    std::fflush(stdout);
    const KeyMode mode;
    return mode.terminal() ? read_whole_key() : read_byte();
}

void PosixConsole::discard_waiting_key() {
    // On a terminal a key typed meanwhile is only readable without line editing.
    const KeyMode mode;
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) return;
    if (mode.terminal()) {
        read_whole_key();
    } else {
        read_byte();
    }
}

std::uint32_t PosixConsole::ticks() {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // 1193180 / 65536 ticks a second, the PC timer's rate.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(us) * 1193180ULL /
                                      (65536ULL * 1000000ULL));
}

}  // namespace xlat
