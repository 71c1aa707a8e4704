#pragma once
// The POSIX side of file_modes.h: new files and temporaries made with their modes, and the
// attributes a replacing file takes over, on file descriptors.

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "platform/file_modes.h"

namespace platform {

// Gives an open new file that mode and group; false when the mode could not be set.
bool give_new_file_mode(int fd, const NewFileMode& mode);

// Creates a new file for writing (access O_WRONLY or O_RDWR): never an existing name, never
// through a link, owner-only until the mode is given. -1 with errno on failure.
int create_new_file(const std::filesystem::path& path, const NewFileMode& mode, int access = 0);

// A new temporary beside `target` (temporary_beside) with the first attempt number free;
// created as create_new_file does. fd -1 with errno on failure.
struct NewTemporary {
    int fd = -1;
    std::filesystem::path path;
};
NewTemporary create_temporary_beside(const std::filesystem::path& target, std::string_view tag,
                                     std::string_view extension, const NewFileMode& mode,
                                     int access = 0);

enum class OwnerKept { kept, now_saver };

// For a file about to replace `old` (the temporary before its rename): the old file's
// permission bits and group, and its owner where this process may set it. now_saver when
// the owner (or the group) could not be kept.
OwnerKept give_replaced_file_attributes(int fd, const struct stat& old);

}  // namespace platform
