#pragma once
// Time as the program sees it: the PC timer tick (18.2 a second) and the local calendar.
// The real clock reads the system; the headless one is set and advanced by tests.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

// A time of the system clock in the local calendar; nullopt when it has none there.
std::optional<std::tm> local_calendar_time(std::time_t when);

inline constexpr double TICKS_PER_SECOND = 1193180.0 / 65536.0;  // 18.2065

class Clock {
  public:
    virtual ~Clock() = default;
    // Ticks since the clock started; wraps like the PC's 32-bit counter.
    virtual std::uint32_t ticks() = 0;
    // How long until ticks() reaches `tick` (wrap-safe; zero when it already has), so a wait
    // can sleep until the tick something is due at instead of waking every tick.
    virtual std::chrono::nanoseconds time_until(std::uint32_t tick) = 0;
    // The first tick at whose start local_time() shows the next second: when a clock on the
    // screen changes next.
    virtual std::uint32_t next_second_tick() = 0;
    // Local date and time now (tm_year since 1900, tm_mon 0-11, tm_yday 0-based).
    virtual std::tm local_time() = 0;
};

// The computer's clock.
class SystemClock final : public Clock {
  public:
    SystemClock();
    std::uint32_t ticks() override;
    std::chrono::nanoseconds time_until(std::uint32_t tick) override;
    std::uint32_t next_second_tick() override;
    std::tm local_time() override;

  private:
    std::int64_t start_ns_;
};

// A clock that tests set: a fixed local time that moves only with advance().
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::tm now) : now_(now) { normalise(); }
    std::uint32_t ticks() override { return ticks_; }
    std::chrono::nanoseconds time_until(std::uint32_t tick) override;
    std::uint32_t next_second_tick() override;
    std::tm local_time() override;
    void set_local_time(std::tm now) {
        now_ = now;
        elapsed_ticks_ = 0;
        normalise();
    }
    // Advance by whole ticks; the calendar follows (18.2 ticks to the second).
    void advance(std::uint32_t ticks) {
        ticks_ += ticks;
        elapsed_ticks_ += ticks;
    }

  private:
    void normalise();
    std::tm now_;
    std::uint32_t ticks_ = 1;
    std::uint64_t elapsed_ticks_ = 0;
};

// A local date and time for tests: year (four digits), month 1-12, day, hour, minute, second.
std::tm make_local_time(int year, int month, int day, int hour = 12, int minute = 0,
                        int second = 0);

}  // namespace platform
