#pragma once
// The command line of DSLG: only the first argument counts.

#include <string_view>

namespace app {

enum class CommandLineAction {
    interactive,     // no argument: the shop log
    history_search,  // /S, -S: the history search on its own
    vehicle_lookup,  // /V, -V: the vehicle lookup on its own
    unrecognized,    // not an option: "Unrecognized option\n", status 0
    end_silently,    // an option letter other than S or V: status 0, nothing shown
};

inline constexpr char UNRECOGNIZED_OPTION_MESSAGE[] = "Unrecognized option\n";

// An option starts with '/' (any length: /Sxyz is /S) or is '-' and one letter; the letter
// is compared without regard to case.
CommandLineAction parse_command_line(int argc, const char* const* argv);
CommandLineAction parse_first_argument(std::string_view argument);

}  // namespace app
