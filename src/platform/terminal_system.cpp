#include "platform/terminal_system.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/end_request.h"
#include "platform/key_codes.h"
#include "platform/terminal_linux_console.h"
#include "platform/terminal_signals.h"

namespace platform {
namespace {

constexpr auto FRAME_PERIOD = std::chrono::microseconds(16'667);  // 60 Hz
// While the program works without sleeping, at most one frame a tick reaches the terminal.
constexpr auto WORK_FRAME_PERIOD = std::chrono::microseconds(54'925);
constexpr auto CONSOLE_SHIFT_PERIOD = std::chrono::milliseconds(55);
// Input found empty this recently is not looked at again by a look that would not wait.
constexpr auto RECENT_LOOK = std::chrono::milliseconds(1);
// How long close() tries to give the terminal back at the end of a request to end.
constexpr auto GIVE_BACK_TIME = std::chrono::milliseconds(500);

bool env_quiet() {
    const char* quiet = std::getenv("DSLG_QUIET");
    return quiet != nullptr && *quiet != '\0' && std::strcmp(quiet, "0") != 0;
}

}  // namespace

SystemTerminal::SystemTerminal(SystemTerminalOptions options)
    : options_(options), tones_(options.quiet) {}

SystemTerminal::~SystemTerminal() {
    close();
}

std::unique_ptr<Terminal> make_system_terminal() {
    SystemTerminalOptions options;
    options.quiet = env_quiet();
    return std::make_unique<SystemTerminal>(options);
}

// --- opening and closing -----------------------------------------------------------------

bool SystemTerminal::open() {
    if (open_) return true;
    rows_ = cols_ = 0;
    refusal_.clear();
    const std::optional<TerminalDescriptors> descriptors = open_terminal_descriptors();
    if (!descriptors) return false;
    fds_ = *descriptors;
    abilities_ = read_terminal_abilities(fds_.out);
    if (!abilities_.refusal.empty()) {
        refusal_ = abilities_.refusal;
        close_terminal_descriptors(fds_);
        return false;
    }
    if (!read_window_size(fds_.out, rows_, cols_)) {
        rows_ = std::max(abilities_.terminfo_lines, 0);
        cols_ = std::max(abilities_.terminfo_columns, 0);
    }
    if (rows_ < SMALLEST_ROWS || cols_ < SMALLEST_COLUMNS ||
        ::tcgetattr(fds_.in, &original_) != 0) {
        close_terminal_descriptors(fds_);
        return false;
    }
    raw_ = raw_terminal_modes(original_);
    suspend_on_ctrl_z_ = ctrl_z_suspends(original_);

    shift_source_ =
        abilities_.linux_console ? ShiftSource::linux_console : ShiftSource::none_f10_for_alt;
    KeyDecoderOptions decoding;
    decoding.utf8 = abilities_.style.utf8;
    decoding.backspace_byte = abilities_.backspace_byte;
    decoding.linux_console = abilities_.linux_console;
    decoder_ = KeyDecoder(decoding);
    input_ = InputQueue{};
    input_closed_ = false;
    output_.attach(fds_.out);

    if (::tcsetattr(fds_.in, TCSADRAIN, &raw_) != 0) {
        output_.detach();
        close_terminal_descriptors(fds_);
        return false;
    }
    terminal_signals::install(fds_.out, original_, raw_, leave_sequence(abilities_, shift_source_),
                              enter_sequence(abilities_, shift_source_));
    open_ = true;
    output_.write(enter_sequence(abilities_, shift_source_));
    if (!abilities_.linux_console) ask_keyboard_protocols();

    decoder_.set_options(decoding_for(decoder_.options(), shift_source_));
    terminal_signals::update(leave_sequence(abilities_, shift_source_),
                             enter_sequence(abilities_, shift_source_));

    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), Cell{});
    cursor_ = CursorState{};
    writer_.emplace(rows_, cols_, abilities_.style);
    too_small_ = false;
    last_frame_ = Clock::now();
    present();
    return true;
}

// Asks which keyboard protocol the terminal speaks and switches the best one on: the
// kitty protocol, else win32 input mode. Keys typed meanwhile are kept.
void SystemTerminal::ask_keyboard_protocols() {
    answers_ = KeyboardProtocolAnswers{};
    output_.write(KEYBOARD_QUESTIONS);
    const auto deadline = Clock::now() + options_.query_timeout;
    while (!answers_.complete() && !input_closed_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pump(left);
    }
    shift_source_ = answers_.chosen(shift_source_);
    output_.write(protocol_on(shift_source_));
}

void SystemTerminal::close() {
    if (!open_) return;
    tone_stop();
    // At the end of a request to end the terminal may be gone or never drain: giving it back
    // gets a bounded time, and the modes are put back without waiting for the output.
    const bool ending = end_request::pending();
    if (ending) output_.give_back_until(Clock::now() + GIVE_BACK_TIME);
    output_.write(leave_sequence(abilities_, shift_source_));
    ::tcsetattr(fds_.in, ending ? TCSANOW : TCSADRAIN, &original_);
    terminal_signals::remove();
    output_.detach();
    close_terminal_descriptors(fds_);
    open_ = false;
}

// --- output ------------------------------------------------------------------------------

void SystemTerminal::set_cursor(int row, int col, CursorShape shape) {
    cursor_ = CursorState{row, col, shape};
}

void SystemTerminal::check_signals() {
    if (terminal_signals::take_resumed() && writer_) writer_->forget();
    if (terminal_signals::take_resized()) {
        int rows = 0;
        int cols = 0;
        if (read_window_size(fds_.out, rows, cols)) {
            const bool small = rows < rows_ || cols < cols_;
            if (small) {
                show_size_notice();
                // Nothing typed for a screen nobody can see is acted on.
                input_.drop_all();
            }
            too_small_ = small;
            // Whatever the terminal did to its contents, everything is sent again.
            if (writer_) writer_->forget();
        }
    }
}

void SystemTerminal::show_size_notice() {
    char text[80];
    std::snprintf(text, sizeof text, "Please enlarge the window to %dx%d", cols_, rows_);
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    out += abilities_.style.hide_cursor;
    out += text;
    output_.write(out);
}

void SystemTerminal::present() {
    // At a request to end no frame is sent: the program ends at its next poll.
    if (!open_ || !writer_ || end_request::pending()) return;
    check_signals();
    if (too_small_) return;
    out_buffer_.clear();
    last_present_ = Clock::now();
    writer_->write_frame(cells_, cursor_, out_buffer_);
    if (!out_buffer_.empty()) output_.write(out_buffer_);
}

// --- input -------------------------------------------------------------------------------

bool SystemTerminal::pump(std::chrono::milliseconds timeout, int extra_fd) {
    if (!open_) return false;
    // A poll looks at the keyboard, the shift keys and the pointer one after the other: when
    // the input was found empty a moment ago, a look that would not wait is not made again.
    const bool just_looked = timeout.count() <= 0 && extra_fd < 0 && !escape_deadline_ &&
                             Clock::now() - last_empty_look_ < RECENT_LOOK;
    if (just_looked) return false;
    auto wait = timeout;
    if (escape_deadline_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            *escape_deadline_ - Clock::now() + std::chrono::microseconds(999));
        wait = std::clamp(left, std::chrono::milliseconds(0), wait);
    }
    pollfd fds[3];
    nfds_t count = 0;
    if (!input_closed_) fds[count++] = pollfd{fds_.in, POLLIN, 0};
    const nfds_t extra_at = count;
    if (extra_fd >= 0) fds[count++] = pollfd{extra_fd, POLLOUT, 0};
    // A request to end (hang-up, SIGTERM) wakes the wait at once.
    const int wake_fd = end_request::wake_fd();
    const nfds_t wake_at = count;
    if (wake_fd >= 0) fds[count++] = pollfd{wake_fd, POLLIN, 0};
    const int ready = ::poll(fds, count, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
    if (ready == 0) last_empty_look_ = Clock::now();
    bool arrived = false;
    if (ready > 0) {
        if (!input_closed_ && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[4096];
            const ssize_t n = ::read(fds_.in, buf, sizeof buf);
            if (n > 0) {
                decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), events_);
                escape_deadline_.reset();
                if (decoder_.holding()) escape_deadline_ = Clock::now() + options_.escape_timeout;
                arrived = true;
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // Hung up: no more input will come. Also when no hang-up signal reaches the
                // program (its terminal belongs to another session), this is its end.
                input_closed_ = true;
                end_request::record_hangup();
            }
        }
        if (extra_fd >= 0 && (fds[extra_at].revents & (POLLOUT | POLLERR | POLLHUP)))
            arrived = true;
        if (wake_fd >= 0 && (fds[wake_at].revents & POLLIN)) arrived = true;
    }
    if (escape_deadline_ && Clock::now() >= *escape_deadline_) {
        decoder_.flush(events_);
        escape_deadline_.reset();
        arrived = true;
    }
    if (!events_.empty()) take_events();
    return arrived;
}

