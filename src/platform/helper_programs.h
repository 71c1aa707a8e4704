#pragma once
// Where DSLG finds the programs it starts for printing: CUPS's lp for queue and render
// ports, and the form renderer (dslg-print-preview, in its own package) for render and pdf
// ports; and the print spooler that takes a queue port's stream where the system has one
// (Windows; there the renderer is not built and neither program exists). Both come from fixed
// places, never from the user's PATH, so that a program planted in the data directory or a PATH
// entry is never run. Tests point them at fakes through this record; nothing in the environment
// changes them.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/print_spooler.h"

namespace platform {

// The package that holds the renderer, for the message when it is missing.
extern const char RENDERER_PACKAGE[];

// The system's own directories for lp.
std::vector<std::filesystem::path> system_program_directories();
// The renderer where its package installs it.
std::filesystem::path installed_renderer();

struct HelperPrograms {
    std::vector<std::filesystem::path> lp_directories = system_program_directories();
    std::filesystem::path renderer = installed_renderer();
    // Takes the queue ports when set; none: they go through lp.
    std::shared_ptr<PrintSpooler> spooler = system_print_spooler();
};

// Whether the renderer is there and may be run.
bool renderer_installed(const HelperPrograms& programs);

}  // namespace platform
