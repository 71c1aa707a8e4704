/*
 * Splits a file into lines through one block buffer. next() takes text from the buffer and calls
 * refill() when it is used up; seek() moves within the buffer or empties it. buffer_start_ is the
 * file position of the buffer's first byte.
 */
#include "xlat/line_reader.h"

#include <algorithm>
#include <cstring>

namespace xlat {

namespace {
constexpr std::size_t BLOCK_SIZE = 64 * 1024;
// Enough for one line of the exports (254 characters and a line feed) in a single read.
constexpr std::size_t JUMP_READ_SIZE = 256;
}  // namespace

LineReader::LineReader(platform::InputFile& file, std::function<bool()> stop)
    : file_(file), stop_(std::move(stop)), buffer_(BLOCK_SIZE) {}

void LineReader::seek(std::uint64_t position) {
    positioned_ = true;
    at_end_ = false;
    // A position inside the buffer, or just past its end, needs no new read.
    if (position >= buffer_start_ && position <= buffer_start_ + filled_) {
        cursor_ = static_cast<std::size_t>(position - buffer_start_);
        return;
    }
    buffer_start_ = position;
    cursor_ = 0;
    filled_ = 0;
    // Makes the next read a short one, since a jump may want a single line; reads after it are
    // full blocks again.
    jumped_ = true;
}

bool LineReader::refill() {
    buffer_start_ += filled_;
    cursor_ = 0;
    filled_ = 0;
    std::size_t want = jumped_ ? JUMP_READ_SIZE : BLOCK_SIZE;
    jumped_ = false;
    const std::size_t n = positioned_ ? file_.read_at(buffer_start_, buffer_.data(), want)
                                      : file_.read(buffer_.data(), want);
    // at_end_ stays false on a failure, which is how next() tells an error from the end.
    if (n == 0 && file_.read_failed()) return false;
    if (n == 0) at_end_ = true;
    filled_ = n;
    return true;
}

LineReader::Result LineReader::next(std::string& line, std::size_t max_kept) {
    line.clear();
    bool any = false;
    for (;;) {
        if (cursor_ == filled_) {
            // Only a line that goes on past a block asks: the callers check once per line.
            if (any && !at_end_ && stop_ && stop_()) return Result::stopped;
            if (at_end_ || !refill()) {
                if (!at_end_) return Result::error;
                return any ? Result::final_piece : Result::end;
            }
            if (filled_ == 0) return any ? Result::final_piece : Result::end;
        }
        const char* start = buffer_.data() + cursor_;
        std::size_t available = filled_ - cursor_;
        const void* found = std::memchr(start, '\n', available);
        std::size_t length =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
        // Text beyond max_kept is skipped but still consumed: a 300-character line with max_kept
        // 254 yields 254, and the next call starts on the following line.
        if (line.size() < max_kept) line.append(start, std::min(length, max_kept - line.size()));
        any = true;
        if (found) {
            cursor_ += length + 1;
            return Result::line;
        }
        cursor_ = filled_;
    }
}

}  // namespace xlat
