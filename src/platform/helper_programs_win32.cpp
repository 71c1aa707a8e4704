#include "platform/helper_programs.h"

// The Windows build starts no program for printing: queue ports go to the Windows spooler,
// and the form renderer, which needs cairo, is not built for Windows (render and pdf ports
// say so, see printer_port_map.h).

namespace platform {

const char RENDERER_PACKAGE[] = "kvdslg-print-preview (not available on Windows)";

std::vector<std::filesystem::path> system_program_directories() {
    return {};
}

std::filesystem::path installed_renderer() {
    return {};
}

bool renderer_installed(const HelperPrograms&) {
    return false;
}

}  // namespace platform
