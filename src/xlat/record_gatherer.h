#pragma once
// Turns lines of the vehicle export, found by their byte positions, into lookup records.
// In sorted order the positions jump all over the export, one small read each; a block of
// records is gathered by several threads at once, each reading its share of the lines, so
// that the reads overlap.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/files.h"

namespace xlat {

// One record from a line's data (without its line feed): a CR that ends the data is part of
// the line end; the data is cut or padded with blanks to 198 characters; CR LF follows.
void format_record(std::string_view line, char* record);

enum class Gathered { done, failed, stopped };

class RecordGatherer {
  public:
    // Reads the export through the open file (not taken over), by position, from every
    // thread: the file opened is the file read, never opened again by name. stop, when given, is
    // asked from the calling thread only, at least every 50 ms and inside long lines, so
    // that Ctrl-C is acted on within a block. threads 0 picks one per processor, at most 8.
    explicit RecordGatherer(platform::InputFile& export_file, std::function<bool()> stop = {},
                            unsigned threads = 0);

    // Writes the records of the lines at `offsets` to `records`, 200 bytes each, in the
    // order given. failed when a line cannot be read again.
    Gathered gather(std::span<const std::uint64_t> offsets, char* records) const;

  private:
    platform::InputFile& file_;
    std::function<bool()> stop_;
    unsigned threads_;
};

}  // namespace xlat
