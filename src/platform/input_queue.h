#pragma once
// The keyboard and pointer input a terminal backend has decoded but the program has not yet
// read, handed out as the Terminal interface promises: a shift-state change is seen by one
// shift_flags() alone before any key after it, and until the next shift_flags() no key and
// no pointer report is given out either, so a poll that sees a shift change sees only that.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/input_event.h"
#include "platform/terminal.h"

namespace platform {

class InputQueue {
  public:
    // Takes a key, shift or mouse event of a decoder; other kinds are not input and are left.
    void take(const InputEvent& event);
    // Drops everything not yet read (input for a screen nobody can see).
    void drop_all();

    bool key_waiting() const;
    // The next key code, removing it; 0 when none waits.
    std::uint16_t read_key();
    std::uint8_t shift_flags();
    // The pointer after the next report, if one may be given out now.
    MouseState mouse_state();
    // The pointer is there now (the program moved it), without a report.
    void place_pointer(int col, int row);

    bool any_key_queued() const;
    bool anything_queued() const { return !keyboard_.empty() || !mouse_reports_.empty(); }

  private:
    struct Item {
        bool is_key;
        std::uint16_t code;
        std::uint8_t flags;
        std::uint8_t flags_after;
    };
    static constexpr std::size_t MOST_MOUSE_REPORTS = 64;

    std::deque<Item> keyboard_;
    std::deque<MouseState> mouse_reports_;
    MouseState mouse_{};
    std::uint8_t flags_ = 0;
    // A shift change was just taken: keys and pointer reports wait for the next look.
    bool hold_input_ = false;
};

}  // namespace platform
