#pragma once
// Where the two result files lie: in the directory named by TEMP when it is set and names
// an existing directory (the value, a backslash and the file name, so a value ending in a
// backslash gives two), otherwise in the current directory.
//
// Several DSLG may search at once with one TEMP (two clerks, two terminals of one user).
// Each search screen claims a pair of result names for as long as it is open, with a lock
// file beside them: the first free pair of "$$DSLG$$.TMP" and "$$DSXX$$.TMP" (claim
// "$$DSLG$$.LCK"), then "$$DSLG01.TMP" and "$$DSXX01.TMP" (claim "$$DSLG01.LCK") and so on,
// so no two searches ever share a result file.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_lock.h"

namespace search {

struct ResultPaths {
    std::filesystem::path new_results;   // "$$DSLG$$.TMP", written by the current search
    std::filesystem::path last_results;  // "$$DSXX$$.TMP", the results of the previous one
};

// temp_value is the value of TEMP (nullopt when unset); a relative value is taken in the
// current directory. Backslashes are directory separators. The pair of the given claim
// slot: 0 is the pair of the names above, 1 to 99 the numbered ones.
ResultPaths result_paths(const std::optional<std::string>& temp_value,
                         const std::filesystem::path& current_directory, int slot = 0);

// The pair a search screen uses, and the claim that keeps it its own while it lives.
struct ClaimedResultPaths {
    ResultPaths paths;
    std::unique_ptr<platform::FileLock> claim;  // empty when no lock could be had there
};

// The first pair whose claim this process gets and whose result names are free or its
// own files. Where no claim can be had at all (the directory takes no locks), the first
// pair, unclaimed, as before claims existed.
ClaimedResultPaths claim_result_paths(const std::optional<std::string>& temp_value,
                                      const std::filesystem::path& current_directory);

}  // namespace search
