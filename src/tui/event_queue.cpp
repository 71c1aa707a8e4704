/*
 * Keeps events in order by moving two indexes round a fixed array: the write index names the next
 * free slot, the read index the front event.
 */
#include "tui/event_queue.h"

#include "tui/events.h"

namespace tui {

bool EventQueue::push(const Event& ev) {
    if (size() == CAPACITY) return false;
    slots_[write_] = ev;
    write_ = (write_ + 1) % SLOTS;
    return true;
}

bool EventQueue::push_front(const Event& ev) {
    if (size() == CAPACITY) return false;
    // SLOTS is added first because the index is unsigned: from 0 it steps back to 15.
    read_ = (read_ + SLOTS - 1) % SLOTS;
    slots_[read_] = ev;
    return true;
}

void EventQueue::pop_front() {
    if (!empty()) read_ = (read_ + 1) % SLOTS;
}

void EventQueue::drop_back() {
    if (!empty()) write_ = (write_ + SLOTS - 1) % SLOTS;
}

bool EventQueue::has_key(std::uint16_t code) const {
    for (std::size_t i = 0; i < size(); ++i) {
        if (at(i).ev_type == EventType::key && at(i).ev_code == code) return true;
    }
    return false;
}

}  // namespace tui
