/*
 * Turns the arguments into one action and builds the texts that go with it. No arguments leave the
 * default action, translate; help and version are accepted only as the sole argument.
 */
#include "xlat/command_line.h"

namespace xlat {

CommandLine parse_command_line(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    if (arguments.empty()) return line;
    const std::string_view first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        line.action = CommandLineAction::help;
    } else if (arguments.size() == 1 && first == "--version") {
        line.action = CommandLineAction::version;
    } else {
        line.action = CommandLineAction::refuse;
        const bool first_known = first == "--help" || first == "-h" || first == "--version";
        // A known option gets here only with something after it, so arguments[1] exists: "--help
        // x" refuses "x", while "x --help" also refuses "x".
        line.refused = std::string(first_known ? arguments[1] : first);
    }
    return line;
}

std::string usage_text() {
    return "Usage: GLMSXLAT\n"
           "       GLMSXLAT --help | --version\n"
           "Turns the fleet system's vehicle and modification exports named in GLMSDATA.CFG\n"
           "(in the current directory) into the vehicle lookup file DSLG searches.\n";
}

std::string version_text() {
    return std::string("GLMSXLAT ") + DSLG_VERSION + "\n";
}

std::string refused_text(std::string_view argument) {
    std::string shown;
    // The cast keeps bytes from 0x80 up out of the control range where char is signed, so UTF-8
    // letters are shown unchanged.
    for (char c : argument)
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return "GLMSXLAT: unknown argument '" + shown + "'\n" + usage_text();
}

}  // namespace xlat
