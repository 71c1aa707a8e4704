#pragma once
// The command line of DSLG: only the first argument counts.

#include <string>
#include <string_view>

namespace app {

enum class CommandLineAction {
    interactive,     // no argument: the shop log
    history_search,  // /S, -S: the history search on its own
    vehicle_lookup,  // /V, -V: the vehicle lookup on its own
    unrecognized,    // not an option: "Unrecognized option\n", status 0
    end_silently,    // an option letter other than S or V: status 0, nothing shown
    help,            // --help: the usage on standard output, status 0
    version,         // --version: the version on standard output, status 0
};

inline constexpr char UNRECOGNIZED_OPTION_MESSAGE[] = "Unrecognized option\n";

std::string help_text();
std::string version_text();
// What follows "Unrecognized option" (on standard error) when the argument names an
// existing directory: DSLG works in its current directory, so say how to start it there.
std::string directory_argument_hint(std::string_view directory);

// An option starts with '/' (any length: /Sxyz is /S) or is '-' and one letter; the letter
// is compared without regard to case.
CommandLineAction parse_command_line(int argc, const char* const* argv);
CommandLineAction parse_first_argument(std::string_view argument);

}  // namespace app
