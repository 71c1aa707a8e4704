#include "search/result_paths.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/private_files.h"
#include "search/result_format.h"

namespace search {
namespace {

constexpr int SLOTS = 100;
constexpr char CLAIM_EXTENSION[] = ".LCK";

std::filesystem::path with_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return std::filesystem::path(text);
}

// "$$DSLG$$.TMP" for slot 0; the last two characters of the stem replaced by the slot
// number for the others ("$$DSLG07.TMP").
std::string slot_name(std::string_view name, int slot) {
    std::string named(name);
    if (slot == 0) return named;
    const std::size_t dot = named.find('.');
    const char digits[] = {static_cast<char>('0' + slot / 10 % 10),
                           static_cast<char>('0' + slot % 10)};
    named.replace(dot - 2, 2, digits, 2);
    return named;
}

std::filesystem::path claim_path(const ResultPaths& paths) {
    std::filesystem::path claim = paths.new_results;
    return claim.replace_extension(CLAIM_EXTENSION);
}

// A result name a claimer may use: nothing there, or a regular file of its own (the results
// of an earlier search that ended without removing them).
bool free_or_own(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() ==
               std::filesystem::file_type::not_found ||
           platform::private_file_exists(path);
}

bool directory_takes_no_locks(int error) {
    switch (error) {
        case ENOLCK:
        case EOPNOTSUPP:
        case EINVAL:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
        case ENOSPC:
            return true;
        default:
            return false;
    }
}

}  // namespace

ResultPaths result_paths(const std::optional<std::string>& temp_value,
                         const std::filesystem::path& current_directory, int slot) {
    const std::string new_name = slot_name(NEW_RESULTS_NAME, slot);
    const std::string last_name = slot_name(LAST_RESULTS_NAME, slot);
    if (temp_value && !temp_value->empty()) {
        std::filesystem::path directory = current_directory / with_slashes(*temp_value);
        if (platform::is_existing_directory(directory)) {
            return {current_directory / with_slashes(*temp_value + "\\" + new_name),
                    current_directory / with_slashes(*temp_value + "\\" + last_name)};
        }
    }
    return {current_directory / new_name, current_directory / last_name};
}

ClaimedResultPaths claim_result_paths(const std::optional<std::string>& temp_value,
                                      const std::filesystem::path& current_directory) {
    const platform::LockFileOptions options{platform::NewFileMode{0600, std::nullopt}, true};
    for (int slot = 0; slot < SLOTS; ++slot) {
        ResultPaths paths = result_paths(temp_value, current_directory, slot);
        platform::LockAttempt attempt = platform::lock_file(claim_path(paths), options);
        if (attempt.outcome != platform::LockOutcome::locked) {
            // Held, or the name taken by a foreign file or link: the next pair. A directory
            // where no lock file can be made or locked needs no more tries.
            if (attempt.outcome == platform::LockOutcome::unavailable &&
                directory_takes_no_locks(attempt.error)) {
                break;
            }
            continue;
        }
        if (!free_or_own(paths.new_results) || !free_or_own(paths.last_results)) continue;
        attempt.lock->write_note("DSLG " + std::to_string(platform::this_process().process) +
                                 "\r\n");
        return {std::move(paths), std::move(attempt.lock)};
    }
    return {result_paths(temp_value, current_directory), nullptr};
}

}  // namespace search
