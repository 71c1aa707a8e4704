#include "app/command_line.h"

namespace app {

CommandLineAction parse_first_argument(std::string_view argument) {
    const bool option =
        (!argument.empty() && argument[0] == '/') || (argument.size() == 2 && argument[0] == '-');
    if (!option) return CommandLineAction::unrecognized;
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
