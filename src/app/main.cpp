// DSLG: the daily shop log.

#include <memory>
#include <optional>
#include <string_view>

#include "app/program.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_setup.h"
#include "platform/terminal.h"
#include "platform/write_delay.h"

int main(int argc, char** argv) {
    platform::set_up_interactive_process();

    platform::SystemClock clock;
    platform::StandardConsole console;
    platform::Files files(".");
    platform::install_write_delay_from_environment(files);  // test-only, off by default
    // Opened only when the full screen is set up; the options that end early never touch it.
    std::unique_ptr<platform::Terminal> terminal = platform::make_system_terminal();
    app::Program program(clock, console, files, terminal.get());

    std::optional<std::string_view> first_argument;
    if (argc > 1 && argv[1] != nullptr) first_argument = argv[1];
    return app::run_program(program, first_argument);
}
