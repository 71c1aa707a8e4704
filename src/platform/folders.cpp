#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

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

std::vector<std::string> folder_entries(const Files& files, std::string_view name) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(files.resolve(name), ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool remove_folder(const Files& files, std::string_view name) {
    const fs::path path = files.resolve(name);
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::directory) return false;
    fs::remove_all(path, ec);  // removes links, never what they point to
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool sync_folder(const Files& files, std::string_view name) {
    const int fd = ::open(files.resolve(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
