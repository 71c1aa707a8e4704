/*
 * Finds files by names whose case may differ from the disk's, and builds reading, writing and
 * cleaning up on top of that. Names given to Files go through resolve_ignoring_case, which walks
 * the path one component at a time. Whole-file writes go through write_atomic and count only when
 * commit succeeds. temporary_beside and temporary_owner are two halves of one naming scheme: the
 * first puts the process id into the name, the second reads it back so that
 * remove_stale_temporaries can tell whose file it is.
 */
#include "platform/files.h"

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_lock.h"

// The part of Files that is the same on every system; the calls on the files themselves are
// in files_posix.cpp and files_win32.cpp.

namespace platform {
namespace fs = std::filesystem;

namespace {
// Folds only ASCII A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entry of directory whose name equals component without regard to case; the
// alphabetically first when several do, so the choice does not depend on directory order.
std::optional<std::string> find_ignoring_case(const fs::path& directory,
                                              std::string_view component) {
    std::error_code ec;
    fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec);
    if (ec) return std::nullopt;
    std::optional<std::string> found;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        // The comparison is by byte value, where capitals come first: of "Readme" and "README",
        // "README" is taken.
        if (same_ignoring_case(entry, component) && (!found || entry < *found)) found = entry;
    }
    return found;
}

}  // namespace

Files::Files(fs::path directory) : directory_(std::move(directory)) {}

NewFileMode Files::new_file_mode() const {
    return new_file_mode_like(resolve(data_file_name_));
}

std::vector<std::string> Files::take_owner_changes() {
    // Hands over the list and leaves an empty one, so each change is reported once.
    return std::exchange(owner_changes_, {});
}

// Example: "DATA\Names.dat" becomes "DATA/Names.dat"; if the directory holds "data" and that holds
// "NAMES.DAT", the result ends in "data/NAMES.DAT". An absolute name starts at its own root and
// ignores directory.
fs::path resolve_ignoring_case(const fs::path& directory, std::string_view name) {
    std::string spelled(name);
    for (char& c : spelled) {
        if (c == '\\') c = '/';
    }
    const fs::path relative(spelled);
    fs::path result = relative.is_absolute() ? relative.root_path() : directory;
    bool matching = true;  // once a component matches nothing, the rest is taken as spelled
    for (const fs::path& part : relative.relative_path()) {
        const std::string component = part.string();
        if (component.empty()) continue;
        // An entry spelled exactly as asked wins over others that differ in case, and saves
        // reading the directory. "." and ".." are passed through unmatched.
        if (matching && component != "." && component != ".." && !entry_spelled_so(result / part)) {
            if (auto found = find_ignoring_case(result, component)) {
                result /= *found;
                continue;
            }
            matching = false;
        }
        result /= part;
    }
    return result;
}

fs::path Files::resolve(std::string_view name) const {
    return resolve_ignoring_case(directory_, name);
}

bool Files::exists(std::string_view name) const {
    return entry_spelled_so(resolve(name));
}

bool Files::is_directory(std::string_view name) const {
    std::error_code ec;
    return fs::is_directory(resolve(name), ec);
}

std::optional<std::string> Files::read_all(std::string_view name, std::size_t max_bytes,
                                           std::optional<FileIdentity>* seen) const {
    auto in = open_read(name);
    if (!in) return std::nullopt;
    // Taken from the open file before its data is read, so it belongs to the file these bytes come
    // from, even if the name is given to another meanwhile.
    if (seen) *seen = in->identity();
    std::string data;
    char buffer[65536];
    while (data.size() < max_bytes) {
        // Never asks for more than is left: with max_bytes 100000 the first request is 65536 and,
        // if that is filled, the second is 34464. A result of exactly max_bytes may therefore be
        // only the start of the file.
        const std::size_t want = std::min(sizeof buffer, max_bytes - data.size());
        const std::size_t got = in->read(buffer, want);
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

namespace {

// The process id in a temporary's name ".<target>.<pid>.<n>.<attempt>.tmp"; 0 when the
// name is not one of the target's temporaries.
long temporary_owner(std::string_view entry, std::string_view target) {
    const std::string prefix = std::string(".").append(target).append(".");
    if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) return 0;
    // For target "NAMES.DAT", the entry ".NAMES.DAT.1234.5.0.tmp" leaves "1234.5.0". In
    // ".NAMES.DAT.tmp" prefix and extension share a dot and the length wraps round; substr then
    // gives "tmp", which has no dot and is refused below.
    std::string_view rest = entry.substr(prefix.size(), entry.size() - prefix.size() - 4);
    long long numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = i < 2 ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos || dot == 0) return 0;
        const std::string_view digits = rest.substr(0, dot);
        // Eighteen digits fit in a long long, so stoll cannot throw. The last field takes all that
        // remains, so a fourth number fails here on its dot.
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 18)
            return 0;
        numbers[i] = std::stoll(std::string(digits));
        rest = i < 2 ? rest.substr(dot + 1) : std::string_view();
    }
    return numbers[0] > 0 && numbers[0] <= std::numeric_limits<std::int32_t>::max()
               ? static_cast<long>(numbers[0])
               : 0;
}

}  // namespace

std::size_t Files::remove_stale_temporaries(std::string_view name) {
    const fs::path target = resolve(name);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string base = target.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const long owner = temporary_owner(it->path().filename().string(), base);
        if (owner == 0) continue;
        // A temporary bearing our own id counts as left by an earlier process with the same id.
        // Call this before this process has a temporary of its own in use for the name.
        const bool stale = owner == current_process_id() || !process_running(owner);
        std::error_code removing;
        // A file that cannot be removed is passed over and not counted.
        if (stale && fs::remove(it->path(), removing)) ++removed;
    }
    return removed;
}

bool Files::write_file(std::string_view name, std::span<const std::uint8_t> bytes) {
    auto out = write_atomic(name);
    if (!out) return false;
    out->write(bytes.data(), bytes.size());
    return out->commit();
}

bool Files::write_file(std::string_view name, std::string_view bytes) {
    return write_file(name, std::span<const std::uint8_t>(
                                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool Files::should_fail_write() {
    // Counts from 0 and also without a hook set, so the third write is index 2 whenever the hook
    // was installed.
    const std::uint64_t index = writes_++;
    return fail_write && fail_write(index);
}

// For process 1234, target "data/NAMES.DAT", tag "5.", attempt 0 and ".tmp" this gives
// "data/.NAMES.DAT.1234.5.0.tmp". No dot is put between tag and attempt, so a tag brings its own.
// temporary_owner depends on this order of fields; change both together.
fs::path temporary_beside(const fs::path& target, std::string_view tag, int attempt,
                          std::string_view extension) {
    std::string name = std::string(".")
                           .append(target.filename().string())
                           .append(".")
                           .append(std::to_string(current_process_id()))
                           .append(".")
                           .append(tag)
                           .append(std::to_string(attempt))
                           .append(extension);
    return target.parent_path() / name;
}

}  // namespace platform
