#pragma once
// Advisory locks on small lock files, the way several programs (or several machines on a
// network share) agree that only one of them works on something at a time. The lock is a
// record lock over the whole file, which NFS and SMB mounts carry to the server; the file
// itself holds a short note of the holder, written by the holder, for the others to show.
//
// A lock lives as long as its FileLock object (or the process): ending the process in any
// way gives it up. Giving it up removes the lock file when this process wrote its note in it,
// so a normal end leaves nothing behind; a note left behind names a holder that ended
// without that (killed, crashed), which the next program can tell by the lock being free.
//
// On POSIX systems the lock is fcntl's (open file description locks where the system has
// them, so two locks taken in one process conflict as they do between processes); on Windows
// it is LockFileEx's, on a byte far past the note so that the note stays readable.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_modes.h"

namespace platform {

class FileLock {
  public:
    virtual ~FileLock() = default;
    // What the lock file held when the lock was taken: a note a holder left behind, or
    // empty for a fresh or emptied file.
    virtual const std::string& previous_note() const = 0;
    // Replaces the file's content with this process's note (flushed to the disk). From then
    // on the file is removed when the lock is given up. False when it could not be written.
    virtual bool write_note(std::string_view note) = 0;
    // True while the lock file's name still leads to the file this lock holds (nobody has
    // removed or replaced it).
    virtual bool still_in_place() const = 0;
};

enum class LockOutcome {
    locked,          // the lock is ours
    held_elsewhere,  // another holder has it
    unavailable,     // no lock can be had (no such directory, no permission, no locking)
};

struct LockAttempt {
    LockOutcome outcome = LockOutcome::unavailable;
    std::unique_ptr<FileLock> lock;  // when locked
    std::string holder_note;         // when held elsewhere: the file's content (may be empty)
    int error = 0;                   // when unavailable: the system's error number
};

struct LockFileOptions {
    // The mode and group of a lock file this call creates (file_modes.h): exactly these,
    // whatever the umask; nullopt for the usual 0666 less the umask.
    std::optional<NewFileMode> mode;
    // For a directory others may write (TEMP): links are not followed, and an existing file
    // is used only when it is our own regular file with one name.
    bool private_file = false;
};

// Takes the lock of the file at path without waiting, creating the file when it is missing.
LockAttempt lock_file(const std::filesystem::path& path, const LockFileOptions& options = {});

// Removes a lock file whose holder is gone while its lock still stands (a lock the server
// keeps for a process that no longer runs), so that the next lock_file makes a fresh file.
// A holder that still runs keeps its lock on the removed file and can tell by
// still_in_place(). True when the name is gone.
bool remove_lock_file(const std::filesystem::path& path);

// Who this process is, as a lock note names it.
struct ProcessIdentity {
    std::string user;
    std::string host;
    long process = 0;
};
ProcessIdentity this_process();
// This process's id (the one a lock note and a temporary's name carry).
long current_process_id();

// Whether a process of this machine with that id still runs.
bool process_running(long process);

}  // namespace platform
