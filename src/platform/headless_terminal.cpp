/*
 * Plays scripted input against the FixedClock and keeps what the program does for later checks.
 * The script calls append steps; wait_input takes the front step through release_step, which puts
 * keys and shift changes in keyboard_, and shift_flags and read_key hand them out from there. A
 * poll has to call shift_flags before key_waiting, because only shift_flags takes a shift change
 * off the front and lifts the hold on keys. wait_frame works on the same script but uses up only
 * frames and key steps.
 */
#include "platform/headless_terminal.h"
#include "platform/port_wait.h"

#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/port_wait.h"
#include "platform/terminal_key_codes.h"

namespace platform {
namespace {

// Ticks a wait of this length lets pass: none for a zero timeout (a look at the input),
// else at least one, so that a wait that sleeps moves time on.
std::uint32_t ticks_for(std::chrono::milliseconds timeout) {
    const double ticks =
        std::round(static_cast<double>(timeout.count()) * TICKS_PER_SECOND / 1000.0);
    // A zero timeout is a look, which takes no time; any other wait lets a tick pass at least.
    if (timeout.count() <= 0) return 0;
    return ticks < 1.0 ? 1u : static_cast<std::uint32_t>(ticks);
}

}  // namespace

std::uint16_t key_for_char(char c) {
    switch (c) {
        case '\r':
        case '\n':
            return KEY_ENTER;
        case '\t':
            return KEY_TAB;
        case '\b':
            return KEY_BACKSPACE;
        case 0x1B:
            return KEY_ESC;
        default:
            break;
    }
    // Where char is signed, 0xE9 is -23 and would pass a plain test against 0x80; as an unsigned
    // byte it is 233 and gives 0.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? pc_keys::code_for_char(byte, 0) : 0;
}

// A negative size gives no cells; cast straight to size_t it would ask for a huge buffer. It is
// open() that refuses a size that is too small.
HeadlessTerminal::HeadlessTerminal(FixedClock& clock, Options options)
    : clock_(clock),
      options_(options),
      cells_(static_cast<std::size_t>(options.rows > 0 ? options.rows : 0) *
             static_cast<std::size_t>(options.cols > 0 ? options.cols : 0)) {}

// --- script ------------------------------------------------------------------------------

void HeadlessTerminal::key(std::uint16_t code, std::uint8_t shift) {
    script_.push_back(Step{.kind = StepKind::key, .code = code, .flags = shift});
}

void HeadlessTerminal::keys(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t code : codes)
        key(code);
}

void HeadlessTerminal::type(std::string_view text) {
    for (char c : text) {
        const std::uint16_t code = key_for_char(c);
        // Characters before the bad one are already in the script when this throws: "ab" followed
        // by the byte 0xE9 leaves two steps.
        if (code == 0) throw std::invalid_argument("no key types this character");
        key(code);
    }
}

void HeadlessTerminal::shift(std::uint8_t flags) {
    script_.push_back(Step{.kind = StepKind::shift, .flags = flags});
}

void HeadlessTerminal::mouse(int col, int row, unsigned buttons) {
    script_.push_back(Step{.kind = StepKind::mouse, .col = col, .row = row, .buttons = buttons});
}

void HeadlessTerminal::click(int col, int row) {
    mouse(col, row, MOUSE_LEFT);
    mouse(col, row, 0);
}

void HeadlessTerminal::advance(std::uint32_t ticks) {
    script_.push_back(Step{.kind = StepKind::advance, .count = ticks});
}

void HeadlessTerminal::key_during_tone(std::uint16_t code) {
    script_.push_back(Step{.kind = StepKind::tone_key, .code = code});
}

void HeadlessTerminal::frames(int count) {
    // wait_frame counts a step down before it compares with 0, so a stored count of 0 would wrap
    // to 4294967295 frames.
    if (count > 0) {
        script_.push_back(
            Step{.kind = StepKind::frames, .count = static_cast<std::uint32_t>(count)});
    }
}

void HeadlessTerminal::buffer_key(std::uint16_t code, std::uint8_t shift) {
    keyboard_.push_back(Buffered{true, code, shift});
}

// --- observation -------------------------------------------------------------------------

Cell HeadlessTerminal::cell(int row, int col) const {
    if (row < 1 || row > options_.rows || col < 1 || col > options_.cols) {
        throw std::out_of_range("cell off the screen");
    }
    // Rows and columns count from 1: with 80 columns, row 2 column 3 is cell 1 * 80 + 2 = 82.
    return cells_[static_cast<std::size_t>(row - 1) * options_.cols + (col - 1)];
}

std::string HeadlessTerminal::text_at(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count; ++c)
        cp437::append_utf8(out, cell(row, c).ch);
    return out;
}

std::string HeadlessTerminal::row_text(int row) const {
    return text_at(row, 1, options_.cols);
}

std::vector<std::string> HeadlessTerminal::screen_text() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= options_.rows; ++r)
        rows.push_back(row_text(r));
    return rows;
}

std::vector<std::uint8_t> HeadlessTerminal::row_attrs(int row) const {
    std::vector<std::uint8_t> attrs;
    for (int c = 1; c <= options_.cols; ++c)
        attrs.push_back(cell(row, c).attr);
    return attrs;
}

std::string HeadlessTerminal::row_attr_hex(int row) const {
    std::string out;
    char digits[3];
    for (int c = 1; c <= options_.cols; ++c) {
        std::snprintf(digits, sizeof digits, "%02X", cell(row, c).attr);
        out += digits;
    }
    return out;
}

