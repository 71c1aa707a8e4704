#pragma once
// Folders beside the data files (the daily backups): made with the data file's read and
// write bits (and search bits where it may be read) and group, listed, removed with what is
// in them. Names are taken like file names (Files::resolve). Links are never followed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

// Makes the folder; true when it is there now as a folder (made or found).
bool make_folder(const Files& files, std::string_view name);
// Whether the name is a folder (not a link to one).
bool is_folder(const Files& files, std::string_view name);
// The names in the folder, sorted; empty when it cannot be read.
std::vector<std::string> folder_entries(const Files& files, std::string_view name);
// Removes the folder and everything in it; true when it is gone.
bool remove_folder(const Files& files, std::string_view name);
// Flushes the folder's entries to the disk (after files were made or renamed in it).
bool sync_folder(const Files& files, std::string_view name);

}  // namespace platform
