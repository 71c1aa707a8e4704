/*
 * Copies the data files into a dated folder so that a half-made backup is not taken for a whole
 * one. back_up_files clears leftovers, fills a temporary folder through copy_checked, writes the
 * marker, renames the folder to its date and then prunes old backups. A failed step returns early
 * with a problem text and ok still false. Temporary names carry the process id, which is how a
 * later run tells a dead run's folder from one in use.
 */
#include "shoplog/daily_backup.h"

#include <cstring>
#include <memory>

#include "platform/file_lock.h"
#include "platform/folders.h"
#include "shoplog/closeout.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"

namespace shoplog {
namespace {

// The leading dot keeps these names from passing is_date_name, so complete_backups passes over
// them.
constexpr std::string_view PARTIAL_PREFIX = ".partial-";
constexpr std::string_view REPLACED_PREFIX = ".replaced-";
constexpr std::size_t COPY_BLOCK = 1 << 16;

std::string in_backup(std::string_view entry) {
    return std::string(BACKUP_FOLDER) + "/" + std::string(entry);
}

// Tests the shape only: "2026-99-99" passes too. The fixed width makes alphabetical order date
// order.
bool is_date_name(std::string_view name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// A temporary folder of a run that no longer runs (or of this one: none is open between
// backups), which a killed closeout left.
bool is_stale_temporary(std::string_view name) {
    std::string_view rest;
    if (name.substr(0, PARTIAL_PREFIX.size()) == PARTIAL_PREFIX)
        rest = name.substr(PARTIAL_PREFIX.size());
    else if (name.substr(0, REPLACED_PREFIX.size()) == REPLACED_PREFIX)
        rest = name.substr(REPLACED_PREFIX.size());
    else
        return false;
    // For ".partial-4120-2026-12-26" the rest is "4120-2026-12-26"; the loop reads digits up to
    // the first '-', giving 4120.
    long pid = 0;
    for (char c : rest) {
        if (c == '-') break;
        if (c < '0' || c > '9' || pid > 1000000000) return false;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0) return false;
    return pid == platform::current_process_id() || !platform::process_running(pid);
}

// Copies one file and reads the copy back against it; the problem, or empty.
std::string copy_checked(platform::Files& files, const std::string& from, const std::string& to,
                         std::string_view shown_name, std::uint64_t& length) {
    const auto in = files.open_read(from);
    if (!in) return "Could not read " + std::string(shown_name);
    const auto out = files.create(to);
    if (!out) return "Could not create the copy of " + std::string(shown_name);
    const auto buffer = std::make_unique<char[]>(COPY_BLOCK);
    length = 0;
    for (;;) {
        const std::size_t n = in->read(buffer.get(), COPY_BLOCK);
        if (n == 0) break;
        if (!out->write(buffer.get(), n)) break;
        length += n;
    }
    const bool written = out->ok() && out->sync();
    // commit() is called before `written` is looked at, so it runs after a failed write too.
    if (!out->commit() || !written)
        return "Could not write the copy of " + std::string(shown_name) + " (disk full?)";

    const auto again = files.open_read(from);
    const auto copy = files.open_read(to);
    if (!again || !copy) return "Could not read back the copy of " + std::string(shown_name);
    const auto other = std::make_unique<char[]>(COPY_BLOCK);
    std::uint64_t compared = 0;
    for (;;) {
        const std::size_t a = again->read(buffer.get(), COPY_BLOCK);
        const std::size_t b = copy->read(other.get(), COPY_BLOCK);
        if (a != b || std::memcmp(buffer.get(), other.get(), a) != 0)
            return "The copy of " + std::string(shown_name) + " differs from the file";
        if (a == 0) break;
        compared += a;
    }
    // Two reads that stop early at the same point would look equal, so the total must also match
    // what was written.
    return compared == length ? std::string()
                              : "The copy of " + std::string(shown_name) + " differs from the file";
}

std::string file_name_on_disk(const platform::Files& files, std::string_view name) {
    return files.resolve(name).filename().string();
}

}  // namespace

// Does no sorting of its own: the order is that of folder_entries, and the pruning in
// back_up_files relies on it.
std::vector<std::string> complete_backups(const platform::Files& files) {
    std::vector<std::string> complete;
    for (const std::string& entry : platform::folder_entries(files, BACKUP_FOLDER)) {
        if (!is_date_name(entry) || !platform::is_folder(files, in_backup(entry))) continue;
        if (files.is_regular_file(in_backup(entry) + "/" + BACKUP_MARKER))
            complete.push_back(entry);
    }
    return complete;
}

BackupResult back_up_files(platform::Files& files, const std::vector<std::string>& names,
                           std::string_view date, int keep) {
    BackupResult result;
    result.folder = in_backup(date);
    if (!platform::make_folder(files, BACKUP_FOLDER)) {
        result.problem = "Could not make the folder " + std::string(BACKUP_FOLDER);
        return result;
    }
    // This must come before the run makes its own folder, because is_stale_temporary counts this
    // process's id as stale as well.
    for (const std::string& entry : platform::folder_entries(files, BACKUP_FOLDER))
        if (is_stale_temporary(entry)) platform::remove_folder(files, in_backup(entry));

    const std::string suffix =
        std::to_string(platform::current_process_id()) + "-" + std::string(date);
    const std::string partial = in_backup(std::string(PARTIAL_PREFIX) + suffix);
    if (!platform::make_folder(files, partial)) {
        result.problem = "Could not make a folder in " + std::string(BACKUP_FOLDER);
        return result;
    }
    std::string marker;
    for (const std::string& name : names) {
        const std::string on_disk = file_name_on_disk(files, name);
        // A file that does not exist is noted rather than treated as a failure, so a closeout with
        // no history file yet can still be backed up.
        if (!files.exists(name)) {
            marker += on_disk + " missing\r\n";
            continue;
        }
        std::uint64_t length = 0;
        result.problem = copy_checked(files, name, partial + "/" + on_disk, on_disk, length);
        if (!result.problem.empty()) {
            platform::remove_folder(files, partial);
            return result;
        }
        marker += on_disk + " " + std::to_string(length) + "\r\n";
    }
    const auto out = files.create(partial + "/" + BACKUP_MARKER);
    const bool marked = out && out->write(marker) && out->ok() && out->sync();
    if (!out || !out->commit() || !marked || !platform::sync_folder(files, partial)) {
        platform::remove_folder(files, partial);
        result.problem = "Could not finish the backup (disk full?)";
        return result;
    }

    // In place under its date; an earlier backup of the same date steps aside first.
    const std::string replaced = in_backup(std::string(REPLACED_PREFIX) + suffix);
    const bool had_one = platform::is_folder(files, result.folder);
    if ((had_one && !files.rename(result.folder, replaced)) ||
        !files.rename(partial, result.folder)) {
        // Brings the earlier backup back under its date, so a failed second rename does not leave
        // that date without one.
        if (had_one) files.rename(replaced, result.folder);
        platform::remove_folder(files, partial);
        result.problem = "Could not name the backup " + result.folder;
        return result;
    }
    // The rename is flushed before the replaced backup is deleted.
    platform::sync_folder(files, BACKUP_FOLDER);
    if (had_one) platform::remove_folder(files, replaced);
    result.ok = true;

    std::vector<std::string> complete = complete_backups(files);
    // With 32 backups and keep at 30, i = 0 and i = 1 remove the two oldest. The backup just made
    // is spared even when its date is among the oldest, so one more than keep can then remain.
    for (std::size_t i = 0; complete.size() - i > static_cast<std::size_t>(keep); ++i)
        if (complete[i] != date) platform::remove_folder(files, in_backup(complete[i]));
    return result;
}

// Called before close_out_day advances the offset, so the folder carries the same form date as the
// history block.
BackupResult back_up_before_closeout(platform::Files& files, const config::ConfigRecord& config,
                                     platform::Clock& clock, int day_offset) {
    return back_up_files(files,
                         {data_file_name(config), COMPLETED_FILE_NAME, history_file_name(config)},
                         form_date_iso(clock, day_offset));
}

std::vector<std::string> backup_failed_question(const BackupResult& result) {
    return {"^The daily backup could not be made:", "^" + result.problem, "",
            "^Close out anyway, without a backup?"};
}

}  // namespace shoplog
