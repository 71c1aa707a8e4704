/*
 * Runs a program on a pseudo-terminal and feeds what it writes to libvterm, whose screen the tests
 * then read. Output moves only inside pump: it reads the master, keeps the raw bytes, answers the
 * questions libvterm does not know and hands the bytes to libvterm, whose own answers come back
 * through on_output. The waiting methods call pump in short slices, so screen, cursor and modes
 * are as fresh as the last pump. A master_ of -1 marks a closed line, and exited_ a program
 * already reaped.
 */
#include "pty_support/pty_terminal.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Appends one code point as one to four bytes: the lead byte carries the top bits, each further
// byte six more. U+2554 gives 0xE2 0x95 0x94.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int colour_index(const VTermColor& colour, bool foreground) {
    // The default test comes first because libvterm marks a default colour by a flag beside an
    // indexed or RGB value, which would otherwise be reported as that index or as -2.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // a direct colour
}

int colour_rgb(const VTermColor& colour) {
    // A default colour gives -1 even when libvterm stores it as RGB, in step with colour_index. A
    // direct colour of 0x12, 0x34, 0x56 gives 0x123456.
    if (!VTERM_COLOR_IS_RGB(&colour) || VTERM_COLOR_IS_DEFAULT_FG(&colour) ||
        VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

}  // namespace

PtyTerminal::PtyTerminal(Options options) : options_(std::move(options)) {
    vt_ = vterm_new(options_.rows, options_.cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &PtyTerminal::on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps a pointer to this table, not a copy, so it must outlive the constructor.
    // Entries go by position: the fourth is for terminal properties, the fifth for the bell.
    static const VTermScreenCallbacks callbacks = {
        nullptr,
        nullptr,
        nullptr,
        [](VTermProp prop, VTermValue* value, void* user) {
            return PtyTerminal::on_termprop(static_cast<int>(prop), value, user);
        },
        [](void* user) {
            ++static_cast<PtyTerminal*>(user)->bells_;
            return 1;
        },
        nullptr,
        nullptr,
        nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm has no second buffer and ignores the switch to the alternate screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
    // A program still running is killed and reaped, so it does not outlive its test. Once
    // wait_exit has reaped it, the number may belong to another process and must not be signalled.
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
}

int PtyTerminal::on_termprop(int prop, void* value, void* user) {
    auto* self = static_cast<PtyTerminal*>(user);
    const auto* v = static_cast<const VTermValue*>(value);
    switch (static_cast<VTermProp>(prop)) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursor_visible_ = v->boolean;
            break;
        case VTERM_PROP_ALTSCREEN:
            self->alternate_screen_ = v->boolean;
            break;
        case VTERM_PROP_MOUSE:
            self->mouse_mode_ = v->number;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursor_shape_ = v->number;
            break;
        default:
            break;
    }
    return 1;
}

// Called from within vterm_input_write, so answers are only gathered here; pump sends them once
// libvterm is done with the chunk.
void PtyTerminal::on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<PtyTerminal*>(user)->replies_.append(bytes, size);
}

bool PtyTerminal::start(const std::string& program, const std::vector<std::string>& args) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options_.rows);
    size.ws_col = static_cast<unsigned short>(options_.cols);
    const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
        ::setenv("TERM", options_.term.c_str(), 1);
        ::setenv("LC_ALL", options_.locale.c_str(), 1);
        ::unsetenv("TMUX");
        // The terminal is libvterm, not the one the tests run in: nothing of that one may
        // change how the program sends colours.
        for (const char* name : {"COLORTERM", "KITTY_WINDOW_ID", "TERM_PROGRAM", "WT_SESSION",
                                 "XTERM_VERSION", "DSLG_COLORS"})
            ::unsetenv(name);
        // putenv keeps the pointer, which stays valid because options_ lives until execv. These
        // settings come last, so they can bring back a name removed above.
        for (const std::string& setting : options_.environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        if (const auto& as = options_.run_as) {
            ::umask(as->umask);
            // setuid is last because the process loses the right to change its groups with it. A
            // failed step ends the child with 126, so the program does not run as the wrong user.
            const bool changed = (as->directory.empty() || ::chdir(as->directory.c_str()) == 0) &&
                                 ::setgroups(1, &as->gid) == 0 && ::setgid(as->gid) == 0 &&
                                 ::setuid(as->uid) == 0;
            if (!changed) ::_exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    pid_ = pid;
    // A program started later by the same test must not hold this terminal's line up.
    ::fcntl(master_, F_SETFD, ::fcntl(master_, F_GETFD) | FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
}

void PtyTerminal::send(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The line is full. Reading the program's output lets a program that is itself blocked
            // on writing go on to read its input.
            pump(std::chrono::milliseconds(1));
        } else {
            return;
        }
    }
}

