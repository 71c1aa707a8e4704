/*
 * Passes output and key requests on to the platform console and derives ticks from the time since
 * construction. Key reads turn an absent key into -1, which callers can compare with character
 * codes without a clash.
 */
#include "xlat/standard_console.h"

#include <string>

namespace xlat {

StandardConsole::StandardConsole()
    : start_(std::chrono::steady_clock::now()),
      error_is_console_(platform::standard_error_is_console()) {}

void StandardConsole::out(std::string_view text) {
    console_.write(text);
}

void StandardConsole::err(std::string_view text) {
    std::string shown(text);
    if (error_is_console_) {
        for (std::size_t at = shown.find('\xC4'); at != std::string::npos;
             at = shown.find('\xC4', at)) {
            // The replacement is E2 94 80 in UTF-8 and holds no C4 byte, so searching again from
            // the same place moves on instead of replacing its own output.
            shown.replace(at, 1, "\u2500");
        }
    }
    console_.write_error(shown);
}

// Ctrl-C cuts the wait, as a key that is not Enter.
int StandardConsole::read_key() {
    const std::optional<unsigned char> key = platform::read_key_catching_interrupt();
    return key ? *key : -1;
}

void StandardConsole::discard_waiting_key() {
    platform::discard_waiting_key();
}

std::uint32_t StandardConsole::ticks() {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // 1193180 / 65536 ticks a second, the PC timer's rate.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(us) * 1193180ULL /
                                      (65536ULL * 1000000ULL));
}

}  // namespace xlat
