#pragma once
// The real terminal: what users run. Raw input with the interrupt as a key, the
// alternate screen, per-row output of what changed, keys decoded to PC key codes, the
// shift keys alone where the terminal can report them (kitty keyboard protocol, win32
// input mode, the Linux console's shift state; else F10 stands for Alt), SGR mouse
// reports, the console tone generator or the bell. Everything is given back on every way
// out (see terminal_signals.h).
//
// Environment: DSLG_QUIET=1 silences tones and bells; DSLG_COLORS and others choose how
// colours are sent (colour_depth.h).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/input_queue.h"
#include "platform/key_decoder.h"
#include "platform/keyboard_protocols.h"
#include "platform/screen_diff.h"
#include "platform/terminal.h"
#include "platform/terminal_abilities.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_output.h"
#include "platform/terminal_tones.h"

namespace platform {

struct SystemTerminalOptions {
    bool quiet = false;  // no tones, no bells
    // A lone ESC is the Esc key once this much time has passed without more bytes.
    std::chrono::milliseconds escape_timeout{30};
    // How long open() waits for the answers about keyboard protocols at most. Every
    // terminal answers the last question (device attributes), which ends the wait, so
    // this only bounds a terminal that answers none; a slow link or a busy terminal still
    // gets its answers counted.
    std::chrono::milliseconds query_timeout{1000};
};

class SystemTerminal final : public Terminal {
  public:
    explicit SystemTerminal(SystemTerminalOptions options = {});
    ~SystemTerminal() override;
    SystemTerminal(const SystemTerminal&) = delete;
    SystemTerminal& operator=(const SystemTerminal&) = delete;

    ShiftSource shift_source() const { return shift_source_; }
    bool utf8() const { return abilities_.style.utf8; }
    ColourDepth colours() const { return abilities_.style.colours; }

    bool open() override;
    std::string refusal() const override { return refusal_; }
    void close() override;
    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    bool monochrome() const override { return abilities_.style.colours == ColourDepth::monochrome; }
    std::span<Cell> cells() override { return cells_; }
    void set_cursor(int row, int col, CursorShape shape) override;
    void present() override;
    void wait_frame() override;
    bool key_waiting() override;
    std::uint16_t read_key() override;
    std::uint8_t shift_flags() override;
    bool mouse_present() override { return open_; }
    MouseState mouse_state() override;
    void move_mouse(int col, int row) override;
    void tone_start(unsigned frequency) override;
    void tone_stop() override;
    void wait_input(std::chrono::milliseconds timeout, int extra_fd = -1) override;

  private:
    using Clock = std::chrono::steady_clock;
    void ask_keyboard_protocols();
    // Reads what input there is, waiting at most `timeout` (and for extra_fd to become
    // writable when >= 0); true when something arrived or extra_fd is ready.
    bool pump(std::chrono::milliseconds timeout, int extra_fd = -1);
    void take_events();
    void poll_console_shift_state();
    bool extra_ready(int extra_fd) const;
    // present() when a tick has passed since the last frame.
    void present_when_due();
    void check_signals();
    void show_size_notice();

    SystemTerminalOptions options_;
    TerminalAbilities abilities_;
    TerminalDescriptors fds_;
    TerminalOutput output_;
    bool open_ = false;
    bool input_closed_ = false;
    termios original_{};
    termios raw_{};
    int rows_ = 0;
    int cols_ = 0;
    bool too_small_ = false;
    bool suspend_on_ctrl_z_ = false;  // the terminal's suspend character is Ctrl+Z
    std::string refusal_;
    std::vector<Cell> cells_;
    CursorState cursor_{};
    std::optional<ScreenWriter> writer_;
    std::string out_buffer_;

    ShiftSource shift_source_ = ShiftSource::none_f10_for_alt;
    KeyDecoder decoder_;
    std::vector<InputEvent> events_;
    std::optional<Clock::time_point> escape_deadline_;
    InputQueue input_;
    KeyboardProtocolAnswers answers_;  // to the questions asked at open

    TerminalTones tones_;
    Clock::time_point last_frame_{};       // the last animation frame
    Clock::time_point last_present_{};     // the last frame sent
    Clock::time_point last_empty_look_{};  // the last poll that found no input
};

}  // namespace platform
