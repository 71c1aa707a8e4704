#include "search/result_paths.h"

#include <algorithm>

#include "search/result_format.h"
#include "tui/platform/private_files.h"

namespace search {
namespace {

std::filesystem::path with_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return std::filesystem::path(text);
}

}  // namespace

ResultPaths result_paths(const std::optional<std::string>& temp_value,
                         const std::filesystem::path& current_directory) {
    if (temp_value && !temp_value->empty()) {
        std::filesystem::path directory = current_directory / with_slashes(*temp_value);
        if (platform::is_existing_directory(directory)) {
            return {current_directory / with_slashes(*temp_value + "\\" + NEW_RESULTS_NAME),
                    current_directory / with_slashes(*temp_value + "\\" + LAST_RESULTS_NAME)};
        }
    }
    return {current_directory / NEW_RESULTS_NAME, current_directory / LAST_RESULTS_NAME};
}

}  // namespace search
