#include "platform/terminal_modes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

namespace platform {
namespace {

// Mouse: X10 press and release (1000), motion while a button is held (1002), reported
// in the SGR form (1006), which has no limit on the column and tells which button was
// released.
constexpr std::string_view MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// xterm sends Alt+letter as an accented letter unless told to send ESC and the letter
// (metaSendsEscape, mode 1036): saved, set, and restored at the end (XTSAVE, XTRESTORE).
// Other terminals ignore the mode; the Linux console is not asked.
constexpr std::string_view ALT_AS_ESC_ON = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view ALT_AS_ESC_OFF = "\x1b[?1036r";
constexpr cc_t CTRL_Z = 0x1A;

}  // namespace

std::optional<TerminalDescriptors> open_terminal_descriptors() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return TerminalDescriptors{STDIN_FILENO, STDOUT_FILENO, false};
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return TerminalDescriptors{fd, fd, true};
}

void close_terminal_descriptors(TerminalDescriptors& descriptors) {
    if (descriptors.owned) ::close(descriptors.in);
    descriptors = TerminalDescriptors{};
}

bool read_window_size(int fd, int& rows, int& cols) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        cols = size.ws_col;
        return true;
    }
    return false;
}

termios raw_terminal_modes(const termios& original) {
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool ctrl_z_suspends(const termios& original) {
    return (original.c_lflag & ISIG) && original.c_cc[VSUSP] == CTRL_Z;
}

std::string enter_sequence(const TerminalAbilities& abilities, ShiftSource source) {
    std::string s = abilities.enter_alternate_screen;
    s += abilities.autowrap_off;
    s += abilities.style.hide_cursor;
    s += abilities.keypad_on;
    s += MOUSE_ON;
    if (!abilities.linux_console) s += ALT_AS_ESC_ON;
    s += protocol_on(source);
    return s;
}

std::string leave_sequence(const TerminalAbilities& abilities, ShiftSource source) {
    std::string s(protocol_off(source));
    s += MOUSE_OFF;
    if (!abilities.linux_console) s += ALT_AS_ESC_OFF;
    s += abilities.keypad_off;
    s += abilities.cursor_default_shape;
    s += "\x1b[0m";
    // A frame cut short (by a signal) may have left a scroll region set.
    if (abilities.style.scroll_region) s += "\x1b[r";
    s += abilities.autowrap_on;
    if (abilities.leave_alternate_screen.empty()) s += "\x1b[H\x1b[2J";  // no second screen
    s += abilities.leave_alternate_screen;
    s += abilities.style.show_cursor;
    return s;
}

}  // namespace platform
