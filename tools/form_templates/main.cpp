// Writes the four form template files into the directory given (default: the current one).

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "form_templates.h"

// Builds all four templates in memory before opening a file, so a layout error returns 2 with
// existing files untouched; a failed write returns 1 and leaves the files before it already
// replaced.
int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    try {
        for (const auto& file : form_templates::all_templates()) {
            std::ofstream out(dir / file.name, std::ios::binary | std::ios::trunc);
            out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
            out.close();
            // Tested after close(), which flushes the buffer, so one check covers a failed open,
            // write or flush.
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", (dir / file.name).c_str());
                return 1;
            }
            std::printf("%s: %zu bytes\n", file.name, file.bytes.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "form layout error: %s\n", e.what());
        return 2;
    }
    return 0;
}