void SystemTerminal::take_events() {
    // While the window is too small ("Please enlarge the window") every key and click is
    // dropped: the clerk cannot see what they would act on.
    check_signals();
    for (const InputEvent& e : events_) {
        if (too_small_ && (e.kind == InputEvent::Kind::key || e.kind == InputEvent::Kind::shift ||
                           e.kind == InputEvent::Kind::mouse)) {
            continue;
        }
        switch (e.kind) {
            case InputEvent::Kind::key:
                if (e.code == KEY_CTRL_Z && suspend_on_ctrl_z_) {
                    // Raw input takes Ctrl+Z as a key; where it is the terminal's suspend
                    // character it suspends as in a shell (the handler gives the terminal
                    // back, and the resume redraws).
                    ::raise(SIGTSTP);
                    break;
                }
                input_.take(e);
                break;
            case InputEvent::Kind::shift:
            case InputEvent::Kind::mouse:
                input_.take(e);
                break;
            case InputEvent::Kind::kitty_flags:
            case InputEvent::Kind::mode_report:
            case InputEvent::Kind::device_attributes:
                answers_.take(e);
                break;
        }
    }
    events_.clear();
}

void SystemTerminal::poll_console_shift_state() {
    if (shift_source_ != ShiftSource::linux_console) return;
    std::uint8_t modifiers = 0;
    std::uint8_t locks = 0;
    if (!read_console_shift_state(fds_.in, modifiers, locks)) return;
    decoder_.set_modifiers(modifiers, locks, events_);
    if (!events_.empty()) take_events();
}

