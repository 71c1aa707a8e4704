#include "platform/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {

// As many links in a row as the kernel follows itself.
constexpr int MAX_LINKS = 40;

class PathHandle {
  public:
    explicit PathHandle(int fd) : fd_(fd) {}
    PathHandle(const PathHandle&) = delete;
    PathHandle& operator=(const PathHandle&) = delete;
    ~PathHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

bool trusted_link_owner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Follows the trusted links from path to the object they end at: its path (the last link's
// target, taken in that link's directory) and status. Each link is read through a
// descriptor of the link itself, so the link checked is the link read.
OpenFailure follow_trusted_links(fs::path& path, struct stat& st, int max_links = MAX_LINKS) {
    for (int hop = 0;; ++hop) {
        const PathHandle handle(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (handle.get() < 0) return errno == ENOENT ? OpenFailure::missing : OpenFailure::failed;
        if (::fstat(handle.get(), &st) != 0) return OpenFailure::failed;
        if (!S_ISLNK(st.st_mode)) return OpenFailure::none;
        if (hop >= max_links || !trusted_link_owner(st.st_uid)) return OpenFailure::untrusted_link;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlinkat(handle.get(), "", target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return OpenFailure::failed;
        target.resize(static_cast<std::size_t>(n));
        const fs::path next(target);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

bool is_kind(const struct stat& st, FileKind kind) {
    return kind == FileKind::regular ? S_ISREG(st.st_mode) : S_ISCHR(st.st_mode);
}

// Opens the object at the end of the trusted links when it is of the kind, and checks that
// the object opened is the one looked at (no swap in between).
OpenResult open_checked(fs::path path, FileKind kind, int flags, int max_links = MAX_LINKS) {
    struct stat looked {};
    const OpenFailure failure = follow_trusted_links(path, looked, max_links);
    if (failure != OpenFailure::none) return {-1, failure};
    if (!is_kind(looked, kind)) return {-1, OpenFailure::wrong_kind};
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {-1, OpenFailure::failed};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino || !is_kind(opened, kind)) {
        ::close(fd);
        return {-1, OpenFailure::wrong_kind};
    }
    return {fd, OpenFailure::none};
}

void make_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

OpenResult open_for_reading(const fs::path& path) {
    OpenResult result = open_checked(path, FileKind::regular, O_RDONLY);
    if (result) make_blocking(result.fd);
    return result;
}

OpenResult open_device_for_writing(const fs::path& path) {
    return open_checked(path, FileKind::character_device, O_WRONLY);
}

OpenResult open_for_appending(const fs::path& path) {
    OpenResult result = open_checked(path, FileKind::regular, O_WRONLY | O_APPEND, 0);
    if (result) make_blocking(result.fd);
    return result;
}

bool trusted_status(const fs::path& path, struct stat& st) {
    fs::path end = path;
    return follow_trusted_links(end, st) == OpenFailure::none;
}

}  // namespace platform
