#pragma once
// GLMSXLAT's command line. The conversion takes no arguments; --help and --version only
// print, and anything else is refused with the usage before any file is touched.

#include <string>
#include <string_view>
#include <vector>

namespace xlat {

// A command line that is not understood: the usage on the error output and this status.
inline constexpr int EXIT_USAGE = 2;

enum class CommandLineAction { translate, help, version, refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::translate;
    std::string refused;  // the first argument not understood (refuse)
};

CommandLine parse_command_line(const std::vector<std::string_view>& arguments);

// The usage printed by --help (on the standard output) and after a refused argument (on the
// error output).
std::string usage_text();
// What --version prints: the program's name and the project's version.
std::string version_text();
// The message for a refused argument, control bytes shown as '?' so that nothing typed
// reaches the terminal as a command of its own; the usage follows.
std::string refused_text(std::string_view argument);

}  // namespace xlat
