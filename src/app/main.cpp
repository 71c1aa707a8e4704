// DSLG: the daily shop log.

#include <csignal>
#include <optional>
#include <string_view>

#include "app/program.h"
#include "app/startup.h"
#include "tui/platform/clock.h"
#include "tui/platform/console.h"
#include "tui/platform/files.h"

int main(int argc, char** argv) {
    // Ctrl+C and Ctrl+Break do not end the program; in the full screen Ctrl+C is a key.
    std::signal(SIGINT, SIG_IGN);

    platform::SystemClock clock;
    platform::StandardConsole console;
    platform::Files files(".");
    app::Program program(clock, console, files);

    std::optional<std::string_view> first_argument;
    if (argc > 1 && argv[1] != nullptr) first_argument = argv[1];
    return app::run_program(program, first_argument);
}
