#pragma once
// What GLMSXLAT needs of the console: progress text on standard output, the spinner and the
// interruption message on standard error, one key read without echo, and the PC timer tick.
// The program uses the terminal's; tests record the text and script the keys.

#include <cstdint>
#include <string_view>

namespace xlat {

class XlatConsole {
  public:
    virtual ~XlatConsole() = default;
    // Standard output; shown at once, so progress and spinner appear in order.
    virtual void out(std::string_view text) = 0;
    // Standard error.
    virtual void err(std::string_view text) = 0;
    // One key without echo; -1 when no key can be read (input closed).
    virtual int read_key() = 0;
    // Reads and drops one key if one is waiting; never waits.
    virtual void discard_waiting_key() = 0;
    // Ticks of the PC timer, 18.2 a second; wraps like a 32-bit counter.
    virtual std::uint32_t ticks() = 0;
};

}  // namespace xlat
