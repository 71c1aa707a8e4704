/*
 * Small pieces gather in a fixed buffer, filled by write() or by a caller pairing reserve() with
 * commit(), and go out when the next does not fit. Both routes end in write_out(), which stops for
 * good once error_ is set. flush() empties the buffer even then, so reserve() keeps finding room.
 */
#include "history/output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace history {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), buffer_(std::make_unique<char[]>(capacity)) {}

OutputBuffer::~OutputBuffer() {
    flush();
}

void OutputBuffer::write(std::string_view text) {
    if (text.size() >= capacity_) {
        // Large pieces go out as they are, after what is held.
        flush();
        write_out(text.data(), text.size());
        return;
    }
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), capacity_);
        std::memcpy(reserve(n), text.data(), n);
        commit(n);
        text.remove_prefix(n);
    }
}

void OutputBuffer::write_out(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size && error_ == 0) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as EIO, or the loop could spin forever.
        if (n <= 0)
            error_ = n < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(n);
    }
}

bool OutputBuffer::flush() {
    write_out(buffer_.get(), used_);
    used_ = 0;
    return error_ == 0;
}

}  // namespace history
