// The Windows lock files of file_lock.h: LockFileEx on one byte far past the end of the note.
// A lock on Windows also bars others' reads of the range it covers, so the note itself stays
// outside it and every other program can read who holds the lock. SMB shares carry the lock
// to the server like any byte-range lock.

#include <climits>
#include <string>

#include "platform/file_access_win32.h"
#include "platform/file_lock.h"
#include "platform/file_modes.h"

namespace platform {
namespace fs = std::filesystem;
using win32::Handle;

namespace {

constexpr std::size_t MAX_NOTE = 4096;
constexpr std::uint64_t LOCK_OFFSET = 1ULL << 62;
// A lock file can be removed and made again by others between our open and our lock; each
// such round is tried again, a few times.
constexpr int ATTEMPTS = 8;

OVERLAPPED lock_range() {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(LOCK_OFFSET & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(LOCK_OFFSET >> 32);
    return where;
}

bool same_file(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->device == b->device && a->inode == b->inode;
}

std::optional<FileIdentity> identity_by_name(const fs::path& path) {
    const Handle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, win32::SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle.valid() ? win32::identity_of(handle.get()) : std::nullopt;
}

// Removes the name at once. A file deleted while open keeps its name until its last handle
// is closed (on file systems without POSIX deletion, and under Wine), which would keep the
// next holder from making a fresh lock file; moved aside first, the name is free at once.
bool remove_name(const fs::path& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = temporary_beside(path, "gone.", attempt, ".tmp");
        if (::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
            ::DeleteFileW(aside.c_str());
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return true;
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::string read_note(HANDLE handle) {
    std::string note(MAX_NOTE, '\0');
    bool failed = false;
    note.resize(win32::read_at(handle, 0, note.data(), note.size(), failed));
    return note;
}

class WindowsFileLock final : public FileLock {
  public:
    WindowsFileLock(fs::path path, Handle handle, std::string note)
        : path_(std::move(path)), handle_(std::move(handle)), previous_(std::move(note)) {}

    ~WindowsFileLock() override {
        // Removed while still locked, so nobody can lock this file and then see it vanish;
        // a file that was replaced meanwhile is someone else's and stays.
        if (noted_ && still_in_place()) remove_name(path_);
        OVERLAPPED where = lock_range();
        ::UnlockFileEx(handle_.get(), 0, 1, 0, &where);
    }

    const std::string& previous_note() const override { return previous_; }

    bool write_note(std::string_view note) override {
        if (!win32::set_length(handle_.get(), 0) ||
            !win32::write_at(handle_.get(), 0, note.data(), note.size()) ||
            !::FlushFileBuffers(handle_.get())) {
            return false;
        }
        noted_ = true;
        return true;
    }

    bool still_in_place() const override {
        return same_file(win32::identity_of(handle_.get()), identity_by_name(path_));
    }

  private:
    fs::path path_;
    Handle handle_;
    std::string previous_;
    bool noted_ = false;
};

LockAttempt unavailable(int error) {
    LockAttempt attempt;
    attempt.error = error;
    return attempt;
}

// Opens the lock file for reading and writing, making it when missing (never through a link
// where others may write: private files); created tells which.
Handle open_lock_file(const fs::path& path, const LockFileOptions& options, bool& created) {
    const DWORD flags = options.private_file ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    Handle handle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, win32::SHARE_ALL,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | flags, nullptr));
    created = handle.valid() && ::GetLastError() != ERROR_ALREADY_EXISTS;
    return handle;
}

bool usable(HANDLE handle, const LockFileOptions& options) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        return false;
    }
    return !options.private_file || info.nNumberOfLinks == 1;
}

// A lock file we may not open for writing can still be held by a holder who may: then it
// is theirs, and their note tells who they are.
LockAttempt look_without_writing(const fs::path& path, int error) {
    const Handle handle = win32::open_disk_file(path, GENERIC_READ);
    LockAttempt attempt = unavailable(error);
    if (!handle.valid()) return attempt;
    OVERLAPPED where = lock_range();
    // A shared lock is refused while someone holds the exclusive one.
    if (::LockFileEx(handle.get(), LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        ::UnlockFileEx(handle.get(), 0, 1, 0, &where);
    } else if (::GetLastError() == ERROR_LOCK_VIOLATION) {
        attempt.outcome = LockOutcome::held_elsewhere;
        attempt.holder_note = read_note(handle.get());
    }
    return attempt;
}

}  // namespace

LockAttempt lock_file(const fs::path& path, const LockFileOptions& options) {
    for (int round = 0; round < ATTEMPTS; ++round) {
        bool created = false;
        Handle handle = open_lock_file(path, options, created);
        if (!handle.valid()) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) continue;
            return look_without_writing(path, static_cast<int>(error));
        }
        if (!usable(handle.get(), options)) return unavailable(ERROR_ACCESS_DENIED);
        OVERLAPPED where = lock_range();
        if (!::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                          0, &where)) {
            const DWORD error = ::GetLastError();
            LockAttempt attempt = unavailable(static_cast<int>(error));
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
                attempt.outcome = LockOutcome::held_elsewhere;
                attempt.holder_note = read_note(handle.get());
            }
            handle.close();
            if (created && attempt.outcome == LockOutcome::unavailable) ::DeleteFileW(path.c_str());
            return attempt;
        }
        // The holder before us may have removed the file after we opened it: then our lock is
        // on a file nobody else will find, and the name must be locked afresh.
        if (!same_file(win32::identity_of(handle.get()), identity_by_name(path))) continue;
        LockAttempt attempt;
        attempt.outcome = LockOutcome::locked;
        std::string note = read_note(handle.get());
        attempt.lock = std::make_unique<WindowsFileLock>(path, std::move(handle), std::move(note));
        return attempt;
    }
    return unavailable(ERROR_BUSY);
}

bool remove_lock_file(const fs::path& path) {
    return remove_name(path);
}

long current_process_id() {
    return static_cast<long>(::GetCurrentProcessId());
}

ProcessIdentity this_process() {
    ProcessIdentity me;
    me.process = current_process_id();
    wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD host_size = static_cast<DWORD>(std::size(host));
    if (::GetComputerNameW(host, &host_size))
        me.host = win32::utf8(std::wstring_view(host, host_size));
    wchar_t user[257] = {};
    DWORD user_size = static_cast<DWORD>(std::size(user));
    if (::GetUserNameW(user, &user_size) && user_size > 1) {
        me.user = win32::utf8(std::wstring_view(user, user_size - 1));
    } else {
        me.user = "unknown";
    }
    return me;
}

bool process_running(long process) {
    if (process <= 0 || process > LONG_MAX) return false;
    const HANDLE handle = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                        static_cast<DWORD>(process));
    // Only an id that names no process is refused as an invalid parameter; one of another
    // user is refused access, and runs.
    if (handle == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    ::CloseHandle(handle);
    return running;
}

}  // namespace platform
