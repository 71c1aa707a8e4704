// GLMSXLAT: turns the fleet system's vehicle and modification exports, named in
// GLMSDATA.CFG in the current directory, into the vehicle lookup file. No arguments (--help
// and --version only print); exit code 0 when the lookup file was written, 1 when a default
// GLMSDATA.CFG was created, 3 otherwise (see xlat/translation.h), 2 for an argument it does
// not know.

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/interrupt_request.h"
#include "xlat/command_line.h"
#include "xlat/standard_console.h"
#include "xlat/translation.h"

namespace {

void print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const xlat::CommandLine command = xlat::parse_command_line(arguments);
    switch (command.action) {
        case xlat::CommandLineAction::help:
            print(stdout, xlat::usage_text());
            return 0;
        case xlat::CommandLineAction::version:
            print(stdout, xlat::version_text());
            return 0;
        case xlat::CommandLineAction::refuse:
            print(stderr, xlat::refused_text(command.refused));
            return xlat::EXIT_USAGE;
        case xlat::CommandLineAction::translate:
            break;
    }

    // Ctrl-C is only recorded; the run looks at it once per line or entry.
    platform::interrupt_request::catch_interrupts();
    xlat::StandardConsole console;
    return xlat::run_glmsxlat(
        {".", console, [] { return platform::interrupt_request::requested(); }});
}
