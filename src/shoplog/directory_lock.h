#pragma once
// One DSLG at a time in a data directory: the lock file "DSLG.LCK" beside the data files,
// locked (platform/file_lock.h) for as long as a DSLG runs there, names its holder in a few
// CR LF lines of "key=value" (user, host, process, since when), as the lock files of office
// programs do. A second DSLG sees who holds the directory and opens it read-only or ends; a
// holder that is gone (its lock is free but its note stayed, or a process of this host that
// no longer runs) is taken over once the clerk agrees.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace shoplog {

inline constexpr char LOCK_FILE_NAME[] = "DSLG.LCK";

// Who holds a data directory, as its lock file says.
struct LockHolder {
    std::string user;
    std::string host;
    long process = 0;
    std::string since;  // local time the holder started, "MM/DD/YYYY HH:MM:SS"
};

// The lock file's text for a holder, and a holder read back from one (fields that are
// missing or unreadable stay empty or 0); nullopt for a text that names nobody.
std::string lock_note(const LockHolder& holder);
std::optional<LockHolder> parse_lock_note(std::string_view note);

// "ANN on SHOP-PC, process 1234," for the boxes; "another DSLG" when nobody is named.
std::string holder_name_text(const std::optional<LockHolder>& holder);

enum class DirectoryState {
    ours,         // this DSLG holds the directory
    in_use,       // another DSLG holds it
    holder_gone,  // the lock file names a holder that is gone: take it over after a question
    unlocked,     // no lock can be had here (no permission, no locking on this file system)
};

struct DirectoryLock {
    DirectoryState state = DirectoryState::unlocked;
    std::optional<LockHolder> holder;          // in_use, holder_gone: whom the file names
    std::unique_ptr<platform::FileLock> lock;  // ours; holder_gone when the lock was free
};

// Tries to take the data directory for `me`, without waiting (a holder that has just taken
// the lock is given a moment to write its note). The lock file is made with the in-shop
// data file's permission bits, so whoever may write the data may take the lock.
DirectoryLock lock_data_directory(const platform::Files& files, const config::ConfigRecord& config,
                                  const LockHolder& me);

// A holder_gone lock becomes ours: a free lock gets our note; a lock that still stands for a
// process that no longer runs loses its file, and a fresh one is locked. False when another
// DSLG was quicker (the state is then what that found).
bool take_over_directory(DirectoryLock& directory, const platform::Files& files,
                         const config::ConfigRecord& config, const LockHolder& me);

}  // namespace shoplog
