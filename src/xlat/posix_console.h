#pragma once
// The terminal's console for GLMSXLAT: standard output and error, one key from standard
// input without echo (raw mode when it is a terminal), and a tick count from the monotonic
// clock. On a terminal the spinner's code page 437 line (0xC4) is shown as the Unicode
// box-drawing line; elsewhere the bytes go out as written.

#include <chrono>

#include "xlat/console.h"

namespace xlat {

class PosixConsole final : public XlatConsole {
  public:
    PosixConsole();
    void out(std::string_view text) override;
    void err(std::string_view text) override;
    int read_key() override;
    void discard_waiting_key() override;
    std::uint32_t ticks() override;

  private:
    std::chrono::steady_clock::time_point start_;
    bool error_is_terminal_;
};

}  // namespace xlat
