#pragma once
// The daily backup a closeout makes before it changes any file: the in-shop file, the
// completed file and the history file copied into BACKUP/<form date as YYYY-MM-DD>/ beside
// them. A backup is made in a folder under a temporary name, every copy read back and
// compared with its file, a marker file written last; only then is the folder renamed to its
// date. So a folder with a date name and a marker is a complete backup; anything else (a
// closeout killed halfway) is never counted and is removed by the next backup. The newest
// 30 complete backups are kept; older ones go only after the new one is complete.
// A backup of a form date that has one already replaces it.

#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace shoplog {

inline constexpr char BACKUP_FOLDER[] = "BACKUP";
// Written last into a backup folder: one line per data file, its name and its length, or
// its name and "missing" for a file there was none of.
inline constexpr char BACKUP_MARKER[] = "COMPLETE";
inline constexpr int BACKUPS_KEPT = 30;

struct BackupResult {
    bool ok = false;
    std::string folder;   // "BACKUP/2026-12-26"
    std::string problem;  // when not ok: what failed, in a few words
};

// Copies the files (names as configured; the copies take the names the files have on disk)
// into BACKUP/<date>; date is "YYYY-MM-DD".
BackupResult back_up_files(platform::Files& files, const std::vector<std::string>& names,
                           std::string_view date, int keep = BACKUPS_KEPT);

// The closeout's backup: the three data files of the configuration, under the form date.
BackupResult back_up_before_closeout(platform::Files& files, const config::ConfigRecord& config,
                                     platform::Clock& clock, int day_offset);

// The complete backups in BACKUP, oldest first ("2026-12-26", ...).
std::vector<std::string> complete_backups(const platform::Files& files);

// The lines of the box that offers to close out without a backup.
std::vector<std::string> backup_failed_question(const BackupResult& result);

}  // namespace shoplog
