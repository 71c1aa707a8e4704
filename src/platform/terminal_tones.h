#pragma once
// Where no tone generator can be used the terminal bell stands in for tones, but a tone
// string (a run of short tones back to back) must ring it only once: a bell rings only
// after the speaker has been quiet for a while.

#include <chrono>
#include <string_view>

#include "platform/terminal_output.h"

namespace platform {

class BellLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    explicit BellLimiter(Clock::duration quiet_gap = std::chrono::milliseconds(275))
        : quiet_gap_(quiet_gap) {}

    // A tone starts now: true when the bell is to ring for it.
    bool tone_started(Clock::time_point now) {
        const bool ring = !heard_ || now - last_activity_ >= quiet_gap_;
        heard_ = true;
        last_activity_ = now;
        return ring;
    }
    void tone_stopped(Clock::time_point now) {
        heard_ = true;
        last_activity_ = now;
    }

  private:
    Clock::duration quiet_gap_;
    bool heard_ = false;
    Clock::time_point last_activity_{};
};

// The tones of the real terminal: the Linux console's tone generator where it can be
// used, else the terminal's bell, at most once a run of tones; silent when quiet.
class TerminalTones {
  public:
    explicit TerminalTones(bool quiet) : quiet_(quiet) {}

    // A tone of `frequency` (0: silence) starts on the terminal behind `out`.
    void start(unsigned frequency, TerminalOutput& out, bool linux_console, std::string_view bell);
    void stop(TerminalOutput& out);

  private:
    bool quiet_;
    bool on_ = false;
    bool console_on_ = false;
    BellLimiter bells_;
};

}  // namespace platform
