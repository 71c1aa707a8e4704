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
//
// On Windows a new file takes the access rules of its folder (its inherited ACL), as every
// Windows program's files do; the bits here are not used there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

struct NewFileMode {
    std::uint32_t permissions = 0600;    // POSIX permission bits
    std::optional<std::uint32_t> group;  // none: the group the system gives (the directory's)
};

// The mode new files take after the data file: its read and write bits and its group
// (following trusted links only). Without a data file (a first run), 0666 under the umask,
// plus the group's read and write bits of a set-group-id directory (a group's shared one).
NewFileMode new_file_mode_like(const std::filesystem::path& data_file);

// 0666 under the process's umask: what a new file gets where there is no data file.
NewFileMode umask_file_mode();

// The name of a temporary beside `target` (so that its rename stays within one file
// system): ".<target's name>.<process>.<tag><attempt><extension>". The process id in it
// tells a later run whether the temporary's writer is gone (Files::remove_stale_temporaries).
std::filesystem::path temporary_beside(const std::filesystem::path& target, std::string_view tag,
                                       int attempt, std::string_view extension);

}  // namespace platform
