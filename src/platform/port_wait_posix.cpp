/*
 * Sleeps in a single poll, which a signal or descriptor error also ends early.
 */
#include <poll.h>

#include "platform/port_wait.h"

namespace platform {

void wait_until_writable(int fd, std::chrono::milliseconds limit) {
    pollfd port{fd, POLLOUT, 0};
    ::poll(&port, 1, static_cast<int>(limit.count()));
}

}  // namespace platform
