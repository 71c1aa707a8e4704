#pragma once
// The repeat of a held scroll-bar arrow: one step at once, the next about a third of a
// second later, then about every tick, until an event (the button's release) arrives.

#include <cstdint>

#include "tui/tui.h"

namespace tui {

// The tick count of the next repeat step; 0 while no repeat runs.
struct AutoRepeat {
    std::uint32_t deadline = 0;
};

inline constexpr std::uint32_t REPEAT_FIRST_DELAY_TICKS = 5;

// True when the next step is due (at once when no repeat runs), false when an event arrived
// first: the event stays queued and the repeat ends.
bool auto_repeat_step(Tui& ui, AutoRepeat& repeat);

}  // namespace tui
