#include "platform/input_queue.h"

#include <algorithm>

namespace platform {

void InputQueue::take(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::key:
            keyboard_.push_back(Item{true, e.code, e.flags, e.flags_after});
            break;
        case InputEvent::Kind::shift:
            keyboard_.push_back(Item{false, 0, e.flags, e.flags});
            break;
        case InputEvent::Kind::mouse:
            if (mouse_reports_.size() >= MOST_MOUSE_REPORTS) mouse_reports_.pop_front();
            mouse_reports_.push_back(e.mouse);
            break;
        default:
            break;
    }
}

void InputQueue::drop_all() {
    keyboard_.clear();
    mouse_reports_.clear();
    hold_input_ = false;
}

bool InputQueue::key_waiting() const {
    return !hold_input_ && !keyboard_.empty() && keyboard_.front().is_key;
}

std::uint16_t InputQueue::read_key() {
    if (!key_waiting()) return 0;
    const Item item = keyboard_.front();
    keyboard_.pop_front();
    flags_ = item.flags_after;
    return item.code;
}

// A shift change at the front of the keyboard queue is taken by this call, and keys and
// pointer reports wait until the next call: the program sees the shift state alone first.
// F10 for Alt is two changes read in one go; a pointer report read with either would let
// the program take that poll for the pointer and miss the Alt press or its release.
std::uint8_t InputQueue::shift_flags() {
    if (!keyboard_.empty() && !keyboard_.front().is_key) {
        flags_ = keyboard_.front().flags;
        keyboard_.pop_front();
        hold_input_ = true;
        return flags_;
    }
    hold_input_ = false;
    if (!keyboard_.empty()) return keyboard_.front().flags;
    return flags_;
}

MouseState InputQueue::mouse_state() {
    if (!hold_input_ && !mouse_reports_.empty()) {
        mouse_ = mouse_reports_.front();
        mouse_reports_.pop_front();
    }
    return mouse_;
}

void InputQueue::place_pointer(int col, int row) {
    mouse_.col = col;
    mouse_.row = row;
}

bool InputQueue::any_key_queued() const {
    return std::any_of(keyboard_.begin(), keyboard_.end(), [](const Item& i) { return i.is_key; });
}

}  // namespace platform
