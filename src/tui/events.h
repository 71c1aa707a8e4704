#pragma once
// Every input reaches the program as an Event from one small queue. The poll turns keys,
// shift-key changes and mouse activity into events, does the idle work on every call (a
// print feed step, the caller's idle tasks), opens help on F1 and on a click on the HELP hint,
// and cascades Ctrl+C as Esc through every open dialog back to the main loop.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/key_codes.h"
#include "platform/terminal.h"
#include "tui/event_queue.h"

namespace tui {

struct Tui;

// The toolkit names keys by the platform's key codes (KEY_ESC, letter_key('Y'), ...).
using namespace platform::key_codes;

// Made by the program, never by the keyboard: cancels every open dialog.
inline constexpr std::uint16_t KEY_CANCEL_ALL = 0xFFFF;

// The help text of the operation in progress: a null-terminated list of text lines.
using HelpText = const char* const*;

// One timer tick, rounded up.
inline constexpr std::chrono::milliseconds ONE_TICK{55};
// The longest a wait for input sleeps when nothing is due: input, a signal or the print port
// wake it long before in practice.
inline constexpr std::chrono::seconds LONGEST_SLEEP{10};
// A second press of the left button this many ticks or more after the first is no double click.
inline constexpr std::uint32_t DOUBLE_CLICK_TICKS = 5;

// What the mouse operations know of the pointer device.
struct MouseTracking {
    bool initialised = false;
    bool present = false;
    platform::MouseState last{};  // the state the last pointer_poll saw
    bool show_requested = true;   // the last request passed on: show or hide
    int requests_passed = 0;      // show/hide requests actually passed on (bookkeeping)
};

struct EventState {
    EventQueue queue;

    std::uint8_t last_shift = 0;  // flags recorded with the last event the poll made
    bool mouse_released = false;  // set by any mouse event with the left button up
    std::uint32_t last_press_tick = 0;
    bool pressed_before = false;  // no double click before a first press

    HelpText help_context = nullptr;
    bool main_loop_waiting = false;

    MouseTracking mouse;
};

// Appends a copy of the event to the queue.
void push_event(Tui& ui, const Event& ev);
// Puts a copy of the event in front of the queue, to be read next: an event taken too early
// goes back where it was. Dropped, like push_event's, when the queue is full.
void unget_event(Tui& ui, const Event& ev);
// True with a copy of the next event in ev (it stays queued), false when none. Does the
// idle work.
bool poll_event(Tui& ui, Event& ev);
// Waits for the next event, removes it, returns its type. Never spins: with
// nothing to report it sleeps in the terminal until the next tick or input.
EventType wait_event(Tui& ui, Event& ev);
// Shows the pointer and waits for a key, a mouse press or EventType::quit.
void wait_key_or_click(Tui& ui);

// First lets an idle task with a question ask it (and returns when one did). Else sleeps
// in the terminal until input arrives or the next thing is due: what the idle tasks ask (a
// redraw of the clock, a printer port ready, the next look at a busy printer), or the tick
// `due` when given (an auto-repeat step). Nothing due: LONGEST_SLEEP.
void wait_for_input(Tui& ui, std::optional<std::uint32_t> due = std::nullopt);
// The terminal's wait until the tick `due` (or input, or the print port when fd >= 0).
void sleep_until_tick(Tui& ui, std::uint32_t due, int fd = -1);
// Acts on a pending request to end the session (a hang-up, SIGTERM); long work calls it as it
// goes, as every poll does. Does not return when it ends the program.
void check_end_request(Tui& ui);
// One step of each idle task.
void idle_work(Tui& ui);

// Each is false when there is no pointer device.
// Looks for the device (once, on first use of any of these); true when there is one.
bool pointer_init(Tui& ui);
// True when position or buttons differ from the last call (values filled).
bool pointer_poll(Tui& ui, int& col, int& row, unsigned& buttons);
bool pointer_read(Tui& ui, int& col, int& row, unsigned& buttons);
bool pointer_show(Tui& ui);
bool pointer_hide(Tui& ui);
bool pointer_move_to(Tui& ui, int col, int row);

}  // namespace tui
