#pragma once
// The console GLMSXLAT runs at: standard output and error, one key from standard input
// without echo, and a tick count from the monotonic clock. On a console the spinner's code
// page 437 line (0xC4) is shown as the Unicode box-drawing line; elsewhere the bytes go out
// as written.

#include <chrono>

#include "platform/console.h"
#include "xlat/console.h"

namespace xlat {

class StandardConsole final : public XlatConsole {
  public:
    StandardConsole();
    void out(std::string_view text) override;
    void err(std::string_view text) override;
    int read_key() override;
    void discard_waiting_key() override;
    std::uint32_t ticks() override;

  private:
    platform::StandardConsole console_;
    std::chrono::steady_clock::time_point start_;
    bool error_is_console_;
};

}  // namespace xlat
