#pragma once
// Opening files in a directory that a group of users share (the data directory, a shared
// TEMP). Anyone in the group can put a symbolic link, a FIFO or a device under a name the
// programs use, so every open here keeps to three rules:
// - a symbolic link is followed only when its owner is this user or root, the rule the
//   kernel applies to links in sticky directories (each link of a chain is checked);
//   any other link is refused as if the file could not be opened;
// - nothing blocks: the object is looked at before it is opened, and opened with
//   O_NONBLOCK, so a FIFO or a device never hangs the program;
// - a file is used only when it is the kind it should be: a regular file for reading and
//   appending, a character device for a printer device.
// Writing never goes through a link: a replaced file is written to a new temporary and
// renamed over the name (the link itself is replaced), an appended file must be a regular
// file under its own name.
// Every descriptor is close-on-exec.

#include <sys/stat.h>

#include <filesystem>

namespace platform {

enum class FileKind { regular, character_device };

// Why an open failed (for reports; the user sees the message of a file that cannot be
// opened in every case).
enum class OpenFailure { none, missing, untrusted_link, wrong_kind, failed };

struct OpenResult {
    int fd = -1;
    OpenFailure failure = OpenFailure::failed;
    explicit operator bool() const { return fd >= 0; }
};

// Opens the file for reading (O_RDONLY) when it is a regular file, following trusted links
// only. The descriptor is blocking again once the kind is checked.
OpenResult open_for_reading(const std::filesystem::path& path);

// Opens a character device for writing (O_WRONLY | O_NOCTTY), non-blocking, following
// trusted links only (/dev/usb/lp0 and /dev/serial/by-id/... are root's links).
OpenResult open_device_for_writing(const std::filesystem::path& path);

// Opens an existing regular file under its own name (never a link) for appending.
OpenResult open_for_appending(const std::filesystem::path& path);

// The status of what the path names after following trusted links; false when it is
// missing or a link that is not followed.
bool trusted_status(const std::filesystem::path& path, struct stat& st);

}  // namespace platform
