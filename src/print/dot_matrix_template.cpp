/*
 * Reads a template one band at a time and expands its packed graphics into printer commands. Each
 * call starts at the saved position, copies the commands before the graphics with the margins
 * worked in, unpacks the picture data, and moves the position past what it used. The file is held
 * by pointer, so it must stay open while records are read; reset goes back to the first record
 * without a new open.
 */
#include "print/dot_matrix_template.h"

#include <new>

namespace print {
namespace {
constexpr std::uint8_t ESC = 0x1B;
}

TemplateReader::TemplateReader(int top_offset, int left_offset, bool fail_buffer)
    : top_offset_(top_offset), left_offset_(left_offset) {
    if (!fail_buffer) buffer_.reset(new (std::nothrow) std::uint8_t[TEMPLATE_BUFFER_SIZE]);
}

void TemplateReader::open(platform::InputFile& file) {
    file_ = &file;
    length_ = file.size();
    reset();
}

void TemplateReader::reset() {
    position_ = 0;
    record_count_ = 0;
}

RecordResult TemplateReader::read_template_record(TemplateRecord& record) {
    record.bytes.clear();
    record.graphics_offset = 0;
    record.inserted_feed_offset = std::string::npos;
    if (file_ == nullptr || !buffer_ || position_ >= length_) return RecordResult::end;
    if (!file_->seek(position_)) return RecordResult::damaged;
    std::size_t n = 0;
    // A read may return less than asked, so it is repeated until the buffer is full or the file
    // ends. The buffer usually holds later records too; they are read again by their own calls.
    while (n < TEMPLATE_BUFFER_SIZE) {
        const std::size_t got = file_->read(buffer_.get() + n, TEMPLATE_BUFFER_SIZE - n);
        if (got == 0) break;
        n += got;
    }
    std::uint8_t* buf = buffer_.get();
    const bool first = record_count_ == 0;

    // The prefix: up to the first "*" that is not a command parameter.
    std::size_t i = 0;
    bool shifted = false;
    bool reset_seen = false;
    const bool file_end_read = position_ + n >= length_;
    for (;;) {
        // A first record that is only a printer reset before the end of the file is a
        // template without bands.
        if (i >= n) return reset_seen && file_end_read ? RecordResult::end : RecordResult::damaged;
        const std::uint8_t b = buf[i];
        if (b == '*') break;
        if (b == '@') {
            // In a later record a printer reset marks the end of the page; in the first one it is
            // the opening reset and is kept.
            if (!first) return RecordResult::end;
            reset_seen = true;
        }
        if (b == ESC && i + 1 < n && buf[i + 1] == '$') {
            if (i + 3 >= n) return RecordResult::damaged;
            // A position of 10 with an offset of 15 becomes 25, low byte first. A record shifted
            // this way gets no added position command below.
            if (left_offset_ != 0) {
                const unsigned value =
                    (buf[i + 2] | (buf[i + 3] << 8)) + static_cast<unsigned>(left_offset_);
                buf[i + 2] = static_cast<std::uint8_t>(value & 0xFF);
                buf[i + 3] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
                shifted = true;
            }
            i += 4;
            continue;
        }
        if (b == ESC && i + 1 < n && buf[i + 1] == 'J') {
            if (i + 2 >= n) return RecordResult::damaged;
            // The feed byte is skipped unread, since a feed of 42 has the same value as "*" and
            // would end the prefix too early.
            i += 3;
            continue;
        }
        ++i;
    }
    const std::size_t star = i;
    if (star == 0 || buf[star - 1] != ESC) return RecordResult::damaged;
    const std::size_t esc = star - 1;
    if (star + 3 >= n) return RecordResult::damaged;
    const std::size_t columns = buf[star + 2] | (buf[star + 3] << 8);

    std::string& out = record.bytes;
    out.assign(reinterpret_cast<const char*>(buf), esc);
    if (left_offset_ != 0 && (first || (esc > 0 && buf[0] == '\r')) && !shifted) {
        out += "\033$";
        out.push_back(static_cast<char>(left_offset_ & 0xFF));
        out.push_back(static_cast<char>((left_offset_ >> 8) & 0xFF));
    }
    // The margin goes in once per page, and the place of its byte is recorded so that the merge
    // can tell it from the template's own feeds.
    if (first && top_offset_ != 0) {
        out += "\033J";
        record.inserted_feed_offset = out.size();
        out.push_back(static_cast<char>(top_offset_ & 0xFF));
    }
    record.graphics_offset = out.size();
    out.append(reinterpret_cast<const char*>(buf + esc), 5);

    // A column of 24 pins takes 3 bytes. The data comes in groups of a count and one column: a
    // count of 100 writes that column 100 times, 300 bytes from 4. The groups must add up to
    // exactly the column count in the command.
    const std::size_t needed = 3 * columns;
    if (out.size() + needed > TEMPLATE_BUFFER_SIZE) return RecordResult::damaged;
    std::size_t p = esc + 5;
    std::size_t produced = 0;
    while (produced < needed) {
        if (p + 4 > n) return RecordResult::damaged;  // truncated, or longer than the buffer
        const std::size_t repeat = buf[p];
        if (produced + 3 * repeat > needed) return RecordResult::damaged;
        for (std::size_t k = 0; k < repeat; ++k)
            out.append(reinterpret_cast<const char*>(buf + p + 1), 3);
        produced += 3 * repeat;
        p += 4;
    }
    // Only the bytes used are counted, not all that were read, so the next call starts right at
    // the following record.
    position_ += p;
    ++record_count_;
    return RecordResult::record;
}

}  // namespace print
