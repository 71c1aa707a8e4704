#pragma once
// The bytes sent to the terminal. A write that blocks because the terminal takes nothing
// is interrupted by the end request's timer once a request is taken (end_request.h); from
// then on nothing is written but what gives the display back, until its deadline. A
// terminal that has gone is recorded as a hang-up, and nothing is written to it any more.

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

class TerminalOutput {
  public:
    using Clock = std::chrono::steady_clock;

    // Writes go to `fd` from now on, none failed yet.
    void attach(int fd) {
        fd_ = fd;
        failed_ = false;
    }
    void detach() { fd_ = -1; }
    int fd() const { return fd_; }
    // The display is given back at a request to end: writes go on until `deadline`.
    void give_back_until(Clock::time_point deadline) { ending_deadline_ = deadline; }

    void write(std::string_view bytes);

  private:
    int fd_ = -1;
    bool failed_ = false;
    std::optional<Clock::time_point> ending_deadline_;
};

}  // namespace platform
