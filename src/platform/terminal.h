#pragma once
// The text display, keyboard, mouse and speaker of the PC, as the program needs them.
// Two backends: the real terminal (what users run) and a headless display for tests.
// Nothing above src/platform includes a terminal header or calls ioctl; everything
// reaches the machine through this interface.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// The smallest display the program works on: 80 columns and 24 rows (a terminal window's
// default size; the upper pane then has a row less than on the PC's 25).
inline constexpr int SMALLEST_COLUMNS = 80;
inline constexpr int SMALLEST_ROWS = 24;

// The line that follows "Video mode not supported" when the display is too small:
// "Screen size 72x20; at least 80x24 is needed."
std::string screen_size_message(int cols, int rows);

// One screen cell: a code page 437 character and an attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { hidden, underline, block };

// Shift-state flags, as the PC BIOS reports them.
inline constexpr std::uint8_t SHIFT_RIGHT = 0x01;
inline constexpr std::uint8_t SHIFT_LEFT = 0x02;
inline constexpr std::uint8_t SHIFT_CTRL = 0x04;
inline constexpr std::uint8_t SHIFT_ALT = 0x08;
inline constexpr std::uint8_t SHIFT_SCROLL_LOCK = 0x10;
inline constexpr std::uint8_t SHIFT_NUM_LOCK = 0x20;
inline constexpr std::uint8_t SHIFT_CAPS_LOCK = 0x40;
inline constexpr std::uint8_t SHIFT_INSERT = 0x80;

// Mouse buttons.
inline constexpr unsigned MOUSE_LEFT = 0x01;
inline constexpr unsigned MOUSE_RIGHT = 0x02;
inline constexpr unsigned MOUSE_MIDDLE = 0x04;

// The pointer in screen cells (row and column from 1) and the buttons held.
struct MouseState {
    int col = 1;
    int row = 1;
    unsigned buttons = 0;
    friend bool operator==(const MouseState&, const MouseState&) = default;
};

class Terminal {
  public:
    virtual ~Terminal() = default;

    // --- display -------------------------------------------------------------------------
    // Takes over the display (full screen, raw input). False when the display cannot be
    // used, e.g. fewer than 80 columns or 24 rows; rows() and cols() then tell what was
    // found and nothing has been changed. The size is read once here and stays.
    virtual bool open() = 0;
    // After a failed open(): why the display cannot be used when it is not its size (a
    // terminal that cannot place the cursor); empty otherwise.
    virtual std::string refusal() const { return {}; }
    // Gives the display back as it was before open(). Safe to call twice.
    virtual void close() = 0;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // True when the display has fewer than 8 colours (the monochrome scheme applies).
    virtual bool monochrome() const = 0;
    // The cell buffer, rows() * cols() cells row after row; the program reads and writes
    // it directly. Nothing reaches the real display until present().
    virtual std::span<Cell> cells() = 0;
    // The text cursor: position on screen (from 1) and shape.
    virtual void set_cursor(int row, int col, CursorShape shape) = 0;
    // Shows what changed in the cell buffer and the cursor since the last present().
    virtual void present() = 0;
    // Waits for the next display frame (start-up animation pacing); returns at once when
    // a key is waiting, leaving the key to be read.
    virtual void wait_frame() = 0;

    // --- keyboard ------------------------------------------------------------------------
    // Input is a sequence of key presses and shift-state changes. A shift-state change is
    // seen by one call of shift_flags() before any key that follows it is reported by
    // key_waiting(), so a Shift press followed by a letter gives the program a chance to
    // see the Shift alone first. Until the next call of shift_flags(), mouse_state() gives
    // no new pointer report either, so a poll that sees a shift change sees only that.
    virtual bool key_waiting() = 0;
    // The next key code (scan code * 256 + character), removing it; 0 when none waits.
    virtual std::uint16_t read_key() = 0;
    virtual std::uint8_t shift_flags() = 0;

    // --- mouse ---------------------------------------------------------------------------
    virtual bool mouse_present() = 0;
    virtual MouseState mouse_state() = 0;
    virtual void move_mouse(int col, int row) = 0;

    // --- speaker -------------------------------------------------------------------------
    // A tone starts and sounds until tone_stop(); the caller does the timing in ticks.
    virtual void tone_start(unsigned frequency) = 0;
    virtual void tone_stop() = 0;

    // --- waiting -------------------------------------------------------------------------
    // Sleeps until input arrives, the timeout passes, or (when extra_fd >= 0) extra_fd is
    // ready for writing: the print job adds its port here. Presents the screen first.
    virtual void wait_input(std::chrono::milliseconds timeout, int extra_fd = -1) = 0;
};

// The system's own terminal, which the program runs in: the terminal of a POSIX system, or
// the Windows console. DSLG_QUIET=1 in the environment silences its tones.
std::unique_ptr<Terminal> make_system_terminal();

}  // namespace platform
