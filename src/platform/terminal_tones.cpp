/*
 * Tries the console's tone generator first and falls back to the bell; flags set on start tell the
 * stop what there is to silence.
 */
#include "platform/terminal_tones.h"

#include "platform/terminal_linux_console.h"

namespace platform {
namespace {

constexpr unsigned LONGEST_CONSOLE_TONE_MS = 2000;

}  // namespace

void TerminalTones::start(unsigned frequency, TerminalOutput& out, bool linux_console,
                          std::string_view bell) {
    // Set even for a silent tone, so stop() still records its end and the bell's quiet gap
    // restarts there.
    on_ = true;
    if (quiet_ || frequency == 0) return;
    if (linux_console && console_tone(out.fd(), frequency, LONGEST_CONSOLE_TONE_MS)) {
        console_on_ = true;
        return;
    }
    if (bells_.tone_started(BellLimiter::Clock::now())) out.write(bell);
}

void TerminalTones::stop(TerminalOutput& out) {
    if (!on_) return;
    on_ = false;
    if (console_on_) console_tone(out.fd(), 0, 0);
    console_on_ = false;
    bells_.tone_stopped(BellLimiter::Clock::now());
}

}  // namespace platform
