#pragma once
// The command line of dslg-history.

#include <optional>
#include <string>
#include <vector>

#include "history/history_dates.h"
#include "history/history_report.h"

namespace history {

inline constexpr char DEFAULT_HISTORY_FILE[] = "DSLGDEL.DAT";

enum class Command { csv, report, help, version };

struct Options {
    Command command = Command::help;
    std::optional<Date> from, to;  // closeout dates, both included
    PeriodKind by = PeriodKind::month;
    std::string pdf, png;  // chart files; empty for none
    std::string file = DEFAULT_HISTORY_FILE;

    bool in_range(const Date& closeout) const {
        return (!from || closeout >= *from) && (!to || closeout <= *to);
    }
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // not empty: what is wrong, for the usage message
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments);

// A date given on the command line: month, day and year separated by '/' or '-', the year
// in two digits (the history file's pivot) or four.
std::optional<Date> parse_command_date(const std::string& text);

// The text of --help.
std::string usage_text();

}  // namespace history
