#pragma once
// Where the two result files lie: in the directory named by TEMP when it is set and names
// an existing directory (the value, a backslash and the file name, so a value ending in a
// backslash gives two), otherwise in the current directory.

#include <filesystem>
#include <optional>
#include <string>

namespace search {

struct ResultPaths {
    std::filesystem::path new_results;   // "$$DSLG$$.TMP", written by the current search
    std::filesystem::path last_results;  // "$$DSXX$$.TMP", the results of the previous one
};

// temp_value is the value of TEMP (nullopt when unset); a relative value is taken in the
// current directory. Backslashes are directory separators.
ResultPaths result_paths(const std::optional<std::string>& temp_value,
                         const std::filesystem::path& current_directory);

}  // namespace search
