#include "tui/auto_repeat.h"

namespace tui {

bool auto_repeat_step(Tui& ui, AutoRepeat& repeat) {
    if (repeat.deadline == 0) {
        repeat.deadline = ui.clock.ticks() + REPEAT_FIRST_DELAY_TICKS;
        return true;
    }
    Event pending;
    for (;;) {
        if (poll_event(ui, pending)) {
            repeat.deadline = 0;
            return false;
        }
        const std::uint32_t now = ui.clock.ticks();
        // Compared as a difference so that the wrap of the tick counter does not stall it.
        if (static_cast<std::int32_t>(now - repeat.deadline) > 0) {
            repeat.deadline = now + 1;
            return true;
        }
        wait_for_input(ui, repeat.deadline + 1);
    }
}

}  // namespace tui
