/*
 * Turns a name into a descriptor that is checked after opening, then wraps it in a reader or
 * writer that owns and closes it. Creation tries an exclusive open first and takes the reuse path
 * only when the name exists; reading goes straight to that path. One test of type, owner and link
 * count serves both, and the calls that work on names apply it to lstat results instead. A caller
 * learns of a failed close only through commit, because the destructor closes without reporting.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

// A regular file of ours with no other name: safe to reuse, empty, read or remove.
bool is_own_regular_file(const struct stat& st) {
    // The effective user is compared because files created here belong to it. A second hard link
    // makes the count 2 and is refused, since emptying the file would empty it under its other
    // name too.
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

// Opens an existing name without following a link, without blocking on a device or a
// pipe, and keeps the descriptor only when it is our own regular file.
int open_own_existing(const std::filesystem::path& path, int access) {
    // There is no O_TRUNC here: the contents must stay untouched until the check below has passed.
    int fd = ::open(path.c_str(), access | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    // The check looks at the open descriptor, not the name, so it holds for the very file used
    // later even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !is_own_regular_file(st)) {
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was needed only for the open; it is cleared so that later reads and writes
    // behave normally.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Every write goes straight to the file, so a failure (a full disk) is seen by the write
// that meets it, and is all or nothing: a write cut short is cut back off, so the file ends
// after the last whole write.
class PrivateOutputFile final : public OutputFile {
  public:
    explicit PrivateOutputFile(int fd) : fd_(fd) {}
    ~PrivateOutputFile() override { close_file(); }

    bool write(const void* data, std::size_t size) override {
        if (failed_ || fd_ < 0) return false;
        const char* bytes = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd_, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                // With 100 bytes in whole writes, a write of 50 that fails after 20 leaves 120;
                // the file is cut to 100. ftruncate does not move the offset, so it is set back
                // separately.
                if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) == 0) {
                    ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
                }
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        size_ += size;
        return true;
    }
    bool ok() const override { return !failed_; }
    bool sync() override { return !failed_ && fd_ >= 0 && ::fsync(fd_) == 0; }
    // This closes but does not flush to disk; a caller that needs that must call sync first, while
    // the descriptor is still open.
    bool commit() override { return close_file(); }

  private:
    bool close_file() {
        if (fd_ < 0) return !failed_;
        // Some file systems report a delayed write error only at close, so it counts as a failed
        // write. The descriptor is given up either way and never closed twice.
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
        return !failed_;
    }

    int fd_;
    bool failed_ = false;
    std::uint64_t size_ = 0;  // bytes of whole writes
};

class PrivateInputFile final : public InputFile {
  public:
    explicit PrivateInputFile(int fd) : fd_(fd) {}
    ~PrivateInputFile() override { ::close(fd_); }

    std::size_t read(void* buffer, std::size_t size) override {
        for (;;) {
            ssize_t n = ::read(fd_, buffer, size);
            if (n < 0 && errno == EINTR) continue;
            // A read error gives 0, the same as the end of the file.
            return n < 0 ? 0 : static_cast<std::size_t>(n);
        }
    }
    bool seek(std::uint64_t position) override {
        return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
    }
    std::uint64_t size() override {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    std::optional<std::uint64_t> position() override {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return std::nullopt;
        return static_cast<std::uint64_t>(at);
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<OutputFile> create_private_file(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno != EEXIST) return nullptr;
        fd = open_own_existing(path, O_WRONLY);
        if (fd < 0) return nullptr;
        // The mode given to open applies only to a new file, so a reused one gets its 0600 here.
        if (::ftruncate(fd, 0) != 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<PrivateOutputFile>(fd);
}

std::unique_ptr<InputFile> open_private_for_reading(const std::filesystem::path& path) {
    int fd = open_own_existing(path, O_RDONLY);
    if (fd < 0) return nullptr;
    return std::make_unique<PrivateInputFile>(fd);
}

bool private_file_exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && is_own_regular_file(st);
}

bool remove_private_file(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!is_own_regular_file(st)) return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool rename_private_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat st {};
    if (!private_file_exists(from)) return false;
    // A missing target is fine; one that exists must pass the same test before rename replaces it.
    if (::lstat(to.c_str(), &st) == 0 && !is_own_regular_file(st)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool is_existing_directory(const std::filesystem::path& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string user_name() {
    const uid_t uid = ::geteuid();
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives 0 with found left null, hence both tests. The name points into
    // buffer and is copied out by the return.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace platform
