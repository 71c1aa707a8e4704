// Reading one key from a descriptor: poll(2) for the timeouts, read(2) a byte at a time.

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console_key_reader.h"

namespace platform {
namespace {
constexpr char ESC = 0x1B;
}  // namespace

ConsoleKey read_console_key(int fd, const ConsoleKeyOptions& options) {
    ConsoleKey key;
    for (;;) {
        int timeout = -1;
        if (!key.bytes.empty()) {
            // Escape alone (or Esc typed twice) may be all there is; a sequence begun is not.
            const bool escapes_only = key.bytes.find_first_not_of(ESC) == std::string::npos;
            timeout = static_cast<int>(escapes_only ? options.escape_timeout.count()
                                                    : options.rest_timeout.count());
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {options.wake_fd, POLLIN, 0}};
        const nfds_t count = options.wake_fd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno != EINTR) return key;
            if (options.signals_interrupt) {
                key.result = ConsoleKeyResult::interrupted;
                return key;
            }
            continue;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            key.result = ConsoleKeyResult::woken;
            return key;
        }
        if (ready == 0) {  // nothing more came: the key is what has arrived
            key.result = ConsoleKeyResult::key;
            return key;
        }
        char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR && !options.signals_interrupt) continue;
        if (n < 0 && errno == EINTR) {
            key.result = ConsoleKeyResult::interrupted;
            return key;
        }
        if (n <= 0) {
            key.result = key.bytes.empty() ? ConsoleKeyResult::end_of_input : ConsoleKeyResult::key;
            return key;
        }
        key.bytes += byte;
        if (console_key_complete(key.bytes)) {
            key.result = ConsoleKeyResult::key;
            return key;
        }
    }
}

}  // namespace platform
