#pragma once
// Reading the dot-matrix template files: a sequence of records, each a prefix of printer
// commands (typically CR, ESC J n for the band's feed and ESC $ nL nH for its horizontal
// position) followed by an ESC/P bit-image command whose columns are run-length coded in
// 4-byte units: a repeat count, then the 3 bytes of one 24-dot column. The reader expands
// one record at a time, shifting it by the margins.
//
// In the prefix the parameter bytes of ESC $ and ESC J are skipped as parameters, so a
// position or feed that happens to be the byte of "*" or "@" is never taken for the
// graphics command or the end mark.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace print {

inline constexpr std::size_t TEMPLATE_BUFFER_SIZE = 6000;

enum class RecordResult {
    record,   // one record expanded
    end,      // end of the template: the file's end, or an "@" after the first record
    damaged,  // the record breaks the format; nothing of it is used
};

struct TemplateRecord {
    std::string bytes;                // prefix, inserted commands, graphics header, columns
    std::size_t graphics_offset = 0;  // where the graphics header starts in bytes
    // Where the inserted top-margin feed byte is (first record only), or npos.
    std::size_t inserted_feed_offset = std::string::npos;
};

class TemplateReader {
  public:
    // Takes the 6000-byte read buffer; buffer_ok() says whether that succeeded.
    TemplateReader(int top_offset, int left_offset, bool fail_buffer = false);
    bool buffer_ok() const { return buffer_ != nullptr; }

    // The file to read; the reader starts at its beginning.
    void open(platform::InputFile& file);
    // Back to the start of the file, counting records from the first again.
    void reset();

    // Expands the next record into `record` (replacing its contents).
    RecordResult read_template_record(TemplateRecord& record);

  private:
    platform::InputFile* file_ = nullptr;
    std::uint64_t position_ = 0;
    std::uint64_t length_ = 0;
    int record_count_ = 0;
    int top_offset_;
    int left_offset_;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

}  // namespace print
