// Any bytes as GLMSDATA.CFG: reading never fails, each recognised value is the upper-case
// rest of a line after its key, and a file of the three keys as written reads back the same.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_directory.h"
#include "xlat/xlat_config.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void write(const std::string& bytes) {
    std::ofstream out(fuzz_directory() / xlat::XLAT_CONFIG_FILE_NAME,
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out));
}

bool upper_case(const std::string& value) {
    for (unsigned char c : value) {
        if (std::islower(c)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    write(bytes);
    xlat::XlatConfig config;
    const int keys = xlat::read_xlat_config(fuzz_directory(), config);
    check(keys >= 0);
    for (const std::string* value :
         {&config.xlat_vehicle_file, &config.xlat_mod_file, &config.xlat_lookup_file}) {
        check(upper_case(*value));
        check(value->find('\n') == std::string::npos);
        check(value->size() <= bytes.size());
    }
    if (keys == 0) {
        check(config.xlat_vehicle_file.empty() && config.xlat_mod_file.empty() &&
              config.xlat_lookup_file.empty());
    }

    // What was read, written back as a file of the three keys, reads back the same.
    const std::string again = std::string(xlat::VEHICLE_FILE_KEY) + config.xlat_vehicle_file +
                              "\r\n" + std::string(xlat::MOD_FILE_KEY) + config.xlat_mod_file +
                              "\r\n" + std::string(xlat::LOOKUP_FILE_KEY) +
                              config.xlat_lookup_file + "\r\n";
    write(again);
    xlat::XlatConfig reread;
    check(xlat::read_xlat_config(fuzz_directory(), reread) == 3);
    // Lines are kept to 254 characters; shorter ones come back whole.
    const bool short_lines =
        config.xlat_vehicle_file.size() + xlat::VEHICLE_FILE_KEY.size() <= 254 &&
        config.xlat_mod_file.size() + xlat::MOD_FILE_KEY.size() <= 254 &&
        config.xlat_lookup_file.size() + xlat::LOOKUP_FILE_KEY.size() <= 254;
    if (short_lines) {
        check(reread.xlat_vehicle_file == config.xlat_vehicle_file &&
              reread.xlat_mod_file == config.xlat_mod_file &&
              reread.xlat_lookup_file == config.xlat_lookup_file);
    }
    return 0;
}
