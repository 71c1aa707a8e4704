/*
 * Copies a program into a fresh temporary directory, made on the first request. One static object
 * remembers the directory and the copies, so a later request for the same path gets the copy
 * already made. Its destructor deletes them all at normal exit.
 */
#include "pty_support/program_copy.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <system_error>

namespace testing_support {
namespace {

struct Copies {
    std::filesystem::path directory;
    std::map<std::string, std::string> made;
    ~Copies() {
        std::error_code ec;
        if (!directory.empty()) std::filesystem::remove_all(directory, ec);
    }
};

}  // namespace

std::string program_copy_for_any_user(const std::string& program) {
    static Copies copies;
    if (const auto it = copies.made.find(program); it != copies.made.end()) return it->second;
    if (copies.directory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dslg-programs-XXXXXX");
        // mkdtemp makes the directory with mode 0700, so other users can enter it only after the
        // chmod.
        if (!::mkdtemp(pattern.data()) || ::chmod(pattern.c_str(), 0755) != 0) return program;
        copies.directory = pattern;
    }
    const std::filesystem::path copy = copies.directory / std::filesystem::path(program).filename();
    std::error_code ec;
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec || ::chmod(copy.c_str(), 0755) != 0) return program;
    return copies.made[program] = copy.string();
}

}  // namespace testing_support
