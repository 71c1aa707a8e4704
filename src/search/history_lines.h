#pragma once
// Reading a history or result file the way the search takes it: line by line, at most 89
// characters per line (a longer line comes in pieces of 89), each line with its own line
// end. The file is read in large blocks; a line is a view into the block. Every byte is
// data: NUL, a lone CR and any other byte are kept and compared like letters.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace search {

// The most characters one read of a line takes (a 90-byte buffer with its terminator).
inline constexpr std::size_t MAX_LINE_PIECE = 89;
// The most bytes one read of the file asks for.
inline constexpr std::size_t READ_PIECE = 256 * 1024;

// One line as read: its bytes (up to and including the line feed, or 89 bytes, or what is
// left at the end of the file) and the position of its first byte in the file.
struct HistoryLine {
    std::string_view text;
    std::uint64_t position = 0;
    std::uint64_t end() const { return position + text.size(); }
};

class HistoryReader {
  public:
    // Reads from the input's current position, which the caller states as start_position
    // (the positions of the lines count from it). The block is no larger than the file.
    // before_read runs before each read of the file, a piece of at most READ_PIECE bytes at
    // a time, so that a slow file still lets the busy box move and an end request be seen.
    // The file is read as far as it reached when the reader was made: lines another program
    // appends meanwhile (a closeout) are not taken, half-written or whole.
    explicit HistoryReader(platform::InputFile& input, std::uint64_t start_position = 0,
                           std::size_t block_size = 1 << 20,
                           std::function<void()> before_read = {});

    // The next line; false at the end of the file. The view stays valid until the next call.
    bool next(HistoryLine& line);

    // Writes every byte after the last line returned, to the end of the file, unchanged.
    bool copy_rest(const std::function<bool(std::string_view)>& write);

    // The bytes held now and the file position of the first of them; a line returned by
    // next() always lies inside. Used to search many lines at once.
    std::string_view held() const { return {buffer_.get(), filled_}; }
    std::uint64_t held_position() const { return held_position_; }

  private:
    void refill();

    platform::InputFile& input_;
    std::function<void()> before_read_;
    std::uint64_t unread_;  // bytes of the file left to read
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
    std::uint64_t held_position_;
    bool at_end_ = false;
};

// Answers "does this line contain the text?" for consecutive lines of one reader with one
// fast substring search over the whole block held, instead of one search per line: the
// first occurrence at or after a line's start tells whether the line contains the text.
class OccurrenceFinder {
  public:
    explicit OccurrenceFinder(std::string_view needle) : needle_(needle) {}

    // Lines must be asked in file order; each must be the reader's latest line.
    bool contains(const HistoryReader& reader, const HistoryLine& line);

  private:
    std::string needle_;
    bool found_ = false;
    std::uint64_t found_at_ = 0;      // when found_: the first occurrence from the last search
    std::uint64_t clear_before_ = 0;  // when !found_: no occurrence starts before this
};

// Whether the line begins with the text.
inline bool starts_with(std::string_view line, std::string_view text) {
    return line.substr(0, text.size()) == text;
}

// Byte comparison that ignores the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace search
