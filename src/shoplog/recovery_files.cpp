#include "shoplog/recovery_files.h"

#include <cstring>
#include <optional>

namespace shoplog {
namespace {

bool write_records(const LineList& list, std::size_t record_size, platform::Files& files,
                   std::string_view name) {
    auto out = files.write_atomic(name);
    if (!out) return false;
    for (int i = 0; i < list.count; ++i) {
        if (!out->write(&list[i], record_size)) break;
    }
    return out->commit();
}

// The whole records of a file as zero-filled full-size lines; nullopt when it cannot be read.
std::optional<LineList> read_records(const platform::Files& files, std::string_view name,
                                     std::size_t record_size) {
    auto bytes = files.read_all(name, MAX_LINES * record_size);
    if (!bytes) return std::nullopt;
    LineList list;
    for (std::size_t offset = 0; list.count < MAX_LINES && bytes->size() - offset >= record_size;
         offset += record_size) {
        auto line = std::make_unique<VehicleLine>();
        std::memcpy(line.get(), bytes->data() + offset, record_size);
        list.lines[static_cast<std::size_t>(list.count++)] = std::move(line);
    }
    return list;
}

}  // namespace

bool write_recovery_files(const ShopLog& log, platform::Files& files) {
    if (write_records(log.completed_lines, COMPLETED_RECORD_SIZE, files,
                      RECOVERY_COMPLETED_FILE_NAME) &&
        write_records(log.in_shop_lines, IN_SHOP_RECORD_SIZE, files, RECOVERY_IN_SHOP_FILE_NAME)) {
        return true;
    }
    discard_recovery_files(files);
    return false;
}

bool recovery_files_exist(const platform::Files& files) {
    return files.is_regular_file(RECOVERY_IN_SHOP_FILE_NAME) &&
           files.is_regular_file(RECOVERY_COMPLETED_FILE_NAME);
}

bool load_recovery_files(ShopLog& log, const platform::Files& files) {
    auto in_shop = read_records(files, RECOVERY_IN_SHOP_FILE_NAME, IN_SHOP_RECORD_SIZE);
    auto completed = read_records(files, RECOVERY_COMPLETED_FILE_NAME, COMPLETED_RECORD_SIZE);
    if (!in_shop || !completed) return false;
    log.in_shop_lines = std::move(*in_shop);
    log.completed_lines = std::move(*completed);
    log.data_saved = false;
    return true;
}

bool discard_recovery_files(platform::Files& files) {
    for (const char* name : {RECOVERY_IN_SHOP_FILE_NAME, RECOVERY_COMPLETED_FILE_NAME}) {
        if (files.exists(name)) files.remove(name);
    }
    return !files.exists(RECOVERY_IN_SHOP_FILE_NAME) && !files.exists(RECOVERY_COMPLETED_FILE_NAME);
}

bool keep_unsaved_lists(const ShopLog& log, platform::Files& files) {
    return log.data_saved || write_recovery_files(log, files);
}

}  // namespace shoplog
