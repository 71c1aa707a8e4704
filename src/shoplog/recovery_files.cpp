#include "shoplog/recovery_files.h"

#include <optional>

#include "shoplog/line_records.h"

namespace shoplog {
namespace {

// The whole records of a file as zero-filled full-size lines; nullopt when it cannot be read.
std::optional<LineList> read_records(const platform::Files& files, std::string_view name,
                                     std::size_t record_size) {
    auto bytes = files.read_all(name, MAX_LINES * record_size);
    if (!bytes) return std::nullopt;
    LineList list;
    append_records(list, *bytes, record_size);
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

void remove_stale_recovery_temporaries(platform::Files& files) {
    for (const char* name : {RECOVERY_IN_SHOP_FILE_NAME, RECOVERY_COMPLETED_FILE_NAME})
        files.remove_stale_temporaries(name);
}

bool discard_recovery_files(platform::Files& files) {
    for (const char* name : {RECOVERY_IN_SHOP_FILE_NAME, RECOVERY_COMPLETED_FILE_NAME}) {
        if (files.exists(name)) files.remove(name);
    }
    return !files.exists(RECOVERY_IN_SHOP_FILE_NAME) && !files.exists(RECOVERY_COMPLETED_FILE_NAME);
}

bool keep_unsaved_lists(const ShopLog& log, platform::Files& files) {
    return log.read_only || log.data_saved || write_recovery_files(log, files);
}

}  // namespace shoplog
