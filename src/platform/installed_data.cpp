/*
 * Chooses between the files' own directory and the installed copies by checking for regular files,
 * for one name or for a whole set.
 */
#include "platform/installed_data.h"

#include <algorithm>

namespace platform {

namespace {

bool has_all(const Files& files, std::initializer_list<std::string_view> names) {
    return std::all_of(names.begin(), names.end(),
                       [&](std::string_view name) { return files.is_regular_file(name); });
}

}  // namespace

std::string shipped_file(const Files& files, std::string_view name,
                         const std::filesystem::path& installed) {
    if (files.is_regular_file(name) || installed.empty()) return std::string(name);
    // An empty installed path has already returned, so this never looks in a directory without a
    // name.
    const Files installed_files(installed);
    if (installed_files.is_regular_file(name)) return installed_files.resolve(name).string();
    return std::string(name);
}

Files shipped_file_set(const Files& files, std::initializer_list<std::string_view> names,
                       const std::filesystem::path& installed) {
    // With one page of two in files and both installed, the installed set is taken. An empty list
    // of names counts as complete and gives files.
    if (has_all(files, names) || installed.empty()) return files;
    Files installed_files(installed);
    if (has_all(installed_files, names)) return installed_files;
    return files;
}

}  // namespace platform
