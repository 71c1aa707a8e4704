#pragma once
// File names as the DOS original knew them: backslashes separate directories and letters
// match without regard to case, so "VEH.DAT" in the configuration finds "veh.dat".

#include <filesystem>
#include <string_view>

namespace xlat {

// The path for a configured name, taken relative to `directory` unless absolute. Each
// component that does not exist as spelled is replaced by an entry of its directory that
// matches it without regard to case; a name that matches nothing comes back as spelled.
std::filesystem::path resolve_dos_name(const std::filesystem::path& directory,
                                       std::string_view name);

}  // namespace xlat
