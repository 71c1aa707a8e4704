// Files on POSIX systems: descriptors, rename(2) over the old file, fsync of the file and
// its directory.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/file_modes_posix.h"
#include "platform/files.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Builds the identity from one stat result, so all four fields describe the same moment. Two
// results compare equal only when device, inode, size and time all agree.
FileIdentity identity_of(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    // The cast comes first so that the multiplication runs in 64 bits. A file changed at 2 s and 5
    // ns gives 2000000005.
    id.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

// Asks the open descriptor, not a name, so the answer is about the file actually held even if its
// name has since been given to another file.
std::optional<FileIdentity> identity_of_descriptor(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return identity_of(st);
}

// Setting the descriptor to -1 makes a second call do nothing. Without it, a number the system had
// already handed out again could be closed by mistake.
void close_quietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Owns its descriptor and closes it when destroyed. read(), seek() and position() share the
// descriptor's one offset, while read_at() leaves that offset alone, which is what lets several
// threads use read_at() at once.
class FdInputFile final : public InputFile {
  public:
    FdInputFile(int fd, std::function<void()> before_read)
        : fd_(fd), before_read_(std::move(before_read)) {}
    ~FdInputFile() override { close_quietly(fd_); }

    std::size_t read(void* buffer, std::size_t size) override {
        if (before_read_) before_read_();
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        // One system call may bring fewer bytes than asked, so the loop goes on until the buffer
        // is full or the file ends: a request for 100 may come as 60 and then 40. An interrupted
        // call is repeated and is no error. After a real error the bytes already read are still
        // returned, so callers tell it from the end of the file by read_failed().
        while (done < size) {
            const ssize_t n = ::read(fd_, out + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    bool read_failed() const override { return failed_; }

    // Seeking beyond the end succeeds here; the next read then returns 0.
    bool seek(std::uint64_t position) override {
        return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
    }

    // A failed query gives 0, the same as an empty file.
    std::uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return 0;
        return static_cast<std::uint64_t>(st.st_size);
    }
    std::optional<std::uint64_t> position() override {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return std::nullopt;
        return static_cast<std::uint64_t>(at);
    }

    std::size_t read_at(std::uint64_t position, void* buffer, std::size_t size) override {
        if (before_read_) before_read_();
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < size) {
            // The offset moves on with the bytes already read: from position 1000, after 60 bytes
            // have come, the next call reads at 1060.
            const ssize_t n =
                ::pread(fd_, out + done, size - done, static_cast<off_t>(position + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    std::optional<FileIdentity> identity() const override { return identity_of_descriptor(fd_); }

  private:
    int fd_;
    std::function<void()> before_read_;
    // Atomic because read_at() calls on different threads may set it together. It is never
    // cleared, so one error marks the reader for good.
    std::atomic<bool> failed_{false};
};

}  // namespace

// Every write goes through the owner's fault hook and is checked to the last byte; the first
// failure sticks. A temporary (target non-empty) is renamed over its target by commit().
class CheckedOutputFile final : public OutputFile {
  public:
    // Takes over fd. The Files object is held by reference and must outlive this one, since writes
    // and commit() go back to it. An empty temporary means the file is written directly under its
    // own name, as for append and create.
    CheckedOutputFile(Files& owner, int fd, fs::path temporary = {}, fs::path target = {},
                      std::string owner_lost = {})
        : owner_(owner),
          fd_(fd),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          owner_lost_(std::move(owner_lost)) {}

    ~CheckedOutputFile() override {
        close_quietly(fd_);
        if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
    }

    bool write(const void* data, std::size_t size) override {
        return write_whole(data, size, [this](const char* from, std::size_t count, std::size_t) {
            return ::write(fd_, from, count);
        });
    }

    bool write_at(std::uint64_t position, const void* data, std::size_t size) override {
        return write_whole(
            data, size, [this, position](const char* from, std::size_t count, std::size_t done) {
                return ::pwrite(fd_, from, count, static_cast<off_t>(position + done));
            });
    }

    bool ok() const override { return !failed_ && fd_ >= 0; }

    std::unique_ptr<InputFile> read_back() override {
        if (fd_ < 0) return nullptr;
        // The duplicate refers to the same open file, so it stays readable after commit() closes
        // fd_ and renames the file. Both descriptors share one offset, which writing has left at
        // the end, hence the seek to 0.
        const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        auto in = std::make_unique<FdInputFile>(fd, nullptr);
        if (!in->seek(0)) return nullptr;
        return in;
    }

    bool sync() override {
        if (fd_ < 0 || ::fsync(fd_) != 0) failed_ = true;
        return ok();
    }

    bool commit() override {
        // A repeated commit does no work and reports the first outcome again.
        if (committed_) return !failed_;
        if (fd_ < 0) return false;
        if (!temporary_.empty()) {
            // The contents must reach the disk before the rename, or a crash could leave the new
            // name on incomplete data. The result needs no check here because a failure sets
            // failed_. The identity is taken now, while the descriptor is still open.
            sync();
            written_ = identity_of_descriptor(fd_);
        }
        // Closing can report a write error that was held back until now, so it counts as a failure
        // of the save. The descriptor is given up either way, and -1 keeps the destructor from
        // closing it again.
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
        if (temporary_.empty()) {
            committed_ = true;
            return !failed_;
        }
        if (failed_ || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            failed_ = true;
            ::unlink(temporary_.c_str());
            // Set after a failure too, because the temporary is already gone and the destructor
            // need not unlink it. failed_ still makes later calls return false.
            committed_ = true;
            return false;
        }
        committed_ = true;
        sync_directory();
        // Reported only once the rename has succeeded; until then the old file and its owner are
        // still in place.
        if (!owner_lost_.empty()) owner_.owner_changes_.push_back(owner_lost_);
        return true;
    }

    std::optional<FileIdentity> identity() const override {
        return committed_ && !failed_ ? written_ : std::nullopt;
    }

  private:
    // Writes all of data with write_some(from, count, done), again after an interrupted call;
    // a refused write, one that writes nothing, or the test hook's planned failure fails the file.
    template <typename WriteSome>
    bool write_whole(const void* data, std::size_t size, WriteSome write_some) {
        if (failed_ || fd_ < 0) return false;
        // The hook is asked once per write() or write_at() call, not once per system call, and
        // before any byte goes out. A write of size 0 also asks it, then succeeds.
        if (owner_.should_fail_write()) {
            failed_ = true;
            return false;
        }
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = write_some(in + done, size - done, done);
            if (n < 0 && errno == EINTR) continue;
            // A result of 0 counts as a failure because retrying it could loop forever.
            if (n <= 0) {
                failed_ = true;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Makes the rename itself durable. Some file systems refuse fsync on a directory; the
    // new file is in place either way, so that is not a failure of the save.
    void sync_directory() {
        // A bare file name has an empty parent path, which open() would refuse, so the current
        // directory stands in for it.
        fs::path dir = target_.parent_path();
        if (dir.empty()) dir = ".";
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }

    Files& owner_;
    int fd_;
    fs::path temporary_;
    fs::path target_;
    std::string owner_lost_;  // the name whose file now belongs to this user, once in place
    bool failed_ = false;
    bool committed_ = false;
    std::optional<FileIdentity> written_;
};

// lstat does not follow a link, so a link whose target is missing still counts as an entry.
bool entry_spelled_so(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool Files::is_regular_file(std::string_view name) const {
    struct stat st {};
    return trusted_status(resolve(name), st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> Files::length(std::string_view name) const {
    struct stat st {};
    if (!trusted_status(resolve(name), st) || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// Unlike length(), this also answers for a directory, since the file type is not tested.
std::optional<std::tm> Files::modification_time(std::string_view name) const {
    struct stat st {};
    if (!trusted_status(resolve(name), st)) return std::nullopt;
    return local_calendar_time(st.st_mtime);
}

std::optional<FileIdentity> Files::identity(std::string_view name) const {
    struct stat st {};
    if (::stat(resolve(name).c_str(), &st) != 0) return std::nullopt;
    return identity_of(st);
}

// The reader takes over the descriptor and gets slow_read as it is now; setting the hook later
// does not affect files already open.
std::unique_ptr<InputFile> Files::open_read(std::string_view name) const {
    const OpenResult opened = open_for_reading(resolve(name));
    if (!opened) return nullptr;
    return std::make_unique<FdInputFile>(opened.fd, slow_read);
}

std::unique_ptr<OutputFile> Files::write_atomic(std::string_view name, std::string_view replaces) {
    const fs::path target = resolve(name);
    struct stat st {};
    // A directory is refused before a temporary is made, since the final rename could not put a
    // file over it.
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    // The file this one replaces, whose mode, group and owner it keeps: the name itself, or
    // (for a pair saved under pending names) the name it will be renamed to.
    struct stat old {};
    const bool replacing =
        trusted_status(replaces.empty() ? target : resolve(replaces), old) && S_ISREG(old.st_mode);
    // When a file is replaced, its attributes are copied from `old` below, so the new-file mode is
    // worked out only when there is none.
    const NewFileMode fresh = replacing ? NewFileMode{} : new_file_mode();
    // Opened for reading as well as writing so that read_back() can read through a duplicate of
    // this descriptor.
    const NewTemporary temporary =
        create_temporary_beside(target, std::to_string(writes_).append("."), ".tmp", fresh, O_RDWR);
    if (temporary.fd < 0) return nullptr;
    std::string owner_lost;
    if (replacing && give_replaced_file_attributes(temporary.fd, old) == OwnerKept::now_saver)
        owner_lost = std::string(replaces.empty() ? name : replaces);
    return std::make_unique<CheckedOutputFile>(*this, temporary.fd, temporary.path, target,
                                               owner_lost);
}

std::unique_ptr<OutputFile> Files::open_append(std::string_view name) {
    const fs::path path = resolve(name);
    OpenResult opened = open_for_appending(path);
    // Only a missing file leads to creation. Any other failure, such as a refused link, leaves fd
    // negative and gives nullptr.
    if (!opened && opened.failure == OpenFailure::missing) {
        opened.fd = create_new_file(path, new_file_mode(), O_WRONLY | O_APPEND);
    }
    if (opened.fd < 0) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, opened.fd);
}

std::unique_ptr<OutputFile> Files::create(std::string_view name) {
    const fs::path path = resolve(name);
    OpenResult opened = open_for_appending(path);
    // An existing file is emptied through the descriptor already checked, not by name. No object
    // owns the descriptor yet, so it is closed here on failure.
    if (opened && ::ftruncate(opened.fd, 0) != 0) {
        ::close(opened.fd);
        return nullptr;
    }
    if (!opened && opened.failure == OpenFailure::missing) {
        opened.fd = create_new_file(path, new_file_mode());
    }
    if (opened.fd < 0) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, opened.fd);
}

bool Files::may_replace(std::string_view name) const {
    const fs::path path = resolve(name);
    struct stat info {};
    // Nothing under the name means a save may go ahead; any other error, such as a directory that
    // may not be searched, answers false.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

// If an append to a 500-byte file fails after 30 bytes, truncate(name, 500) removes those 30. A
// length beyond the end extends the file with zero bytes instead.
bool Files::truncate(std::string_view name, std::uint64_t length) {
    return ::truncate(resolve(name).c_str(), static_cast<off_t>(length)) == 0;
}

bool Files::remove(std::string_view name) {
    return ::unlink(resolve(name).c_str()) == 0;
}

// An existing file under the new name is replaced in one step, so the name never goes missing in
// between.
bool Files::rename(std::string_view from, std::string_view to) {
    return ::rename(resolve(from).c_str(), resolve(to).c_str()) == 0;
}

}  // namespace platform
