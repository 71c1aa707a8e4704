#include "search/auto_repeat.h"

namespace search {

int auto_repeat_step(tui::Tui& ui, AutoRepeat& repeat) {
    if (repeat.deadline == 0) {
        repeat.deadline = ui.clock.ticks() + FIRST_REPEAT_TICKS;
        return 1;
    }
    tui::Event pending;
    for (;;) {
        if (tui::poll_event(ui, pending)) {
            repeat.deadline = 0;
            return 0;
        }
        const std::uint32_t now = ui.clock.ticks();
        // Compared as a difference so that the wrap of the tick counter does not stall it.
        if (static_cast<std::int32_t>(now - repeat.deadline) > 0) {
            repeat.deadline = now + 1;
            return 1;
        }
        tui::wait_for_input(ui);
    }
}

}  // namespace search
