#include "shoplog/data_files.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shoplog/dates.h"
#include "shoplog/line_records.h"

namespace shoplog {
namespace {

void update_stamp(ShopLog& log, const platform::Files& files, std::string_view name) {
    if (auto stamp = file_time_stamp(files, name)) log.last_saved_stamp = *stamp;
}

// A save writes both lists under their pending names first, the in-shop file and then the
// completed file; the completed one, written whole, marks a whole pair. Only then are they
// renamed into place, the in-shop file first. A run killed in between leaves a pair that the
// next load puts in place, or a lone in-shop pending file that it drops, so a line moved
// between the lists is never in both data files nor in neither.
void finish_interrupted_save(platform::Files& files, const std::string& name) {
    const std::string in_shop_pending = pending_save_name(name);
    const std::string completed_pending = pending_save_name(COMPLETED_FILE_NAME);
    if (files.is_regular_file(completed_pending)) {
        if (files.is_regular_file(in_shop_pending)) files.rename(in_shop_pending, name);
        files.rename(completed_pending, COMPLETED_FILE_NAME);
    } else if (files.is_regular_file(in_shop_pending)) {
        files.remove(in_shop_pending);
    }
    for (const std::string& file :
         {name, in_shop_pending, std::string(COMPLETED_FILE_NAME), completed_pending}) {
        files.remove_stale_temporaries(file);
    }
}

}  // namespace

std::string pending_save_name(std::string_view name) {
    std::string pending(name);
    const std::size_t dot = pending.find_last_of('.');
    const std::size_t separator = pending.find_last_of("\\/");
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        pending.erase(dot);
    }
    return pending + ".SAV";
}

std::string data_file_name(const config::ConfigRecord& config) {
    return std::string(config.data_file_name,
                       strnlen(config.data_file_name, sizeof config.data_file_name));
}

LoadStatus load_data_files(ShopLog& log, const config::ConfigRecord& config,
                           platform::Files& files) {
    try {
        files.set_data_file_name(data_file_name(config));
        // A save left half done is the holder's to finish: a read-only program only reads.
        if (!log.read_only) finish_interrupted_save(files, data_file_name(config));
        log.files_seen = {};
        clear_lines(log.completed_lines);
        if (auto bytes = files.read_all(COMPLETED_FILE_NAME, MAX_LINES * COMPLETED_RECORD_SIZE,
                                        &log.files_seen.completed)) {
            append_records(log.completed_lines, *bytes, COMPLETED_RECORD_SIZE);
        }

        clear_lines(log.in_shop_lines);
        const std::string name = data_file_name(config);
        auto bytes = files.read_all(name, MAX_LINES * IN_SHOP_RECORD_SIZE, &log.files_seen.in_shop);
        if (!bytes) return LoadStatus::in_shop_missing;
        append_records(log.in_shop_lines, *bytes, IN_SHOP_RECORD_SIZE);
        update_stamp(log, files, name);
        return LoadStatus::loaded;
    } catch (const std::bad_alloc&) {
        return LoadStatus::out_of_memory;
    }
}

bool save_files(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                DataFileReporter& reporter) {
    char title[64];
    std::snprintf(title, sizeof title, " Please Wait. Saving %d records... ",
                  log.in_shop_lines.count + log.completed_lines.count);
    reporter.show_title(title);
    if (log.read_only) return false;

    // Both files as a pair (finish_interrupted_save); when one cannot be written the other
    // is still written on its own.
    const std::string name = data_file_name(config);
    files.set_data_file_name(name);
    const std::string in_shop_pending = pending_save_name(name);
    const std::string completed_pending = pending_save_name(COMPLETED_FILE_NAME);
    DataFilesSeen written;
    const bool in_shop_ok = write_records(log.in_shop_lines, IN_SHOP_RECORD_SIZE, files,
                                          in_shop_pending, name, &written.in_shop);
    if (!in_shop_ok) reporter.show_write_error(name);
    bool completed_ok = write_records(log.completed_lines, COMPLETED_RECORD_SIZE, files,
                                      in_shop_ok ? completed_pending : COMPLETED_FILE_NAME,
                                      COMPLETED_FILE_NAME, &written.completed);
    const bool in_shop_placed = in_shop_ok && files.rename(in_shop_pending, name);
    if (in_shop_ok && !in_shop_placed) {
        files.remove(in_shop_pending);
        reporter.show_write_error(name);
    }
    if (in_shop_ok && completed_ok && !files.rename(completed_pending, COMPLETED_FILE_NAME)) {
        files.remove(completed_pending);
        completed_ok = false;
    }
    if (!completed_ok) reporter.show_write_error(COMPLETED_FILE_NAME);
    update_stamp(log, files, name);
    // A file that failed stays as it was on the disk, and as it was seen.
    if (in_shop_placed) log.files_seen.in_shop = written.in_shop;
    if (completed_ok) log.files_seen.completed = written.completed;

    // A failed file keeps the changes unsaved, so leaving the program still asks.
    log.data_saved = in_shop_placed && completed_ok;
    return log.data_saved;
}

LoadStatus reload_data_files(ShopLog& log, const config::ConfigRecord& config,
                             platform::Files& files, platform::Clock& clock) {
    clear_lines(log.in_shop_lines);
    clear_lines(log.completed_lines);
    if (!files.is_regular_file(data_file_name(config))) {
        // Both lists are empty now, whatever the completed file holds (the next save empties
        // it); that is this program's own doing, not another program's change.
        log.files_seen = {files.identity(data_file_name(config)),
                          files.identity(COMPLETED_FILE_NAME)};
        return LoadStatus::loaded;
    }
    const LoadStatus status = load_data_files(log, config, files);
    if (status != LoadStatus::loaded) return status;
    if (log.in_shop_lines.count > 0 &&
        update_days_in_shop(log.in_shop_lines, clock, log.day_offset)) {
        log.data_saved = false;
    }
    return status;
}

std::optional<std::string> data_file_changed_elsewhere(const ShopLog& log,
                                                       const config::ConfigRecord& config,
                                                       const platform::Files& files) {
    const std::string name = data_file_name(config);
    if (files.identity(name) != log.files_seen.in_shop) return name;
    if (files.identity(COMPLETED_FILE_NAME) != log.files_seen.completed) {
        return std::string(COMPLETED_FILE_NAME);
    }
    return std::nullopt;
}

std::optional<std::string> file_time_stamp(const platform::Files& files, std::string_view name) {
    const auto t = files.modification_time(name);
    if (!t) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t->tm_mon + 1, t->tm_mday,
                  (t->tm_year % 100 + 100) % 100, t->tm_hour, t->tm_min, t->tm_sec / 2 * 2);
    return std::string(text);
}

bool line_is_blank(const VehicleLine& line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&line);
    for (std::size_t i = 0; i < IN_SHOP_RECORD_SIZE; ++i) {
        if (bytes[i] > 0x20 && bytes[i] < 0x7F) return false;
    }
    return true;
}

int count_in_shop(const ShopLog& log) {
    int n = 0;
    for (int i = 0; i < log.in_shop_lines.count; ++i) {
        if (days_in_shop_value(log.in_shop_lines[i]) > 0) ++n;
    }
    return n;
}

void clear_lines(LineList& list) {
    for (auto& line : list.lines)
        line.reset();
    list.count = 0;
}

}  // namespace shoplog
