#pragma once
// The modes, groups and owners of the files the programs write beside the data files. The
// data directory is shared by a group of clerks whose umasks differ, so a file's mode never
// comes from the umask of whoever wrote it last:
// - a file that replaces another (a save: a temporary renamed over the name) keeps the old
//   file's permission bits and group, and its owner where this process may set it (root);
//   otherwise it now belongs to the saver, which the caller reports;
// - a new file beside the data files (recovery files, the print file, a lock file, backups)
//   takes the data file's read and write bits and group: never more, never execute or
//   set-id bits. Where its group cannot be given (the user is not in it), the group bits go
//   too, so no other group gets what the data file's group has.
// A new file is created owner-only and given its mode once it is made.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

struct NewFileMode {
    mode_t permissions = 0600;
    std::optional<gid_t> group;  // none: the group the system gives (the directory's)
};

// The mode new files take after the data file: its read and write bits and its group
// (following trusted links only). Without a data file (a first run), 0666 under the umask,
// plus the group's read and write bits of a set-group-id directory (a group's shared one).
NewFileMode new_file_mode_like(const std::filesystem::path& data_file);

// 0666 under the process's umask: what a new file gets where there is no data file.
NewFileMode umask_file_mode();

// Gives an open new file that mode and group; false when the mode could not be set.
bool give_new_file_mode(int fd, const NewFileMode& mode);

// Creates a new file for writing (access O_WRONLY or O_RDWR): never an existing name, never
// through a link, owner-only until the mode is given. -1 with errno on failure.
int create_new_file(const std::filesystem::path& path, const NewFileMode& mode, int access = 0);

// A new temporary beside `target` (so that its rename stays within one file system), named
// ".<target's name>.<pid>.<tag><attempt><extension>" with the first attempt number free;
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
