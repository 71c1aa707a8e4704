#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/console_key_reader.h"
#include "platform/console_keys.h"
#include "platform/end_request.h"
#include "platform/key_codes.h"
#include "platform/terminal_key_codes.h"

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

std::uint16_t console_key_code(unsigned char byte) {
    if (byte == '\r' || byte == '\n') return KEY_ENTER;
    if (byte == 0x1B) return KEY_ESC;
    if (byte == ' ') return KEY_SPACE;
    if (byte == '\t') return KEY_TAB;
    if (byte == 0x08 || byte == 0x7F) return KEY_BACKSPACE;
    const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    const bool digit = byte >= '0' && byte <= '9';
    if (letter || digit) return pc_keys::code_for_char(byte, 0);
    return byte;
}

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

}  // namespace platform
