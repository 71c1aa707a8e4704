#pragma once
// One scratch directory for the whole fuzzing run (inputs reuse it; each input rewrites
// the files it needs), removed when the process ends.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct FuzzDirectory {
    FuzzDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dslg-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        path = pattern;
    }
    ~FuzzDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

inline const std::filesystem::path& fuzz_directory() {
    static FuzzDirectory directory;
    return directory.path;
}
