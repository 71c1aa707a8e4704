#pragma once
// The Windows console as the PC's display, keyboard, mouse and speaker. Input comes as the
// console's input records, which carry the PC's scan codes and the live state of Shift, Ctrl
// and Alt (win32_input_records.h); output goes to a screen buffer of the program's own,
// active while it runs, written only where cells changed, with the PC's 16 attributes as
// they are; tones by Beep on a thread of their own, in slices of a tick, so that a tone never
// holds the program up. Everything is given back on every way out: the user's screen buffer,
// the input modes (mouse input, quick-edit) and the cursor.
//
// Environment: DSLG_QUIET=1 silences tones.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/input_queue.h"
#include "platform/screen_diff.h"
#include "platform/terminal.h"

namespace platform {

struct ConsoleTerminalOptions {
    bool quiet = false;  // no tones
};

class ConsoleTerminal final : public Terminal {
  public:
    explicit ConsoleTerminal(ConsoleTerminalOptions options = {});
    ~ConsoleTerminal() override;
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    bool open() override;
    std::string refusal() const override { return refusal_; }
    void close() override;
    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    bool monochrome() const override { return false; }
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

    // Gives the console back as it was before open(), from any way out (an exit, a fault);
    // does not wait and frees nothing.
    void give_back() noexcept;

  private:
    using Clock = std::chrono::steady_clock;
    // The window's size when it fits the program, after enlarging it where it is smaller;
    // false when it cannot be made large enough (rows_ and cols_ then tell what was found).
    bool size_buffer();
    // Reads what input there is, waiting at most `timeout` for it; true when something came
    // (or a request to end).
    bool pump(std::chrono::milliseconds timeout);
    void take_records();
    void take_size_change();
    void show_size_notice();
    void present_when_due();
    void tone_loop();

    ConsoleTerminalOptions options_;
    HANDLE in_ = INVALID_HANDLE_VALUE;
    HANDLE user_buffer_ = INVALID_HANDLE_VALUE;  // the buffer that was active before open()
    HANDLE buffer_ = INVALID_HANDLE_VALUE;       // the program's own
    DWORD original_input_mode_ = 0;
    bool open_ = false;
    bool too_small_ = false;
    std::string refusal_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
    std::vector<Cell> shown_;  // what the console shows
    bool shown_known_ = false;
    CursorState cursor_{};
    CursorState cursor_shown_{};
    bool cursor_known_ = false;

    InputQueue input_;
    std::uint8_t flags_ = 0;  // the shift flags as the records tell them
    std::vector<InputEvent> events_;
    Clock::time_point last_frame_{};
    Clock::time_point last_present_{};

    // The tone thread: plays `tone_frequency_` while it is not 0.
    std::thread tone_thread_;
    std::mutex tone_mutex_;
    std::condition_variable tone_changed_;
    unsigned tone_frequency_ = 0;
    bool tone_quit_ = false;
};

}  // namespace platform
