#pragma once
// Reads the lines of a text file through an open file, keeping memory to one buffer:
// sequential reads fill it in large blocks, and a jump to a line elsewhere in the file (the
// write pass re-reads the export line by line in sorted order) reads only about one line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace xlat {

class LineReader {
  public:
    enum class Result {
        line,         // a line that ended with its line feed
        final_piece,  // text at the end of the file without a line feed: not a line
        end,          // nothing more
        error,        // the file could not be read
        stopped,      // stop() said so inside a line that goes on past a block
    };

    // Does not take ownership of the file. stop, when given, is asked before each further block
    // of a line that goes on past a block, so that Ctrl-C is acted on inside a line of any
    // length (callers check between lines themselves).
    explicit LineReader(platform::InputFile& file, std::function<bool()> stop = {});

    // The next line without its line feed, cut to its first max_kept characters; the rest
    // of a longer line is read and dropped, so it never comes back as a line of its own.
    Result next(std::string& line, std::size_t max_kept);

    // Byte position in the file of the next line next() returns.
    std::uint64_t position() const { return buffer_start_ + cursor_; }
    // Continues reading at a byte position.
    void seek(std::uint64_t position);

  private:
    bool refill();

    platform::InputFile& file_;
    std::function<bool()> stop_;
    std::vector<char> buffer_;
    std::uint64_t buffer_start_ = 0;  // file position of buffer_[0]
    std::size_t cursor_ = 0;
    std::size_t filled_ = 0;
    bool positioned_ = false;  // reads go by explicit position once seek() was used, so
                               // that several readers may share one file
    bool jumped_ = false;      // the last seek left the buffer: read only about one line
    bool at_end_ = false;
};

}  // namespace xlat
