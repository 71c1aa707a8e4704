/*
 * Gives a test its own directory under the system's temporary path and clears it away on
 * destruction. The constructor either claims a new name or throws, so the other methods can rely
 * on path_. Set-up and fixture writing report failure by exception, while clean-up ignores errors.
 */
#include "support/scratch_directory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace testing_support {

namespace {

// Failure is dropped in ec because this runs during destruction, where an exception must not
// escape.
void give_back_access(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
    // A random name that nobody has made yet: create_directory reports whether this call
    // made it, so two tests never share one.
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            temp / ("dslg-test-" + std::to_string(random() % 1000000000000ULL));
        std::error_code ec;
        // False can mean a name already taken or a real error such as a missing parent. Both lead
        // to another attempt, and the limit of 100 keeps a lasting error from looping forever.
        if (std::filesystem::create_directory(candidate, ec)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    // A test may have taken away write permission; give it back so removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a directory only when it is incremented, so access is restored just
        // before it is needed.
        if (it->is_directory(ec)) give_back_access(it->path());
    }
    // The walk yields only what lies below path_, so the top directory needs its own call.
    give_back_access(path_);
    std::filesystem::remove_all(path_, ec);
}

void ScratchDirectory::put(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write fixture " + std::string(name));
}

// A missing file and an empty one both give an empty string; has() tells them apart.
std::string ScratchDirectory::get(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::has(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::exists(path_ / name, ec);
}

std::string ScratchDirectory::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting makes the result comparable with a
    // fixed text.
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& n : names)
        joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

}  // namespace testing_support
