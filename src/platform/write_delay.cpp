/*
 * Turns two environment variables into waiting hooks on a Files object, one for writes and one for
 * reads. Both go through the same strict parser, and a result of 0 leaves the matching hook as it
 * was.
 */
#include "platform/write_delay.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {

namespace {

constexpr unsigned MAX_DELAY_US = 1'000'000;

// Sleeps the whole time, signals or not (sleep_for goes on after an interruption).
void pause_for(unsigned delay_us) {
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
}

}  // namespace

unsigned write_delay_from_text(const char* text) {
    if (text == nullptr) return 0;
    unsigned value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // The number must fill the whole text: "50x", "-5" and "" give 0. So does 1000001, which is
    // refused rather than cut to the limit.
    if (error != std::errc() || stop != end || value > MAX_DELAY_US) return 0;
    return value;
}

void install_write_delay_from_environment(Files& files) {
    const unsigned write_delay_us = write_delay_from_text(std::getenv(WRITE_DELAY_VARIABLE));
    if (write_delay_us != 0) {
        files.fail_write = [write_delay_us](std::uint64_t) {
            pause_for(write_delay_us);
            return false;
        };
    }
    const unsigned read_delay_us = write_delay_from_text(std::getenv(READ_DELAY_VARIABLE));
    if (read_delay_us != 0) files.slow_read = [read_delay_us] { pause_for(read_delay_us); };
}

}  // namespace platform
