/*
 * Cuts a file into short lines that are views into one block buffer, and tests those lines for a
 * text by searching the whole block. Taking a line may refill the buffer and move its bytes, so a
 * line has to be tested before the next one is taken. The finder remembers file positions, not
 * buffer offsets, so what it learned stays valid across a refill.
 */
#include "search/history_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_search.h"

namespace search {
namespace {

// From the input's position to its end as it is now; no limit when it cannot tell.
std::uint64_t bytes_to_end(platform::InputFile& input) {
    const std::optional<std::uint64_t> at = input.position();
    if (!at) return UINT64_MAX;
    const std::uint64_t size = input.size();
    return size > *at ? size - *at : 0;
}

}  // namespace

// The capacity is the file size plus one, but at least 356 bytes. For a 1000-byte file read from
// its start the spare byte keeps the first refill looping until it sees the end. The members
// initialise in declaration order, so capacity_ must stay declared before buffer_.
HistoryReader::HistoryReader(platform::InputFile& input, std::uint64_t start_position,
                             std::size_t block_size, std::function<void()> before_read)
    : input_(input),
      before_read_(std::move(before_read)),
      unread_(bytes_to_end(input)),
      capacity_(static_cast<std::size_t>(std::clamp<std::uint64_t>(
          input.size() + 1, 4 * MAX_LINE_PIECE, std::max(block_size, 4 * MAX_LINE_PIECE)))),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)),
      held_position_(start_position) {}

// Keeps the unread tail, moved to the front, and fills the rest of the block.
void HistoryReader::refill() {
    std::size_t tail = filled_ - next_;
    if (next_ > 0 && tail > 0) std::memmove(buffer_.get(), buffer_.get() + next_, tail);
    // Keeps held_position_ + next_ unchanged: 1000 + 300 becomes 1300 + 0.
    held_position_ += next_;
    next_ = 0;
    filled_ = tail;
    while (filled_ < capacity_) {
        const std::size_t piece = static_cast<std::size_t>(
            std::min<std::uint64_t>({capacity_ - filled_, READ_PIECE, unread_}));
        std::size_t n = 0;
        if (piece > 0) {
            if (before_read_) before_read_();
            n = input_.read(buffer_.get() + filled_, piece);
        }
        if (n == 0) {
            at_end_ = true;
            break;
        }
        filled_ += n;
        unread_ -= n;
    }
}

bool HistoryReader::next(HistoryLine& line) {
    // Refilling while less than a full piece is left keeps the block's end from splitting a line;
    // only the end of the file can.
    if (filled_ - next_ < MAX_LINE_PIECE && !at_end_) refill();
    std::size_t left = filled_ - next_;
    if (left == 0) return false;
    const char* start = buffer_.get() + next_;
    std::size_t limit = std::min(left, MAX_LINE_PIECE);
    const void* lf = std::memchr(start, '\n', limit);
    std::size_t length =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1 : limit;
    line.text = std::string_view(start, length);
    line.position = held_position_ + next_;
    next_ += length;
    return true;
}

bool HistoryReader::copy_rest(const std::function<bool(std::string_view)>& write) {
    for (;;) {
        if (next_ < filled_ && !write(std::string_view(buffer_.get() + next_, filled_ - next_)))
            return false;
        // With nothing left unread, the refill moves no tail and can use the whole block.
        next_ = filled_;
        if (at_end_) return true;
        refill();
    }
}

bool OccurrenceFinder::contains(const HistoryReader& reader, const HistoryLine& line) {
    const std::size_t n = needle_.size();
    if (n == 0) return true;
    if (line.text.size() < n) return false;
    // The remembered find is the first at or after this line's start, so it decides alone. With a
    // line at 100 to 150 and five bytes found at 148, the end 153 lies past the line and the
    // answer is no.
    if (found_ && found_at_ >= line.position) return found_at_ + n <= line.end();
    if (!found_ && clear_before_ + n > line.end()) return false;

    // Search the rest of the block from the line's start (or from where the last search
    // ended without a find).
    std::uint64_t from = std::max(line.position, found_ ? line.position : clear_before_);
    std::string_view held = reader.held();
    std::size_t offset = static_cast<std::size_t>(from - reader.held_position());
    const std::size_t hit = platform::find_bytes(held, needle_, offset);
    if (hit != std::string_view::npos) {
        found_ = true;
        found_at_ = reader.held_position() + hit;
        return found_at_ + n <= line.end();
    }
    found_ = false;
    // The last n - 1 bytes may begin an occurrence that the next block completes. With 1000 bytes
    // held from position 0 and n = 5, starts up to 995 are ruled out and the next search begins at
    // 996.
    clear_before_ = std::max(from, reader.held_position() + held.size() - n + 1);
    return false;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace search
