// The POSIX lock files of file_lock.h: a write lock over the whole file with fcntl.

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/file_lock.h"
#include "platform/file_modes_posix.h"

namespace platform {
namespace {

// Open file description locks belong to the open file, not to the process: closing another
// descriptor of the file does not drop them, and two of them conflict within one process.
#ifdef F_OFD_SETLK
constexpr int SET_LOCK = F_OFD_SETLK;
#else
constexpr int SET_LOCK = F_SETLK;
#endif

constexpr std::size_t MAX_NOTE = 4096;
// A lock file can be removed and made again by others between our open and our lock; each
// such round is tried again, a few times.
constexpr int ATTEMPTS = 8;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string read_note(int fd) {
    std::string note;
    char buffer[512];
    while (note.size() < MAX_NOTE) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(note.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        note.append(buffer, static_cast<std::size_t>(n));
    }
    if (note.size() > MAX_NOTE) note.resize(MAX_NOTE);
    return note;
}

bool write_whole(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class PosixFileLock final : public FileLock {
  public:
    PosixFileLock(std::filesystem::path path, int fd, std::string note)
        : path_(std::move(path)), fd_(fd), previous_(std::move(note)) {}

    ~PosixFileLock() override {
        // Removed while still locked, so nobody can lock this file and then see it vanish;
        // a file that was replaced meanwhile is someone else's and stays.
        if (noted_ && still_in_place()) ::unlink(path_.c_str());
        ::close(fd_);
    }

    const std::string& previous_note() const override { return previous_; }

    bool write_note(std::string_view note) override {
        if (::ftruncate(fd_, 0) != 0 || !write_whole(fd_, note) || ::fsync(fd_) != 0) return false;
        noted_ = true;
        return true;
    }

    bool still_in_place() const override {
        struct stat mine {};
        struct stat named {};
        return ::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
               same_file(mine, named);
    }

  private:
    std::filesystem::path path_;
    int fd_;
    std::string previous_;
    bool noted_ = false;
};

bool usable(const struct stat& st, const LockFileOptions& options) {
    if (!S_ISREG(st.st_mode)) return false;
    return !options.private_file || (st.st_uid == ::geteuid() && st.st_nlink == 1);
}

// Opens the lock file for reading and writing, making it when missing; sets created, and
// raced when the file went away between the attempt to make it and the open. -1 with errno
// set when it cannot be opened.
int open_lock_file(const std::filesystem::path& path, const LockFileOptions& options, bool& created,
                   bool& raced) {
    const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (options.private_file ? O_NOFOLLOW : 0);
    created = false;
    raced = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | common, options.mode ? 0600 : 0666);
    if (fd >= 0) {
        created = true;
        if (options.mode) give_new_file_mode(fd, *options.mode);
    } else if (errno == EEXIST) {
        fd = ::open(path.c_str(), O_RDWR | common);
        raced = fd < 0 && errno == ENOENT;
    }
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

// Whether somebody holds a lock on the file: asked on a descriptor opened for reading only,
// for a lock file this process may not write.
bool held_by_someone(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
#ifdef F_OFD_GETLK
    const int get_lock = F_OFD_GETLK;
#else
    const int get_lock = F_GETLK;
#endif
    return ::fcntl(fd, get_lock, &probe) == 0 && probe.l_type != F_UNLCK;
}

LockAttempt unavailable(int error) {
    LockAttempt attempt;
    attempt.error = error;
    return attempt;
}

// A lock file we may not open for writing can still be held by a holder who may: then it
// is theirs, and their note tells who they are.
LockAttempt look_without_writing(const std::filesystem::path& path, int error,
                                 const LockFileOptions& options) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                            (options.private_file ? O_NOFOLLOW : 0));
    if (fd < 0) return unavailable(error);
    LockAttempt attempt = unavailable(error);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && held_by_someone(fd)) {
        attempt.outcome = LockOutcome::held_elsewhere;
        attempt.holder_note = read_note(fd);
    }
    ::close(fd);
    return attempt;
}

}  // namespace

LockAttempt lock_file(const std::filesystem::path& path, const LockFileOptions& options) {
    for (int round = 0; round < ATTEMPTS; ++round) {
        bool created = false;
        bool raced = false;
        const int fd = open_lock_file(path, options, created, raced);
        if (fd < 0) {
            if (raced) continue;
            return look_without_writing(path, errno, options);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !usable(st, options)) {
            ::close(fd);
            return unavailable(EPERM);
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, SET_LOCK, &whole) != 0) {
            const int error = errno;
            LockAttempt attempt = unavailable(error);
            if (error == EACCES || error == EAGAIN) {
                attempt.outcome = LockOutcome::held_elsewhere;
                attempt.holder_note = read_note(fd);
            }
            ::close(fd);
            if (created && attempt.outcome == LockOutcome::unavailable) ::unlink(path.c_str());
            return attempt;
        }
        // The holder before us may have removed the file after we opened it: then our lock is
        // on a file nobody else will find, and the name must be locked afresh.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !same_file(st, named)) {
            ::close(fd);
            continue;
        }
        LockAttempt attempt;
        attempt.outcome = LockOutcome::locked;
        attempt.lock = std::make_unique<PosixFileLock>(path, fd, read_note(fd));
        return attempt;
    }
    return unavailable(EBUSY);
}

bool remove_lock_file(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

long current_process_id() {
    return static_cast<long>(::getpid());
}

ProcessIdentity this_process() {
    ProcessIdentity me;
    me.process = current_process_id();
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
    if (const struct passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) {
        me.user = pw->pw_name;
    } else if (const char* user = std::getenv("USER"); user && *user) {
        me.user = user;
    } else {
        me.user = std::to_string(static_cast<long>(::geteuid()));
    }
    return me;
}

bool process_running(long process) {
    if (process <= 0 || process > INT_MAX) return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

}  // namespace platform
