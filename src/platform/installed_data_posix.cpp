// The installed copies on POSIX systems: a directory fixed when the programs are built.

#include "platform/installed_data.h"

#ifndef DSLG_INSTALLED_DATA_DIR
#define DSLG_INSTALLED_DATA_DIR "/usr/local/share/kvdslg"
#endif

namespace platform {

// One string with external linkage, so the path stays readable in the built program (the
// package check looks for it there) instead of being folded into instructions.
extern const char INSTALLED_DATA_DIRECTORY[];
const char INSTALLED_DATA_DIRECTORY[] = DSLG_INSTALLED_DATA_DIR;

std::filesystem::path installed_data_directory() {
    return INSTALLED_DATA_DIRECTORY;
}

}  // namespace platform
