/*
 * Asks a descriptor whether it takes output and sends single bytes to a socket, without waiting in
 * either case.
 */
#include "platform/port_io.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {

std::optional<bool> poll_writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, 0);
    if (r < 0) {
        // A signal cut the poll short, which says nothing about the device, so this is not a
        // failure.
        if (errno == EINTR) return false;
        return std::nullopt;
    }
    if (r == 0) return false;
    // Tested before POLLOUT, because poll can report both once the peer has gone.
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return std::nullopt;
    return (p.revents & POLLOUT) != 0;
}

PortWrite send_byte(int fd, std::uint8_t byte) {
    for (;;) {
        const ssize_t n = ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == 1) return PortWrite::written;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return PortWrite::not_ready;
        return PortWrite::failed;
    }
}

}  // namespace platform
