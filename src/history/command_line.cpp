/*
 * Turns the argument strings into an Options value or one error text. parse_command_line takes the
 * command from the first argument, then walks the rest from left to right, checks each option as
 * it meets it and stops at the first error. A repeated option overwrites its earlier value. Dates
 * go through parse_command_date, which shares the year pivot and month lengths of the history
 * file's dates.
 */
#include "history/command_line.h"

#include <cstdlib>

namespace history {

// Gathers digits into three numbers, a separator moving on to the next: "1/4/96" gives numbers {1,
// 4, 96} with digits {1, 1, 2}, hence 1996-01-04.
std::optional<Date> parse_command_date(const std::string& text) {
    int numbers[3] = {};
    int digits[3] = {};
    std::size_t part = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // No part may have more than four digits, which also keeps the number far from
            // overflowing.
            if (digits[part] == 4) return std::nullopt;
            numbers[part] = numbers[part] * 10 + (c - '0');
            ++digits[part];
        } else if ((c == '/' || c == '-') && part < 2 && digits[part] > 0) {
            // A separator needs a digit before it, so "1//96" fails; part stays within 0-2, the
            // arrays' bounds.
            ++part;
        } else {
            return std::nullopt;
        }
    }
    // "1/4/" reaches part 2 with no year digits and is refused here, as is a three-digit year.
    if (part != 2 || digits[0] > 2 || digits[1] > 2 || (digits[2] != 2 && digits[2] != 4))
        return std::nullopt;
    Date date{digits[2] == 2 ? full_year(numbers[2]) : numbers[2], numbers[0], numbers[1]};
    // days_in_month gives 0 for a month outside 1-12, so this refuses month 0 or 13 too.
    if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
    return date;
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    // Returns a copy that still holds the options read before the error, so a caller must look at
    // error first.
    auto fail = [&parsed](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    if (arguments.empty()) return fail("no command given");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h") {
        o.command = Command::help;
        return parsed;
    }
    if (command == "--version") {
        o.command = Command::version;
        return parsed;
    }
    if (command == "csv")
        o.command = Command::csv;
    else if (command == "report")
        o.command = Command::report;
    else
        return fail("unknown command '" + command + "'");

    bool have_file = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            // Help wins over what follows it, but not over an error before it.
            o.command = Command::help;
            return parsed;
        }
        const bool takes_value =
            a == "--from" || a == "--to" || a == "--by" || a == "--pdf" || a == "--png";
        if (takes_value) {
            if (i + 1 >= arguments.size()) return fail(a + " needs a value");
            // The next argument is the value whatever it looks like: "--pdf --help" names a file
            // "--help".
            const std::string& value = arguments[++i];
            const bool report_only = a == "--by" || a == "--pdf" || a == "--png";
            if (report_only && o.command != Command::report)
                return fail(a + " belongs to the report command");
            if (a == "--from" || a == "--to") {
                const auto date = parse_command_date(value);
                if (!date) return fail("not a date (MM/DD/YY): '" + value + "'");
                (a == "--from" ? o.from : o.to) = date;
            } else if (a == "--by") {
                if (value == "day")
                    o.by = PeriodKind::day;
                else if (value == "week")
                    o.by = PeriodKind::week;
                else if (value == "month")
                    o.by = PeriodKind::month;
                else
                    return fail("--by takes day, week or month, not '" + value + "'");
            } else {
                if (value.empty()) return fail(a + " needs a file name");
                (a == "--pdf" ? o.pdf : o.png) = value;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here; it is taken as a file name.
            return fail("unknown option '" + a + "'");
        } else {
            // o.file starts out with the default name, so it cannot tell whether a file was given.
            if (have_file) return fail("more than one history file given");
            o.file = a;
            have_file = true;
        }
    }
    // Checked after the loop because the two options may come in either order. Equal dates pass: a
    // range of one day.
    if (o.from && o.to && *o.to < *o.from) return fail("--to lies before --from");
    return parsed;
}

// Repeats the default file name and the year pivot as plain text, so changing either constant
// means changing this too.
std::string usage_text() {
    return "Usage: dslg-history csv [--from MM/DD/YY] [--to MM/DD/YY] [FILE]\n"
           "       dslg-history report [--from MM/DD/YY] [--to MM/DD/YY] [--by day|week|month]\n"
           "                           [--pdf FILE] [--png FILE] [FILE]\n"
           "       dslg-history --help | --version\n"
           "\n"
           "Reads the history file of DSLG's daily closeouts (FILE, DSLGDEL.DAT in the\n"
           "current directory by default).\n"
           "\n"
           "  csv     the history as CSV on standard output, one row per completed vehicle\n"
           "  report  vehicles completed and days in shop per period and service code,\n"
           "          comebacks within 30 days, the vehicles seen most often\n"
           "\n"
           "  --from, --to  only closeouts from / up to this date (both included)\n"
           "  --by          the report's periods (default: month)\n"
           "  --pdf, --png  also draw the report with bar charts into this file\n"
           "\n"
           "Two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079. Damaged lines are\n"
           "reported on standard error with their line number and skipped.\n";
}

}  // namespace history
