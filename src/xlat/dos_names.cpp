/*
 * Resolves a configured name one component at a time, each looked up inside the path already
 * resolved. For "DATA\VEH.DAT" where only "data/veh.dat" exists, the first step yields "data" and
 * the second searches that directory.
 */
#include "xlat/dos_names.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace xlat {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; other bytes must be identical.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

std::filesystem::path matching_entry(const std::filesystem::path& parent,
                                     const std::filesystem::path& component) {
    std::error_code error;
    // An empty parent is listed as ".", but the result is built on the parent itself and so gains
    // no "./" prefix.
    std::filesystem::path base = parent.empty() ? "." : parent;
    std::string wanted = component.string();
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end;
         it.increment(error)) {
        std::string candidate = it->path().filename().string();
        // With several matches the first one listed wins, and the listing has no fixed order.
        if (same_letters(candidate, wanted)) return parent / candidate;
    }
    return parent / component;
}

}  // namespace

std::filesystem::path resolve_dos_name(const std::filesystem::path& directory,
                                       std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path given(text);
    std::filesystem::path result = given.is_absolute() ? given.root_path() : directory;
    for (const auto& component : given.relative_path()) {
        std::error_code error;
        std::filesystem::path spelled = result / component;
        // An exact spelling takes precedence over entries differing only in case.
        if (component == "." || component == ".." || std::filesystem::exists(spelled, error)) {
            result = spelled;
        } else {
            result = matching_entry(result, component);
        }
    }
    return result;
}

}  // namespace xlat