std::size_t HeadlessTerminal::keys_buffered() const {
    std::size_t n = 0;
    for (const Buffered& b : keyboard_)
        n += b.is_key ? 1 : 0;
    return n;
}

// --- display -----------------------------------------------------------------------------

bool HeadlessTerminal::open() {
    if (options_.refuse_open || options_.rows < SMALLEST_ROWS || options_.cols < SMALLEST_COLUMNS)
        return false;
    open_ = true;
    closed_ = false;
    return true;
}

void HeadlessTerminal::close() {
    if (open_) closed_ = true;
    open_ = false;
}

void HeadlessTerminal::set_cursor(int row, int col, CursorShape shape) {
    cursor_row_ = row;
    cursor_col_ = col;
    cursor_shape_ = shape;
}

void HeadlessTerminal::wait_frame() {
    if (on_frame) on_frame();
    if (key_waiting()) return;
    if (!script_.empty() && !tone_on_) {
        Step& step = script_.front();
        if (step.kind == StepKind::frames) {
            // A count of 2 lets two calls pass; the step goes with the second, so a key behind it
            // arrives on the third.
            if (--step.count == 0) script_.pop_front();
            ++frames_waited_;
            return;
        }
        // Shift, mouse and advance steps stay at the front here and are left for wait_input,
        // holding back the keys behind them.
        if (step.kind == StepKind::key) {
            // The key arrives now; the frame wait ends at once.
            release_step();
            return;
        }
    }
    ++frames_waited_;
}

// --- keyboard ----------------------------------------------------------------------------

bool HeadlessTerminal::key_waiting() {
    return !hold_keys_ && !keyboard_.empty() && keyboard_.front().is_key;
}

std::uint16_t HeadlessTerminal::read_key() {
    if (!key_waiting()) return 0;
    const std::uint16_t code = keyboard_.front().code;
    keyboard_.pop_front();
    return code;
}

std::uint8_t HeadlessTerminal::shift_flags() {
    if (!keyboard_.empty() && !keyboard_.front().is_key) {
        shift_ = keyboard_.front().flags;
        keyboard_.pop_front();
        // With a change and then a key queued, this call takes the change and hides the key; the
        // next call lifts the hold and key_waiting() reports it.
        hold_keys_ = true;
        return shift_;
    }
    hold_keys_ = false;
    // The front is a key here. Its own flags are added to the lasting state: shift_ 0x04 and key
    // flags 0x02 give 0x06 until the key is read.
    if (!keyboard_.empty()) return static_cast<std::uint8_t>(shift_ | keyboard_.front().flags);
    return shift_;
}

// --- mouse and speaker -------------------------------------------------------------------

void HeadlessTerminal::move_mouse(int col, int row) {
    mouse_.col = col;
    mouse_.row = row;
}

void HeadlessTerminal::tone_start(unsigned frequency) {
    if (tone_on_) tone_stop();
    tone_on_ = true;
    tone_frequency_ = frequency;
    tone_start_tick_ = clock_.ticks();
}

void HeadlessTerminal::tone_stop() {
    if (!tone_on_) return;
    tones_.push_back(ToneRecord{tone_frequency_, clock_.ticks() - tone_start_tick_});
    tone_on_ = false;
}

// --- waiting -----------------------------------------------------------------------------

bool HeadlessTerminal::release_step() {
    while (!script_.empty()) {
        const Step step = script_.front();
        // Steps keep their order: an ordinary step at the front also holds back tone keys scripted
        // behind it.
        if (tone_on_ && step.kind != StepKind::tone_key) return false;  // after the tone
        script_.pop_front();
        switch (step.kind) {
            case StepKind::key:
            case StepKind::tone_key:
                keyboard_.push_back(Buffered{true, step.code, step.flags});
                return true;
            case StepKind::shift:
                // Queued with the keys and not written to shift_ at once, so that a change cannot
                // overtake a key typed before it.
                keyboard_.push_back(Buffered{false, 0, step.flags});
                return true;
            case StepKind::mouse:
                mouse_ = MouseState{step.col, step.row, step.buttons};
                return true;
            case StepKind::advance:
                clock_.advance(step.count);
                return true;
            case StepKind::frames:
                // This continues the while loop: at wait_input the whole frames step is dropped,
                // whatever its count, and the next step is tried in the same call.
                continue;  // frames pass while the program waits for input
        }
    }
    return false;
}

void HeadlessTerminal::idle_wait(std::uint32_t ticks) {
    clock_.advance(ticks);
    // The clock has already moved on when this throws. With a limit of 20000, the 20001st idle
    // wait in a row throws.
    if (++idle_waits_ > options_.idle_wait_limit) throw ScriptExhausted();
}

void HeadlessTerminal::wait_input(std::chrono::milliseconds timeout, int extra_fd) {
    ++wait_calls_;
    last_extra_fd_ = extra_fd;
    present();
    // A key still unread is input already there: nothing new arrives, time passes.
    if (!key_waiting() && release_step()) {
        // Only a delivered step restarts the count, so a program that keeps waiting with a key
        // unread also reaches the limit.
        idle_waits_ = 0;
        return;
    }
    // This wait takes real time only; the clock still moves by the timeout below, whether or not
    // the descriptor took output.
    if (extra_fd >= 0 && options_.real_port_wait.count() > 0) {
        wait_until_writable(extra_fd, options_.real_port_wait);
    }
    idle_wait(ticks_for(timeout));
}

}  // namespace platform
