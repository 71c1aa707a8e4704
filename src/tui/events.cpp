// The event queue and the poll that fills it from the keyboard, the shift keys and the mouse.

#include "tui/tui.h"

namespace tui {
namespace {

constexpr int HELP_HINT_LAST_FREE_COLUMN = 68;  // clicks right of it on row 1 open help

void open_help(Tui& ui) {
    if (ui.hooks.open_help) ui.hooks.open_help(ui);
}

// Looks at the devices and makes at most one event. Help may open here (F1, a click on the
// HELP hint); it runs its own waits, so the new event is queued only after it has closed.
void make_event(Tui& ui) {
    EventState& e = ui.events;
    // Read before the keyboard, because this call lets keys behind a shift change come through. A
    // key is taken before the pointer, and a shift change is reported only when neither has
    // anything.
    const std::uint8_t flags = ui.terminal.shift_flags();
    Event ev;
    bool made = false;
    int col = 0;
    int row = 0;
    unsigned buttons = 0;
    if (ui.terminal.key_waiting()) {
        const std::uint16_t key = ui.terminal.read_key();
        if (key == KEY_F1) {
            open_help(ui);  // swallowed: no event
        } else {
            ev.ev_type = EventType::key;
            ev.ev_code = key;
            made = true;
        }
    } else if (pointer_poll(ui, col, row, buttons)) {
        ev.ev_type = EventType::mouse;
        ev.ev_col = static_cast<std::int16_t>(col);
        ev.ev_row = static_cast<std::int16_t>(row);
        ev.ev_buttons = static_cast<std::uint16_t>(buttons);
        if (buttons & platform::MOUSE_LEFT) {
            if (row == 1 && col > HELP_HINT_LAST_FREE_COLUMN && e.mouse_released) {
                // The click still becomes a mouse event after help closes, but with the release
                // flag cleared it cannot count as a double click.
                open_help(ui);
                e.mouse_released = false;
            }
            const std::uint32_t now = ui.clock.ticks();
            // A second press counts only after a release in between, so reports from a held button
            // do not. The unsigned difference stays right when the tick counter wraps.
            ev.ev_code = (e.mouse_released && e.pressed_before &&
                          now - e.last_press_tick < DOUBLE_CLICK_TICKS)
                             ? 1
                             : 0;
            e.last_press_tick = now;
            e.pressed_before = true;
            e.mouse_released = false;
        } else {
            e.mouse_released = true;
        }
        made = true;
    } else if (flags != e.last_shift) {
        ev.ev_type = EventType::shift;
        made = true;
    }
    if (made) {
        ev.ev_shift = flags;
        // Each event carries the flags, so a shift change that arrives with a key or mouse event
        // gets no event of its own.
        e.last_shift = flags;
        push_event(ui, ev);
    }
}

}  // namespace

void push_event(Tui& ui, const Event& ev) {
    // The result is ignored: with 15 events waiting, a new one is dropped.
    ui.events.queue.push(ev);
}

void unget_event(Tui& ui, const Event& ev) {
    ui.events.queue.push_front(ev);
}

void check_end_request(Tui& ui) {
    if (ui.hooks.check_end_request) ui.hooks.check_end_request(ui);
}

bool poll_event(Tui& ui, Event& ev) {
    check_end_request(ui);
    EventState& e = ui.events;
    // The devices are looked at only when nothing is queued, so events handed on by code come
    // first.
    if (e.queue.empty()) make_event(ui);
    const bool copied = !e.queue.empty();
    // The event is copied but stays at the front. wait_event removes it, while auto_repeat_step
    // leaves it for the next reader.
    if (copied) ev = e.queue.front();
    idle_work(ui);
    // Outside the main loop the caller sees Esc, and the cancel key goes to the back of the queue
    // to be met again by a later wait. Once main_loop_waiting is set, it is delivered unchanged.
    if (copied && ev.ev_type == EventType::key &&
        (ev.ev_code == KEY_CTRL_C || ev.ev_code == KEY_CANCEL_ALL) && !e.main_loop_waiting) {
        Event cancel = ev;
        cancel.ev_code = KEY_CANCEL_ALL;
        push_event(ui, cancel);
        ev.ev_code = KEY_ESC;
    }
    return copied;
}

EventType wait_event(Tui& ui, Event& ev) {
    while (!poll_event(ui, ev))
        wait_for_input(ui);
    ui.events.queue.pop_front();
    return ev.ev_type;
}

void wait_key_or_click(Tui& ui) {
    pointer_show(ui);
    Event ev;
    for (;;) {
        const EventType type = wait_event(ui, ev);
        if (type == EventType::key || type == EventType::quit) return;
        // Moves and releases have no button down, so letting go of an earlier click does not end
        // the wait.
        if (type == EventType::mouse && ev.ev_buttons != 0) return;
    }
}

void wait_for_input(Tui& ui, std::optional<std::uint32_t> due) {
    auto sooner = [&](std::uint32_t tick) {
        // The signed difference orders ticks across the wrap: 3 counts as 5 ticks later than
        // 0xFFFFFFFE.
        if (!due || static_cast<std::int32_t>(tick - *due) < 0) due = tick;
    };
    for (const IdleTask& task : ui.idle_tasks) {
        // A task that answers true prevents the sleep, and the caller polls again at once.
        if (task.ask && task.ask(ui)) return;
    }
    int fd = -1;
    for (const IdleTask& task : ui.idle_tasks) {
        if (!task.wake) continue;
        const IdleWake wake = task.wake(ui);
        if (wake.tick) sooner(*wake.tick);
        if (fd < 0) fd = wake.fd;  // the terminal sleeps on one descriptor: the first asked
    }
    if (due) {
        sleep_until_tick(ui, *due, fd);
    } else {
        ui.terminal.wait_input(LONGEST_SLEEP, fd);
    }
}

void sleep_until_tick(Tui& ui, std::uint32_t due, int fd) {
    // Rounded up so that the sleep does not end just short of the tick. The cap can end it early,
    // so callers check the clock again in a loop.
    const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(ui.clock.time_until(due));
    ui.terminal.wait_input(std::min<std::chrono::milliseconds>(timeout, LONGEST_SLEEP), fd);
}

void idle_work(Tui& ui) {
    for (const IdleTask& task : ui.idle_tasks) {
        if (task.step) task.step(ui);
    }
}

}  // namespace tui
