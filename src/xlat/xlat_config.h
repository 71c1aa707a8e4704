#pragma once
// GLMSDATA.CFG: lines of a key ending in "=" and a value. Three keys are recognised at the
// start of a line without regard to case; the value is the rest of the line after the first
// "=", white space after the "=" skipped, in upper case. A later line wins.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace xlat {

inline constexpr char XLAT_CONFIG_FILE_NAME[] = "GLMSDATA.CFG";
inline constexpr std::string_view VEHICLE_FILE_KEY = "S/36 vehicle file=";
inline constexpr std::string_view MOD_FILE_KEY = "S/36 mod file=";
inline constexpr std::string_view LOOKUP_FILE_KEY = "DSLG GLMS file=";

// The default file, as written on DOS: each line ends with CR LF.
inline constexpr std::string_view DEFAULT_XLAT_CONFIG =
    "S/36 vehicle file=  VEHICLE.TXT\r\n"
    "S/36 mod file=      MODS.TXT\r\n"
    "DSLG GLMS file=     VEH.DAT\r\n";

struct XlatConfig {
    std::string xlat_vehicle_file;
    std::string xlat_mod_file;
    std::string xlat_lookup_file;
};

// Applies one line of the file (without its line end); returns how many keys it set.
int apply_xlat_config_line(std::string_view line, XlatConfig& config);

// Reads GLMSDATA.CFG from the directory into `config`; the result is the number of key lines
// recognised: 0 both when the file cannot be opened (also when it is no regular file, or a
// link of another user) and when it holds none of the keys. stop, when given, is asked
// between blocks; when it says so, reading ends there.
int read_xlat_config(const std::filesystem::path& directory, XlatConfig& config,
                     const std::function<bool()>& stop = {});

}  // namespace xlat
