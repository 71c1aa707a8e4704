#pragma once
// Signs that time passes: the clock in the top band, the print progress in its place while
// a job prints, and the "Please Wait..." box with its moving line of shades.

#include <cstdint>

#include "tui/idle_tasks.h"
#include "tui/screen.h"

namespace tui {

struct Tui;

// The shade characters of the busy box, in phase order: light, medium, dark.
inline constexpr std::uint8_t BUSY_SHADES[3] = {0xB0, 0xB1, 0xB2};

struct ProgressState {
    std::uint32_t next_clock_tick = 0;  // 0 so that the first idle call draws the clock

    bool wait_shown = false;
    std::uint32_t wait_last_tick = 0;
    int wait_steps = 0;
    int shade_phase = 0;  // kept from one box to the next
    TextState wait_saved_state{};
    std::uint16_t wait_saved_cursor_shape = 0;
    std::uint32_t frame_tick = 0;  // the tick of the last frame sent while the box is up
};

// Redraws the time of day in row 1, columns 2 to 10, once a second: at the first tick of each
// new second (next_clock_tick).
void show_clock(Tui& ui);
// The clock as an idle task: drawn when due, except while a print job shows its progress in
// its place.
IdleTask clock_task();
// "Page %d of %d: %d%%" at the left of row 1 (cut at column 18); a negative percent puts
// the band back there.
void show_print_progress(Tui& ui, int percent, int current_page, int page_count);
// on != 0 opens the box or advances it one step; on == 0 closes it. While the box is up the
// screen is sent as it changes (one frame a tick at most) and a request to end the session is
// acted on at every step.
void please_wait(Tui& ui, int on);

}  // namespace tui
