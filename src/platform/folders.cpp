/*
 * Lists and removes folders through std::filesystem with error codes, so a failed file system call
 * here comes back as a result and not as an exception.
 */
#include "platform/folders.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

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
    // symlink_status looks at the name itself, so a link to a folder is refused here, as is a
    // missing name.
    if (fs::symlink_status(path, ec).type() != fs::file_type::directory) return false;
    fs::remove_all(path, ec);  // removes links, never what they point to
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

}  // namespace platform
