#pragma once
// The result viewer's reader: the line table of a result file and the fetch of one line.
// A line is what one read of at most 89 characters gives (up to and including the line
// feed; a longer line is taken as several). The end of the file counts as one more line of
// length 0. At most MAX_RESULT_LINES lines are indexed; the table keeps one length and one
// start per line, so memory does not grow with the file beyond those 10000 entries.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace search {

inline constexpr std::size_t MAX_RESULT_LINES = 10000;
inline constexpr char RESULT_LIMIT_MESSAGE[] =
    "Remainder of List is larger than this program can handle.";

class ResultFileReader {
  public:
    // Takes the open file and reads it once from the start to build the line table.
    explicit ResultFileReader(std::unique_ptr<platform::InputFile> file);

    // Lines in the table, counting the empty end line when the end was met.
    std::size_t line_count() const { return lengths_.size(); }
    // The number of the empty end line (last_line_index); the number of lines when the
    // limit stopped the indexing before the end.
    std::size_t last_line_index() const { return end_met_ ? lengths_.size() - 1 : lengths_.size(); }
    // Whether the end of the file was met (false when more than MAX_RESULT_LINES lines).
    bool end_met() const { return end_met_; }
    // The position just after the last line indexed.
    std::uint64_t end_position() const { return end_position_; }

    // The byte length of line k (0 to 89; 0 for the end line) and its first byte's position.
    std::uint8_t length(std::size_t k) const { return lengths_.at(k); }
    std::uint64_t start(std::size_t k) const { return starts_.at(k); }

    // The text of line k without its trailing CR and LF characters; empty for the end line
    // or a line past the table, or when the file can no longer be read.
    std::string line(std::size_t k);

  private:
    std::unique_ptr<platform::InputFile> file_;
    std::vector<std::uint8_t> lengths_;
    std::vector<std::uint32_t> starts_;  // 10000 lines of at most 89 bytes fit in 32 bits
    bool end_met_ = false;
    std::uint64_t end_position_ = 0;
};

}  // namespace search
