#pragma once
// Where no tone generator can be used the terminal bell stands in for tones, but a tone
// string (a run of short tones back to back) must ring it only once: a bell rings only
// after the speaker has been quiet for a while.

#include <chrono>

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

}  // namespace platform
