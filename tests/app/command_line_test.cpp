/*
 * Pins which mode the command line selects: a table drives parse_first_argument with single
 * arguments, then parse_command_line gets whole argument arrays, program name included.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, OptionTable) {
    struct Case {
        const char* argument;
        CommandLineAction action;
    };
    using A = CommandLineAction;
    // After a slash the first letter decides, so "/Sxyz" still searches, while "-Sx" is refused
    // for its extra character. A lone "/" ends silently but a lone "-" is unrecognized. The
    // double-dash words must match in full and in lower case.
    for (const Case& c : {Case{"/s", A::history_search},    Case{"/S", A::history_search},
                          Case{"-S", A::history_search},    Case{"-s", A::history_search},
                          Case{"/Sxyz", A::history_search}, Case{"/v", A::vehicle_lookup},
                          Case{"-V", A::vehicle_lookup},    Case{"/Vehicle", A::vehicle_lookup},
                          Case{"-Sx", A::unrecognized},     Case{"abc", A::unrecognized},
                          Case{"-", A::unrecognized},       Case{"", A::unrecognized},
                          Case{"S", A::unrecognized},       Case{"/X", A::end_silently},
                          Case{"-x", A::end_silently},      Case{"/", A::end_silently},
                          Case{"//", A::end_silently},      Case{"--", A::end_silently},
                          Case{"--help", A::help},          Case{"--version", A::version},
                          Case{"--HELP", A::unrecognized},  Case{"--helpme", A::unrecognized}}) {
        // The quotes make the empty argument visible in a failure message.
        SCOPED_TRACE(::testing::Message() << '"' << c.argument << '"');
        EXPECT_EQ(parse_first_argument(c.argument), c.action);
    }
}

TEST(CommandLine, OnlyTheFirstArgumentCounts) {
    // The program name is counted too, so a count of 1 means no argument was given.
    const char* none[] = {"DSLG"};
    const char* two[] = {"DSLG", "/V", "/S"};
    const char* junk_after[] = {"DSLG", "-S", "whatever"};
    EXPECT_EQ(parse_command_line(1, none), CommandLineAction::interactive);
    EXPECT_EQ(parse_command_line(3, two), CommandLineAction::vehicle_lookup);
    EXPECT_EQ(parse_command_line(3, junk_after), CommandLineAction::history_search);
}

}  // namespace
}  // namespace app
