#pragma once
// Where the programs find their shipped files (the printer templates HPLJPG1.FRM,
// HPLJPG2.FRM, EPLQPG1.FRM, EPLQPG2.FRM): a file of that name in the current directory
// wins, as a shop may keep its own; otherwise the copy installed with the programs.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// The directory the installed copies live in: fixed when the programs are built on POSIX
// systems (<prefix>/share/kvdslg), the program's own folder on Windows.
std::filesystem::path installed_data_directory();

// The name to open for one shipped file: `name` itself when the files' directory has it
// (matched as Files matches names), else the installed copy's full path when that exists,
// else `name`, so that a message names the file the user is missing.
std::string shipped_file(const Files& files, std::string_view name,
                         const std::filesystem::path& installed = installed_data_directory());

// For files that belong together (the two pages of one printer's form): the files'
// directory when it has every one of them, else the installed directory when that has
// every one, else the files' directory. A set is never mixed from both places.
Files shipped_file_set(const Files& files, std::initializer_list<std::string_view> names,
                       const std::filesystem::path& installed = installed_data_directory());

}  // namespace platform
