#pragma once
// The queue every event passes through on its way to the program: a ring of a few slots,
// filled at the back by the poll and by code that hands an event on, read at the front.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tui {

enum class EventType : std::uint16_t {
    quit = 0,       // the program is to end (an Event made by default is one)
    consumed = 1,   // handled where it arrived; passes nothing on
    key = 3,        // ev_code: the key code
    mouse = 4,      // ev_col, ev_row, ev_buttons; ev_code 1 for the second press of a double click
    command = 7,    // ev_code: the command number
    menu_step = 8,  // ev_code: Left or Right, from a pull-down to the menu bar
    shift = 10,     // the shift flags changed (ev_shift)
};

struct Event {
    EventType ev_type = EventType::quit;
    std::uint16_t ev_code = 0;
    std::uint16_t ev_shift = 0;
    std::int16_t ev_col = 0;
    std::int16_t ev_row = 0;
    std::uint16_t ev_buttons = 0;
    friend bool operator==(const Event&, const Event&) = default;
};
static_assert(sizeof(Event) == 12);

class EventQueue {
  public:
    static constexpr std::size_t SLOTS = 16;
    // The ring keeps one slot free, so that full and empty differ.
    static constexpr std::size_t CAPACITY = SLOTS - 1;

    bool empty() const { return read_ == write_; }
    std::size_t size() const { return (write_ + SLOTS - read_) % SLOTS; }
    // The event i places behind the front (0 is the next to be read).
    const Event& at(std::size_t i) const { return slots_[(read_ + i) % SLOTS]; }
    const Event& front() const { return slots_[read_]; }
    // The event pushed last, at the back.
    const Event& back() const { return slots_[(write_ + SLOTS - 1) % SLOTS]; }

    // Appends a copy at the back; false when the queue is full and the event is dropped.
    bool push(const Event& ev);
    // Puts a copy in front, to be read next; false when full and the event is dropped.
    bool push_front(const Event& ev);
    // Removes the front or the back event; nothing when the queue is empty.
    void pop_front();
    void drop_back();
    void clear() { read_ = write_; }

    // Whether a key event with this code is waiting anywhere in the queue.
    bool has_key(std::uint16_t code) const;

  private:
    std::array<Event, SLOTS> slots_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

}  // namespace tui
