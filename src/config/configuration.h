#pragma once
// Loading and saving the configuration record "KVDSLG.CFG" of the current directory.

#include <cstdint>

#include "config/config_record.h"
#include "platform/console.h"
#include "platform/files.h"

namespace config {

inline constexpr char INVALID_CONFIGURATION_PROMPT[] =
    "Configuration file KVDSLG.CFG is not valid.\n"
    "Press <Enter> to overwrite with default values,\n"
    "or any other key to quit now.\n";

// The byte sum of offsets 0 to 547 of the record, modulo 65536.
std::uint16_t configuration_checksum(const ConfigRecord& record);

// The defaults: signature, margins 25, "lpt1", the default file names, zeros elsewhere,
// and the checksum. Nothing is written to disk.
void set_default_configuration(ConfigRecord& record);

// Stores the checksum and writes the 550 bytes to KVDSLG.CFG (through a temporary file, so
// a failed save leaves the old file). True when the whole record was written.
bool save_configuration(ConfigRecord& record, platform::Files& files);

// Reads KVDSLG.CFG into record. A missing file gives the defaults silently (nothing is
// written). A short file, a wrong signature or a wrong checksum shows the invalid-file
// prompt on the console: Enter overwrites the file with the defaults and goes on; any other
// key returns false (the program then ends with status 9) and leaves the file untouched.
bool load_configuration(ConfigRecord& record, platform::Files& files, platform::Console& console);

}  // namespace config