bool SystemTerminal::key_waiting() {
    pump(std::chrono::milliseconds(0));
    return input_.key_waiting();
}

std::uint16_t SystemTerminal::read_key() {
    if (!key_waiting()) return 0;
    return input_.read_key();
}

std::uint8_t SystemTerminal::shift_flags() {
    pump(std::chrono::milliseconds(0));
    poll_console_shift_state();
    return input_.shift_flags();
}

MouseState SystemTerminal::mouse_state() {
    pump(std::chrono::milliseconds(0));
    return input_.mouse_state();
}

void SystemTerminal::move_mouse(int col, int row) {
    // A terminal's pointer cannot be moved; the position is taken as the pointer's own, so
    // the move is not reported back as a motion.
    input_.place_pointer(col, row);
}

// --- waiting -----------------------------------------------------------------------------

bool SystemTerminal::extra_ready(int extra_fd) const {
    if (extra_fd < 0) return false;
    pollfd p{extra_fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0;
}

void SystemTerminal::present_when_due() {
    if (Clock::now() - last_present_ >= WORK_FRAME_PERIOD) present();
}

void SystemTerminal::wait_input(std::chrono::milliseconds timeout, int extra_fd) {
    if (!open_) return;
    // Input already waiting or the print port ready: the program goes on working at once, so
    // the screen is sent only when a frame is due; a wait that sleeps sends it first.
    pump(std::chrono::milliseconds(0));
    if (input_.anything_queued() || end_request::pending() || extra_ready(extra_fd)) {
        present_when_due();
        return;
    }
    present();
    // The Linux console tells about Shift, Ctrl and Alt alone only when asked: it is asked
    // every tick, as the PC's keyboard flags were read at every poll.
    if (shift_source_ == ShiftSource::linux_console)
        timeout = std::min(timeout, CONSOLE_SHIFT_PERIOD);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (pump(std::max(left, std::chrono::milliseconds(0)), extra_fd) &&
            input_.anything_queued())
            return;
        if (end_request::pending()) return;  // the program acts on it at its next poll
        if (extra_ready(extra_fd)) return;
        if (left.count() <= 0) return;
        // A signal (resize, resume) may have asked for a redraw in the meantime.
        present();
    }
}

void SystemTerminal::wait_frame() {
    // With a key waiting the frames follow each other at once: none of them would stay on
    // screen, so only the last reaches the display (with the first frame drawn after them).
    if (open_) {
        pump(std::chrono::milliseconds(0));
        if (input_.any_key_queued()) return;
    }
    present();
    if (!open_) return;
    auto next = last_frame_ + FRAME_PERIOD;
    const auto now = Clock::now();
    if (next < now) next = now;  // late: this frame is now, the next one a period on
    while (!input_.any_key_queued()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - Clock::now() + std::chrono::microseconds(999));
        if (Clock::now() >= next) break;
        pump(left);
    }
    last_frame_ = std::max(next, Clock::now() - FRAME_PERIOD);
}

// --- tones -------------------------------------------------------------------------------

void SystemTerminal::tone_start(unsigned frequency) {
    tones_.start(open_ ? frequency : 0, output_, abilities_.linux_console, abilities_.bell_string);
}

void SystemTerminal::tone_stop() {
    tones_.stop(output_);
}

}  // namespace platform