void PtyTerminal::answer_questions(std::string_view chunk) {
    // The questions may be split across reads: look at the end of the last chunk too.
    const std::string text = scan_tail_ + std::string(chunk);
    // The 16 bytes kept below can hold the longer question, 9 bytes, so one cut between two reads
    // is found in the joined text. One already whole in the old tail was answered before and is
    // skipped.
    if (options_.answer_kitty_query && text.find("\x1b[?u") != std::string::npos &&
        scan_tail_.find("\x1b[?u") == std::string::npos)
        send("\x1b[?0u");
    if (options_.answer_win32_query && text.find("\x1b[?9001$p") != std::string::npos &&
        scan_tail_.find("\x1b[?9001$p") == std::string::npos)
        send("\x1b[?9001;2$y");
    scan_tail_ = text.size() > 16 ? text.substr(text.size() - 16) : text;
}

void PtyTerminal::pump(std::chrono::milliseconds time) {
    const auto deadline = Clock::now() + time;
    while (master_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{master_, POLLIN, 0};
        // A deadline already past becomes a wait of zero, so even pump(0) takes what is ready.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready <= 0) {
            if (ready < 0 && errno == EINTR) continue;
            return;
        }
        char buf[8192];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return;  // the program's side is closed
        }
        const std::string_view chunk(buf, static_cast<std::size_t>(n));
        output_.append(chunk);
        answer_questions(chunk);
        vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
        if (!replies_.empty()) {
            // Taken out before sending: send may call pump again when the line is full, and that
            // inner call would find the same replies still here.
            const std::string replies = std::move(replies_);
            replies_.clear();
            send(replies);
        }
        if (Clock::now() >= deadline) return;
    }
}

bool PtyTerminal::wait_until(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The condition is tested before any reading and again after the last slice, so a text that
    // arrives just before the deadline still counts.
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        pump(std::chrono::milliseconds(10));
    }
    return true;
}

bool PtyTerminal::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

PtyCell PtyTerminal::cell(int row, int col) const {
    VTermScreenCell c{};
    // Rows and columns count from 1 here but from 0 in libvterm: cell(1, 1) asks for {0, 0}.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    PtyCell cell;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
        append_utf8(cell.text, c.chars[i]);
    if (cell.text.empty()) cell.text = " ";
    cell.fg = colour_index(c.fg, true);
    cell.bg = colour_index(c.bg, false);
    cell.fg_rgb = colour_rgb(c.fg);
    cell.bg_rgb = colour_rgb(c.bg);
    cell.bold = c.attrs.bold;
    cell.underline = c.attrs.underline != 0;
    cell.blink = c.attrs.blink;
    cell.reverse = c.attrs.reverse;
    return cell;
}

std::string PtyTerminal::row_text(int row) const {
    std::string text;
    // A cell may add several bytes, so a byte offset in the result is not a column number.
    for (int col = 1; col <= options_.cols; ++col)
        text += cell(row, col).text;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string PtyTerminal::screen_text() const {
    std::string text;
    for (int row = 1; row <= options_.rows; ++row) {
        text += row_text(row);
        text += '\n';
    }
    return text;
}

int PtyTerminal::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int PtyTerminal::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

void PtyTerminal::resize(int rows, int cols) {
    // row_text and screen_text take their bounds from options_, so it must change together with
    // libvterm's size.
    options_.rows = rows;
    options_.cols = cols;
    vterm_set_size(vt_, rows, cols);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyTerminal::close_master() {
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;
}

int PtyTerminal::unread_output() const {
    int bytes = 0;
    if (master_ < 0 || ::ioctl(master_, FIONREAD, &bytes) != 0) return 0;
    return bytes;
}

bool PtyTerminal::input_read() const {
    if (master_ < 0) return true;
    // The bytes waiting on the program's side of the line: counted through a descriptor of
    // its own, opened for the look and closed again.
    const char* name = ::ptsname(master_);
    const int slave = name ? ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    // When the waiting bytes cannot be counted the answer is true, so a wait for it ends instead
    // of running into its timeout.
    if (slave < 0) return true;
    int waiting = 0;
    const bool counted = ::ioctl(slave, FIONREAD, &waiting) == 0;
    ::close(slave);
    return !counted || waiting == 0;
}

void PtyTerminal::signal(int sig) {
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

std::optional<int> PtyTerminal::wait_exit(std::chrono::milliseconds timeout) {
    if (exited_) return status_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (master_ >= 0) {
            // Output is read while waiting, since a program blocked on a full line would never
            // reach its end.
            pump(std::chrono::milliseconds(5));
        } else {
            ::usleep(5000);
        }
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            // Kept because a process can be reaped only once. It is the raw wait status: on Linux
            // exit code 126 arrives as 32256, so take it apart with WIFEXITED and WEXITSTATUS.
            status_ = status;
            pump(std::chrono::milliseconds(20));  // what it wrote last
            return status;
        }
        if (Clock::now() >= deadline) return std::nullopt;
    }
}

}  // namespace testing_support
