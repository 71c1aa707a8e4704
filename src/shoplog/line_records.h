#pragma once
// A list's lines as the fixed records of a file: the in-shop files keep the first
// IN_SHOP_RECORD_SIZE bytes of each line, the completed files COMPLETED_RECORD_SIZE.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "shoplog/shop_log.h"

namespace shoplog {

// Appends to list the whole records of a file's bytes, up to MAX_LINES lines, as zero-filled
// full-size lines; a short record at the end is left out.
void append_records(LineList& list, std::string_view bytes, std::size_t record_size);
// Saves the list's records under name (a temporary file and a rename); false when any write
// or the rename fails, and the earlier file then stays. The new file keeps the mode, group
// and owner of the file `replaces` (the name itself when empty). With `written`, the
// identity of the file written (it stays the file's identity through later renames).
bool write_records(const LineList& list, std::size_t record_size, platform::Files& files,
                   std::string_view name, std::string_view replaces = {},
                   std::optional<platform::FileIdentity>* written = nullptr);

}  // namespace shoplog
