#pragma once
// Waiting for a printer port's descriptor to take output, up to a limit: the headless
// display's waits use it while a real helper program reads the port.

#include <chrono>

namespace platform {

// Returns once fd takes output, or after limit.
void wait_until_writable(int fd, std::chrono::milliseconds limit);

}  // namespace platform
