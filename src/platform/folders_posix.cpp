#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace fs = std::filesystem;

bool make_folder(const Files& files, std::string_view name) {
    const fs::path path = files.resolve(name);
    if (::mkdir(path.c_str(), 0700) != 0) return errno == EEXIST && is_folder(files, name);
    // The data file's bits, and the search bit wherever it may be read.
    const NewFileMode mode = files.new_file_mode();
    const mode_t bits = mode.permissions | ((mode.permissions & 0444) >> 2);
    if (mode.group && ::chown(path.c_str(), static_cast<uid_t>(-1), *mode.group) != 0) {
        ::chmod(path.c_str(), bits & 0705);  // no group bits for a group it could not get
        return true;
    }
    ::chmod(path.c_str(), bits);
    return true;
}

bool is_folder(const Files& files, std::string_view name) {
    struct stat st {};
    return ::lstat(files.resolve(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sync_folder(const Files& files, std::string_view name) {
    const int fd = ::open(files.resolve(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
