/*
 * Takes the program from its first argument to its exit status. Help and version are answered
 * first; every other run loads the configuration, and then either carries out the given option or
 * locks the data directory, loads the lists and enters the full screen. The steps pass failures
 * back as exit statuses, and run_program gives the directory up before it returns from the
 * interactive path.
 */
#include "app/startup.h"

#include "app/closing_banner.h"
#include "app/command_line.h"
#include "app/directory_access.h"
#include "app/owner_warnings.h"
#include "app/screen_steps.h"
#include "config/configuration.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"

namespace app {
namespace {

// A word that names a directory: the user meant to work there.
void hint_at_directory(Program& program, std::string_view argument) {
    if (!argument.empty() && program.files.is_directory(argument))
        program.console.write_error(directory_argument_hint(argument));
}

// Runs after the configuration is loaded but without the shop log's lists or the directory lock.
// An option that is not recognized still ends with status 0.
int run_option(Program& program, std::string_view argument) {
    switch (parse_first_argument(argument)) {
        case CommandLineAction::unrecognized:
            program.console.write(UNRECOGNIZED_OPTION_MESSAGE);
            hint_at_directory(program, argument);
            return EXIT_NORMAL;
        case CommandLineAction::end_silently:  // "/home/shop" is the option letter h
            hint_at_directory(program, argument);
            return EXIT_NORMAL;
        case CommandLineAction::history_search:
            switch (run_history_search_alone(program)) {
                case StandaloneResult::screen_unavailable:
                    return EXIT_UNSUPPORTED_DISPLAY;
                case StandaloneResult::history_file_missing:
                    // The screen has been given back by now, so the message goes to the console,
                    // and no banner follows.
                    program.console.write(history_file_missing_text());
                    return EXIT_NORMAL;
                case StandaloneResult::finished:
                    break;
            }
            show_closing_banner(program.console);
            return EXIT_NORMAL;
        case CommandLineAction::vehicle_lookup:
            if (run_vehicle_lookup_alone(program) == StandaloneResult::screen_unavailable) {
                return EXIT_UNSUPPORTED_DISPLAY;
            }
            show_closing_banner(program.console);
            return EXIT_NORMAL;
        case CommandLineAction::interactive:
        case CommandLineAction::help:
        case CommandLineAction::version:
            // Help and version never get this far, as run_program has already answered them.
            break;
    }
    return EXIT_NORMAL;
}

}  // namespace

std::optional<int> load_shop_log(Program& program) {
    shoplog::ShopLog& log = program.shop_log;
    switch (shoplog::read_file(log, program.config, program.files, program.console)) {
        case shoplog::ReadResult::user_quit:
            return EXIT_NORMAL;
        case shoplog::ReadResult::out_of_memory:
            return EXIT_NO_MEMORY;
        case shoplog::ReadResult::loaded:
            break;
    }
    // Reset before the update, which takes the offset as an argument, so the counts follow the
    // computer's date.
    log.day_offset = 0;
    if (log.in_shop_lines.count > 0 &&
        shoplog::update_days_in_shop(log.in_shop_lines, program.clock, log.day_offset)) {
        log.data_saved = false;
    }
    // No status means the start may go on; an empty in-shop list also ends here, with data_saved
    // left as the load set it.
    return std::nullopt;
}

int run_program(Program& program, std::optional<std::string_view> first_argument) {
    // --help and --version touch no file of the data directory.
    if (first_argument) {
        const CommandLineAction action = parse_first_argument(*first_argument);
        if (action == CommandLineAction::help || action == CommandLineAction::version) {
            program.console.write(action == CommandLineAction::help ? help_text() : version_text());
            return EXIT_NORMAL;
        }
    }
    // Creates the toolkit when there is a terminal and installs the end-request check, which the
    // option screens rely on as well.
    set_start_help_and_focus(program);
    if (!config::load_configuration(program.config, program.files, program.console)) {
        return EXIT_CONFIGURATION_REJECTED;
    }
    if (first_argument) return run_option(program, *first_argument);

    set_up_list_windows(program);
    // Comes before the load, so the question of who holds the directory is taken up before its
    // files are read.
    lock_directory_at_start(program);
    // The data directory is given up as the program ends, whichever way.
    if (auto status = load_shop_log(program)) {
        program.directory = {};
        return *status;
    }
    const int status = run_interactive(program);
    program.directory = {};
    // A display that cannot be used (3) or a failed reload (1) ends here, without the banner or
    // the owner warnings.
    if (status != EXIT_NORMAL) return status;
    show_closing_banner(program.console);
    print_owner_warnings(program);
    return EXIT_NORMAL;
}

}  // namespace app
