#include "platform/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/end_request.h"

namespace platform {

void TerminalOutput::write(std::string_view bytes) {
    while (!bytes.empty() && !failed_) {
        if (end_request::pending() && !(ending_deadline_ && Clock::now() < *ending_deadline_))
            return;
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EINTR)) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            // The terminal has gone: nothing is shown any more, and the program ends as at
            // a hang-up.
            failed_ = true;
            end_request::record_hangup();
        }
    }
}

}  // namespace platform
