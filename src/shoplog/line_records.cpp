/*
 * Copies lines to and from fixed-size records: append_records fills a list from a file's bytes,
 * and write_records does the reverse through an atomic write.
 */
#include "shoplog/line_records.h"

#include <cstring>
#include <memory>

namespace shoplog {

void append_records(LineList& list, std::string_view bytes, std::size_t record_size) {
    std::size_t offset = 0;
    // The offset never passes the end, so the subtraction cannot wrap; 200 bytes of 78-byte
    // records give two lines and leave 44 bytes unused.
    while (list.count < MAX_LINES && bytes.size() - offset >= record_size) {
        auto line = std::make_unique<VehicleLine>();  // value-initialised: all zero
        std::memcpy(line.get(), bytes.data() + offset, record_size);
        list.lines[static_cast<std::size_t>(list.count++)] = std::move(line);
        offset += record_size;
    }
}

bool write_records(const LineList& list, std::size_t record_size, platform::Files& files,
                   std::string_view name, std::string_view replaces,
                   std::optional<platform::FileIdentity>* written) {
    auto out = files.write_atomic(name, replaces);
    if (!out) return false;
    for (int i = 0; i < list.count; ++i) {
        if (!out->write(&list[i], record_size)) break;
    }
    if (!out->commit()) return false;
    // Set only after a successful commit; on failure the caller's value is untouched.
    if (written) *written = out->identity();
    return true;
}

}  // namespace shoplog
