#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/console_key_reader.h"
#include "platform/console_keys.h"
#include "platform/end_request.h"
#include "platform/key_codes.h"

namespace platform {
namespace {

// Puts the terminal into raw mode for its lifetime and gives back the mode it found, on
// every way out.
class RawModeGuard {
  public:
    explicit RawModeGuard(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
        raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    ~RawModeGuard() {
        if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawModeGuard(const RawModeGuard&) = delete;
    RawModeGuard& operator=(const RawModeGuard&) = delete;

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// Standard input without line editing or echo for its lifetime, when it is a terminal; the
// terminal's signals stay on, so Ctrl-C reaches a program that catches it.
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

// One byte of input; nullopt at the end of input or when a caught Ctrl-C cut the wait.
std::optional<unsigned char> read_plain_byte() {
    unsigned char byte = 0;
    if (::read(STDIN_FILENO, &byte, 1) != 1) return std::nullopt;
    return byte;
}

// The whole of a key at a terminal; Ctrl-C cuts the wait.
std::optional<unsigned char> read_whole_key() {
    ConsoleKeyOptions options;
    options.signals_interrupt = true;
    const ConsoleKey key = read_console_key(STDIN_FILENO, options);
    if (key.result != ConsoleKeyResult::key || key.bytes.empty()) return std::nullopt;
    return static_cast<unsigned char>(key.bytes[0]);
}

// One byte of standard input; false at the end of input or on an error. A request to end
// (a hang-up, SIGTERM) ends the program here: the console asks only before the full screen
// is up, when nothing has been changed yet.
bool read_byte(unsigned char& byte) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (end_request::pending()) end_request::end_by_signal();
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

}  // namespace

void StandardConsole::write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void StandardConsole::write_error(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void StandardConsole::set_text_colour(int colour) {
    if (!::isatty(STDOUT_FILENO)) return;
    write(colour == 15 ? "\033[1;37m" : "\033[0m");
}

std::uint16_t StandardConsole::read_key() {
    std::fflush(stdout);
    unsigned char byte = 0;
    if (!::isatty(STDIN_FILENO)) return read_byte(byte) ? console_key_code(byte) : KEY_ESC;

    ConsoleKey key;
    {
        RawModeGuard raw(STDIN_FILENO);
        // A request to end (a hang-up, SIGTERM) ends the wait too: nothing is unsaved yet
        // at these prompts, so the program ends by the signal once the mode is given back.
        ConsoleKeyOptions options;
        options.wake_fd = end_request::wake_fd();
        key = read_console_key(STDIN_FILENO, options);
    }
    if (key.result == ConsoleKeyResult::woken || end_request::pending())
        end_request::end_by_signal();
    if (key.result != ConsoleKeyResult::key || key.bytes.empty()) return KEY_ESC;
    // An escape sequence (an arrow or function key) or a character of several bytes is some
    // other key, taken whole so that none of it leaks into later input.
    if (key.bytes.size() > 1) return 0;
    return console_key_code(static_cast<unsigned char>(key.bytes[0]));
}

std::optional<unsigned char> read_key_catching_interrupt() {
    std::fflush(stdout);
    const KeyMode mode;
    return mode.terminal() ? read_whole_key() : read_plain_byte();
}

void discard_waiting_key() {
    // On a terminal a key typed meanwhile is only readable without line editing.
    const KeyMode mode;
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) return;
    if (mode.terminal()) {
        read_whole_key();
    } else {
        read_plain_byte();
    }
}

bool standard_error_is_console() {
    return ::isatty(STDERR_FILENO);
}

}  // namespace platform
