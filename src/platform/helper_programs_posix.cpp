/*
 * Fixes at build time where the print helpers are found, and leaves queue ports to lp by giving no
 * spooler.
 */
#include "platform/helper_programs.h"

#include <unistd.h>

#ifndef DSLG_RENDERER_PATH
#define DSLG_RENDERER_PATH "/usr/local/bin/dslg-print-preview"
#endif
#ifndef DSLG_RENDERER_PACKAGE
#define DSLG_RENDERER_PACKAGE "kvdslg-print-preview"
#endif

namespace platform {

const char RENDERER_PACKAGE[] = DSLG_RENDERER_PACKAGE;

std::vector<std::filesystem::path> system_program_directories() {
    return {"/usr/bin", "/bin"};
}

std::filesystem::path installed_renderer() {
    return DSLG_RENDERER_PATH;
}

// Queues are fed through lp.
std::shared_ptr<PrintSpooler> system_print_spooler() {
    return nullptr;
}

bool renderer_installed(const HelperPrograms& programs) {
    std::error_code ec;
    // A directory can also pass access() with X_OK, so the file type is checked first; a missing
    // file gives false, not an exception.
    return std::filesystem::is_regular_file(programs.renderer, ec) &&
           ::access(programs.renderer.c_str(), X_OK) == 0;
}

}  // namespace platform
