#pragma once
// An in-memory display for tests, benchmarks and the screenshot tool (its own library,
// never linked into the programs): a cell buffer of any size, scripted input, a log of
// tones, and snapshots of the cells as text (code page 437 shown as Unicode) and as
// attributes. Everything is deterministic: time passes only on the FixedClock it is given.
//
// Input is a script of steps. A step becomes available when the program waits for input
// (wait_input), one step per wait, as a person typing would:
//   - a key press (with the shift flags held while it is typed) enters the keyboard buffer;
//   - a shift-state change enters the keyboard buffer ahead of later keys, so that one
//     shift_flags() call sees it before key_waiting() reports the next key;
//   - a mouse step changes the pointer position and buttons;
//   - an advance step moves the clock on by some ticks.
// Keys scripted as typed during a tone become available only at a wait while a tone
// sounds (and are then thrown away by the program, as on the PC); ordinary steps wait for
// the tone to end. A frames step makes that many display frames pass at wait_frame before
// the script goes on, so a key can arrive in the middle of the start-up animation.
// A wait with nothing to deliver advances the clock to its timeout (at least one tick). After
// idle_wait_limit such waits in a row the terminal throws ScriptExhausted, so a test whose
// program keeps waiting fails instead of hanging.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace platform {

class ScriptExhausted : public std::runtime_error {
  public:
    ScriptExhausted() : std::runtime_error("the input script is exhausted") {}
};

struct ToneRecord {
    unsigned frequency = 0;
    std::uint32_t ticks = 0;  // how long it sounded
    friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class HeadlessTerminal final : public Terminal {
  public:
    struct Options {
        int rows = 25;
        int cols = 80;
        bool monochrome = false;
        bool mouse = true;
        // open() fails (an unusable display) even with 80 x 25 or more.
        bool refuse_open = false;
        int idle_wait_limit = 20000;
        // A wait given a real descriptor (a port fed to a helper process) first waits up to
        // this long for the descriptor to take output, so that idle_wait_limit counts real
        // time while a real child works, however slow the machine is.
        std::chrono::milliseconds real_port_wait{0};
    };

    HeadlessTerminal(FixedClock& clock, Options options);
    explicit HeadlessTerminal(FixedClock& clock) : HeadlessTerminal(clock, Options{}) {}

    // --- script ------------------------------------------------------------------------
    // A key with the shift flags held while it is typed (reported by shift_flags() until
    // the key has been read).
    void key(std::uint16_t code, std::uint8_t shift = 0);
    void keys(std::initializer_list<std::uint16_t> codes);
    // Plain text, each character as the key that types it (letters, digits, punctuation).
    void type(std::string_view text);
    // The shift flags change to these (press or release of Shift, Ctrl, Alt).
    void shift(std::uint8_t flags);
    // The pointer moves to a cell and the buttons become these.
    void mouse(int col, int row, unsigned buttons = 0);
    // A press and release of the left button at a cell.
    void click(int col, int row);
    // Time passes: the clock moves on by ticks.
    void advance(std::uint32_t ticks);
    // A key that arrives while a tone sounds.
    void key_during_tone(std::uint16_t code);
    // So many display frames pass before the next step.
    void frames(int count);
    // Puts a key straight into the keyboard buffer, as if typed before now.
    void buffer_key(std::uint16_t code, std::uint8_t shift = 0);
    bool script_done() const { return script_.empty(); }
    std::size_t steps_left() const { return script_.size(); }
    // Called at the start of every wait_frame, to look at the screen between animation steps.
    std::function<void()> on_frame;

    // --- observation -------------------------------------------------------------------
    // Row r (from 1) as UTF-8 text, one glyph per cell.
    std::string row_text(int row) const;
    std::vector<std::string> screen_text() const;
    // Part of a row: columns from `col`, `count` cells.
    std::string text_at(int row, int col, int count) const;
    std::vector<std::uint8_t> row_attrs(int row) const;
    // Attributes as two hex digits per cell ("1F1F07..."), for readable expectations.
    std::string row_attr_hex(int row) const;
    Cell cell(int row, int col) const;
    std::uint8_t attr_at(int row, int col) const { return cell(row, col).attr; }

    const std::vector<ToneRecord>& tones() const { return tones_; }
    void clear_tones() { tones_.clear(); }
    bool tone_sounding() const { return tone_on_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    CursorShape cursor_shape() const { return cursor_shape_; }
    int frames_waited() const { return frames_waited_; }
    int presents() const { return presents_; }
    int wait_calls() const { return wait_calls_; }
    int last_extra_fd() const { return last_extra_fd_; }
    bool is_open() const { return open_; }
    bool was_closed() const { return closed_; }
    std::size_t keys_buffered() const;
    MouseState mouse_now() const { return mouse_; }

    // --- Terminal ----------------------------------------------------------------------
    bool open() override;
    void close() override;
    int rows() const override { return options_.rows; }
    int cols() const override { return options_.cols; }
    bool monochrome() const override { return options_.monochrome; }
    std::span<Cell> cells() override { return cells_; }
    void set_cursor(int row, int col, CursorShape shape) override;
    void present() override { ++presents_; }
    void wait_frame() override;
    bool key_waiting() override;
    std::uint16_t read_key() override;
    std::uint8_t shift_flags() override;
    bool mouse_present() override { return options_.mouse; }
    MouseState mouse_state() override { return mouse_; }
    void move_mouse(int col, int row) override;
    void tone_start(unsigned frequency) override;
    void tone_stop() override;
    void wait_input(std::chrono::milliseconds timeout, int extra_fd = -1) override;

  private:
    enum class StepKind { key, shift, mouse, advance, tone_key, frames };
    struct Step {
        StepKind kind;
        std::uint16_t code = 0;
        std::uint8_t flags = 0;
        int col = 0;
        int row = 0;
        unsigned buttons = 0;
        std::uint32_t count = 0;
    };
    // What the keyboard buffer holds: keys and shift changes, in order.
    struct Buffered {
        bool is_key;
        std::uint16_t code;
        std::uint8_t flags;
    };
    // Releases the next deliverable step; false when nothing could be delivered.
    bool release_step();
    void idle_wait(std::uint32_t ticks);

    FixedClock& clock_;
    Options options_;
    std::vector<Cell> cells_;
    std::deque<Step> script_;
    std::deque<Buffered> keyboard_;
    std::uint8_t shift_ = 0;
    MouseState mouse_{};
    std::vector<ToneRecord> tones_;
    bool tone_on_ = false;
    unsigned tone_frequency_ = 0;
    std::uint32_t tone_start_tick_ = 0;
    int cursor_row_ = 1;
    int cursor_col_ = 1;
    CursorShape cursor_shape_ = CursorShape::underline;
    int frames_waited_ = 0;
    int presents_ = 0;
    int wait_calls_ = 0;
    int idle_waits_ = 0;
    int last_extra_fd_ = -1;
    bool open_ = false;
    bool closed_ = false;
    // Set when shift_flags() has just taken a shift change: keys behind it wait one more call.
    bool hold_keys_ = false;
};

// The key code that types a character on a US keyboard ('a' 0x1E61, 'A' 0x1E41, '1' 0x0231,
// ' ' 0x3920, '\r' Enter); 0 for characters no key types.
std::uint16_t key_for_char(char c);

}  // namespace platform
