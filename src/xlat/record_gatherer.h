#pragma once
// Turns lines of the vehicle export, found by their byte positions, into lookup records.
// In sorted order the positions jump all over the export, one small read each; a block of
// records is gathered by several threads at once, each reading its share of the lines, so
// that the reads overlap.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace xlat {

// One record from a line's data (without its line feed): a CR that ends the data is part of
// the line end; the data is cut or padded with blanks to 198 characters; CR LF follows.
void format_record(std::string_view line, char* record);

class RecordGatherer {
  public:
    // Reads the export through export_fd (not taken over) or, so that threads do not
    // contend for one open file, through a descriptor of its own per thread opened from
    // export_path. threads 0 picks one per processor, at most 8.
    RecordGatherer(int export_fd, std::filesystem::path export_path, unsigned threads = 0);

    // Writes the records of the lines at `offsets` to `records`, 200 bytes each, in the
    // order given. False when a line cannot be read again.
    bool gather(std::span<const std::uint64_t> offsets, char* records) const;

  private:
    int fd_;
    std::filesystem::path path_;
    unsigned threads_;
};

}  // namespace xlat
