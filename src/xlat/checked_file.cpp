/*
 * Puts output files in place whole or not at all. TemporaryFile creates a new file beside its
 * target, bytes reach it through BufferedWriter or write_exactly_at on the same descriptor, and
 * commit() renames it over the target. The writer must be flushed before commit(), because neither
 * its destructor nor commit() does that. write_file_atomically shows the full order of calls.
 * remove_stale_temporaries finds leftovers by the process id that the TemporaryFile constructor
 * puts in each name.
 */
#include "xlat/checked_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/file_access.h"
#include "platform/file_modes.h"

namespace xlat {

namespace {

constexpr std::size_t WRITE_BUFFER_SIZE = 64 * 1024;

// The process id of a temporary's name "<base>.~<pid>-<n>", or 0 when it is not one.
pid_t temporary_owner(std::string_view name, std::string_view base) {
    // With base "veh.dat", the name "veh.dat.~123-0" gives 123, while "veh.dat.~123-" and
    // "veh.dat.~-5" give 0. Both parts must be entirely digits, so a file that merely looks
    // similar is not taken for a temporary.
    const std::string prefix = std::string(base) + ".~";
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
    pid_t pid = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    for (char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') return 0;
    }
    return pid;
}

// Repeats a positioned read or write until all size bytes have moved; false on an error or
// at the end of the file.
template <typename Byte, typename Transfer>
bool transfer_exactly_at(Byte* bytes, std::size_t size, std::uint64_t position, Transfer transfer) {
    // A transfer may move fewer bytes than asked, so pointer, remaining size and position advance
    // together by what was moved. A call interrupted by a signal is repeated unchanged.
    while (size > 0) {
        const ssize_t n = transfer(bytes, size, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak. The self-check matters
        // because close() would otherwise discard the very descriptor being moved.
        close();
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileHandle::close() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    // Forgotten even when closing failed: the destructor calls close() again, and by then the
    // number could belong to another open file.
    fd_ = -1;
    return result == 0;
}

bool read_exactly_at(int fd, void* buffer, std::size_t size, std::uint64_t position) {
    // pread leaves the descriptor's own offset alone, so a BufferedWriter on the same descriptor
    // carries on where it was.
    return transfer_exactly_at(
        static_cast<char*>(buffer), size, position,
        [fd](char* at, std::size_t n, off_t from) { return ::pread(fd, at, n, from); });
}

bool write_exactly_at(int fd, const void* data, std::size_t size, std::uint64_t position) {
    return transfer_exactly_at(
        static_cast<const char*>(data), size, position,
        [fd](const char* at, std::size_t n, off_t from) { return ::pwrite(fd, at, n, from); });
}

BufferedWriter::BufferedWriter(int fd) : fd_(fd), buffer_(WRITE_BUFFER_SIZE) {}

void BufferedWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // The buffer is written out only when more bytes arrive and it is full. After a failure
        // the remaining bytes are dropped without a report here; the caller learns of it from
        // flush() or ok().
        if (used_ == buffer_.size() && !flush()) return;
        std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

bool BufferedWriter::flush() {
    // Once ok_ is false nothing more is written, so no later block can land after a gap.
    if (ok_ && used_ > 0) ok_ = write_all(buffer_.data(), used_);
    used_ = 0;
    return ok_;
}

bool BufferedWriter::write_all(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

TemporaryFile::TemporaryFile(std::filesystem::path target) : target_(std::move(target)) {
    // The new file keeps the mode, group and (where allowed) owner of the one it replaces;
    // a first one gets the umask's mode.
    struct stat old {};
    const bool replacing = platform::trusted_status(target_, old) && S_ISREG(old.st_mode);
    std::string base = target_.filename().string();
    // A name already taken leads to the next number, up to 100 tries; any other error would recur
    // under every name and ends the loop.
    for (int attempt = 0; attempt < 100 && !handle_.is_open(); ++attempt) {
        temporary_ = target_.parent_path() /
                     (base + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        // Read and written through this one descriptor (the modification pass too), never
        // opened again by name.
        int fd = platform::create_new_file(temporary_, platform::umask_file_mode(), O_RDWR);
        if (fd >= 0) {
            handle_ = FileHandle(fd);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!handle_.is_open()) {
        // Marked done because temporary_ may now name a file that this object did not create,
        // which the destructor must not unlink.
        done_ = true;
    } else if (replacing) {
        owner_lost_ = platform::give_replaced_file_attributes(handle_.get(), old) ==
                      platform::OwnerKept::now_saver;
    }
}

TemporaryFile::~TemporaryFile() {
    discard();
}

bool TemporaryFile::commit() {
    if (done_) return false;
    // The data is forced to disk before the rename, so the target's name does not come to stand
    // for contents that are not yet stored.
    bool ok = ::fsync(handle_.get()) == 0;
    // close() stands on the left of && so that it runs even after a failed fsync.
    ok = handle_.close() && ok;
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temporary_.c_str());
    done_ = true;
    return ok;
}

void TemporaryFile::discard() {
    if (done_) return;
    handle_.close();
    ::unlink(temporary_.c_str());
    done_ = true;
}

std::size_t remove_stale_temporaries(const std::filesystem::path& target) {
    const std::string base = target.filename().string();
    std::filesystem::path directory = target.parent_path();
    // A bare file name has an empty parent path, which cannot be listed.
    if (directory.empty()) directory = ".";
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const pid_t owner = temporary_owner(entry.path().filename().string(), base);
        // Signal 0, used below, delivers nothing and only tests whether the process exists. This
        // process's own temporaries are skipped beforehand.
        if (owner == 0 || owner == ::getpid()) continue;
        // Only a process that does not exist gives ESRCH; one of another user gives EPERM.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    TemporaryFile file(target);
    if (!file.is_open()) return false;
    BufferedWriter writer(file.fd());
    writer.write(bytes);
    // If the flush fails, commit() is not called and the destructor of `file` removes the
    // temporary, leaving the target as it was.
    return writer.flush() && file.commit();
}

}  // namespace xlat
