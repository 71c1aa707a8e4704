/*
 * Gives new and replacing files their permission bits and group through an open descriptor.
 * create_temporary_beside tries one name after another through create_new_file, which opens the
 * file owner-only and hands the descriptor to give_new_file_mode. give_replaced_file_attributes
 * takes its values from the stat of the old file instead. Both settle the group first and set the
 * mode last, so group bits are granted only once it is known which group gets them.
 */
#include "platform/file_modes_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_access.h"

namespace platform {

namespace {

constexpr mode_t READ_WRITE_BITS = 0666;
constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t GROUP_BITS = 0070;

// Where the group could not be given, the group has no more than others have.
mode_t without_group_bits(mode_t mode) {
    // The bits of others, shifted up three, become the group's: 0664 gives 0604 | 0040 = 0644, and
    // 0660 gives 0600.
    return (mode & ~GROUP_BITS) | ((mode & 0007) << 3 & GROUP_BITS);
}

}  // namespace

NewFileMode umask_file_mode() {
    // The mask can be read only by setting one, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return {static_cast<std::uint32_t>(READ_WRITE_BITS & ~mask), std::nullopt};
}

NewFileMode new_file_mode_like(const std::filesystem::path& data_file) {
    struct stat st {};
    if (trusted_status(data_file, st) && S_ISREG(st.st_mode)) {
        return {static_cast<std::uint32_t>(st.st_mode & READ_WRITE_BITS), st.st_gid};
    }
    // No data file yet: the umask's mode; in a directory shared by its group (set-group-id),
    // the group keeps the read and write bits the directory gives it.
    NewFileMode mode = umask_file_mode();
    std::filesystem::path directory = data_file.parent_path();
    if (directory.empty()) directory = ".";
    if (::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID)) {
        // With a umask of 0022 and a directory of mode 2775, 0644 | 0060 gives 0664.
        mode.permissions |= st.st_mode & 0060;
    }
    return mode;
}

bool give_new_file_mode(int fd, const NewFileMode& mode) {
    mode_t permissions = mode.permissions & READ_WRITE_BITS;
    if (mode.group) {
        struct stat st {};
        const bool has_group = ::fstat(fd, &st) == 0 && st.st_gid == *mode.group;
        // An owner of -1 leaves the owner as it is; only the group changes.
        if (!has_group && ::fchown(fd, static_cast<uid_t>(-1), *mode.group) != 0) {
            permissions = without_group_bits(permissions);
        }
    }
    return ::fchmod(fd, permissions) == 0;
}

int create_new_file(const std::filesystem::path& path, const NewFileMode& mode, int access) {
    const int fd =
        ::open(path.c_str(),
               (access ? access : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
               S_IRUSR | S_IWUSR);
    if (fd < 0) return -1;
    if (!give_new_file_mode(fd, mode)) {
        // close and unlink may overwrite errno, and the caller needs the reason the mode could not
        // be set.
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

NewTemporary create_temporary_beside(const std::filesystem::path& target, std::string_view tag,
                                     std::string_view extension, const NewFileMode& mode,
                                     int access) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        NewTemporary made;
        made.path = temporary_beside(target, tag, attempt, extension);
        made.fd = create_new_file(made.path, mode, access);
        // Only a taken name is worth another number; success and every other failure go back at
        // once.
        if (made.fd >= 0 || errno != EEXIST) return made;
    }
    return {};
}

OwnerKept give_replaced_file_attributes(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return OwnerKept::now_saver;
    OwnerKept kept = OwnerKept::kept;
    mode_t permissions = old.st_mode & PERMISSION_BITS;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // Only a privileged process may give a file away; anyone may give it a group
        // they are in.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The owner is lost here, but the group alone may still be given, so it gets a second
            // try before its bits are reduced.
            if (now.st_uid != old.st_uid) kept = OwnerKept::now_saver;
            if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
                permissions = without_group_bits(permissions);
                kept = OwnerKept::now_saver;
            }
        }
    }
    ::fchmod(fd, permissions);
    return kept;
}

}  // namespace platform
