/*
 * Checks the command line parser by its result alone: accepted arguments leave the error text
 * empty and fill the options, refused ones must give one exact message, so rewording a message
 * means changing it here too.
 */
#include "history/command_line.h"

#include <gtest/gtest.h>

namespace history {
namespace {

ParsedCommandLine parse(std::vector<std::string> arguments) {
    return parse_command_line(arguments);
}

TEST(HistoryCommandLine, CommandsAndTheirOptions) {
    const auto csv = parse({"csv", "--from", "12/30/99", "--to", "1-2-2000", "old.dat"});
    ASSERT_EQ(csv.error, "");
    EXPECT_EQ(csv.options.command, Command::csv);
    // Dates take slashes or dashes, one or two digits for month and day, and a year of two or four
    // digits; 99 is read as 1999.
    EXPECT_EQ(csv.options.from, (Date{1999, 12, 30}));
    EXPECT_EQ(csv.options.to, (Date{2000, 1, 2}));
    EXPECT_EQ(csv.options.file, "old.dat");

    const auto report = parse({"report", "--by", "week", "--pdf", "r.pdf", "--png", "r.png"});
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.options.by, PeriodKind::week);
    EXPECT_EQ(report.options.pdf, "r.pdf");
    EXPECT_EQ(report.options.png, "r.png");
    EXPECT_EQ(report.options.file, DEFAULT_HISTORY_FILE);

    EXPECT_EQ(parse({"--help"}).options.command, Command::help);
    // Help asked for after a command replaces that command.
    EXPECT_EQ(parse({"report", "--help"}).options.command, Command::help);
    EXPECT_EQ(parse({"--version"}).options.command, Command::version);
}

TEST(HistoryCommandLine, WhatIsWrongIsSaid) {
    // Form alone does not make a date valid: 02/30/96 is well formed but names no real day. The
    // last case holds two valid dates that are refused only for their order.
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{}, "no command given"},
        {{"export"}, "unknown command 'export'"},
        {{"csv", "--from"}, "--from needs a value"},
        {{"csv", "--from", "02/30/96"}, "not a date (MM/DD/YY): '02/30/96'"},
        {{"csv", "--from", "3/7/996"}, "not a date (MM/DD/YY): '3/7/996'"},
        {{"csv", "--by", "day"}, "--by belongs to the report command"},
        {{"report", "--by", "year"}, "--by takes day, week or month, not 'year'"},
        {{"report", "--pdf", ""}, "--pdf needs a file name"},
        {{"csv", "-x"}, "unknown option '-x'"},
        {{"csv", "a", "b"}, "more than one history file given"},
        {{"csv", "--from", "03/08/96", "--to", "03/07/96"}, "--to lies before --from"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.arguments).error, c.error);
}

}  // namespace
}  // namespace history
