#pragma once
// Files with fixed names in a directory that others may share (the TEMP directory of the
// history search's result files). A file or link planted there under one of our names can
// neither be followed nor written through:
// - names are opened with O_NOFOLLOW, so a symbolic link is never followed;
// - a name that already exists is reused only when it is a regular file owned by us with a
//   single link; anything else makes the open fail and leaves the name untouched;
// - a new file is created exclusively with owner-only permissions (0600);
// - every descriptor is opened with O_CLOEXEC.
// Output is buffered and every write checked; a failed write makes later writes fail too.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"

namespace platform {

// Creates the file, or empties our own existing regular file, for writing.
// nullptr when the name is taken by anything else or the file cannot be made.
std::unique_ptr<OutputFile> create_private_file(const std::filesystem::path& path);

// Opens our own regular file for reading; nullptr for a link, a foreign file, a missing file.
std::unique_ptr<InputFile> open_private_for_reading(const std::filesystem::path& path);

// Removes the name when it is our own regular file (the link itself is never followed);
// true when the name is gone afterwards.
bool remove_private_file(const std::filesystem::path& path);

// Renames our own regular file over `to` (which, when present, must be ours too).
bool rename_private_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether the name is our own regular file (what the search menu asks of the last results).
bool private_file_exists(const std::filesystem::path& path);

// Whether the path names an existing directory (following links: TEMP may be a link).
bool is_existing_directory(const std::filesystem::path& path);

// The name of the user the process runs as (its number when it has no name), for messages.
std::string user_name();

// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> environment_value(const char* name);

}  // namespace platform
