// Tones of the PC speaker: two ticks long, keys typed meanwhile thrown away.

#include "tui/tui.h"

namespace tui {
namespace {

constexpr unsigned LOWEST_TONE = 50;
constexpr unsigned HIGHEST_TONE = 15000;
constexpr std::uint32_t TONE_TICKS = 2;

void discard_keys(Tui& ui) {
    ui.terminal.shift_flags();  // lets keys behind a shift change come through to be dropped
    while (ui.terminal.key_waiting())
        ui.terminal.read_key();
}

}  // namespace

void beep(Tui& ui, unsigned frequency) {
    if (frequency < LOWEST_TONE || frequency > HIGHEST_TONE) return;
    ui.terminal.tone_start(frequency);
    const std::uint32_t start = ui.clock.ticks();
    for (;;) {
        discard_keys(ui);
        if (ui.clock.ticks() - start >= TONE_TICKS) break;
        sleep_until_tick(ui, start + TONE_TICKS);
    }
    ui.terminal.tone_stop();
}

}  // namespace tui
