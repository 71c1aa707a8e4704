/*
 * Turns the first argument into an action, by whole words first and then by a prefix and one
 * letter, and builds the texts for help, version and a directory given as argument. Nothing here
 * prints or exits: the caller gets a string or an enum value and acts on it.
 */
#include "app/command_line.h"

#include "kvdslg_version.h"
#include "platform/visible_text.h"

namespace app {

std::string help_text() {
    return "usage: DSLG [/S | /V]\n"
           "       DSLG --help | --version\n"
           "The daily shop log of a vehicle maintenance shop, full screen in a terminal of at\n"
           "least 80x24. DSLG works in its current directory: start it in the shop's data\n"
           "directory.\n"
           "  /S, -S   the history search on its own\n"
           "  /V, -V   the vehicle lookup on its own\n";
}

std::string version_text() {
    return "DSLG " KVDSLG_VERSION "\n";
}

std::string directory_argument_hint(std::string_view directory) {
    // A control byte in the name would drive the terminal.
    const std::string shown = platform::visible_text(directory);
    return "DSLG takes no directory: it works in its current directory, the data directory.\n"
           "To work in " +
           shown + ", start it there: cd " + shown + " && DSLG\n";
}

CommandLineAction parse_first_argument(std::string_view argument) {
    // The whole words are tested before the option rule, which would reject them for being longer
    // than two characters.
    if (argument == "--help") return CommandLineAction::help;
    if (argument == "--version") return CommandLineAction::version;
    // A lone "/" passes and a lone "-" does not; "/Sx" passes, while "-Sx" has three characters
    // and fails. The emptiness test keeps argument[0] from being read on an empty argument.
    const bool option =
        (!argument.empty() && argument[0] == '/') || (argument.size() == 2 && argument[0] == '-');
    if (!option) return CommandLineAction::unrecognized;
    // For "/" alone the letter is '\0', which matches neither S nor V and so gives end_silently.
    const char letter = argument.size() > 1 ? argument[1] : '\0';
    if (letter == 'S' || letter == 's') return CommandLineAction::history_search;
    if (letter == 'V' || letter == 'v') return CommandLineAction::vehicle_lookup;
    return CommandLineAction::end_silently;
}

CommandLineAction parse_command_line(int argc, const char* const* argv) {
    if (argc < 2 || argv[1] == nullptr) return CommandLineAction::interactive;
    return parse_first_argument(argv[1]);
}

}  // namespace app
