// The dslg-history program as a user runs it: its outputs, its messages and exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "history_fixture.h"
#include "shoplog/closeout.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace {

// A status of -1 means that the shell did not end by exiting. It cannot be mistaken for an exit
// status, which lies between 0 and 255.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the program in the directory with the arguments (given to the shell as they are).
ProgramRun run(const testing_support::ScratchDirectory& dir, const std::string& arguments) {
    // The cd comes first so that DSLGDEL.DAT, the two output files and relative names in the
    // arguments resolve in the scratch directory; && keeps the program from running elsewhere if
    // cd fails. The arguments stay unquoted, so "csv --by week" arrives as three words.
    const std::string command = "cd '" + dir.path().string() + "' && '" DSLG_HISTORY_BINARY "' " +
                                arguments + " >out.txt 2>err.txt";
    ProgramRun r;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit status itself, so it has to be unpacked
    // before a test can compare it with 0, 1 or 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Each run overwrites both files, so a test may run the program again in one directory once
    // these copies are taken.
    r.out = dir.get("out.txt");
    r.err = dir.get("err.txt");
    return r;
}

// A record line as the closeout formats it, with its line end. The fields not named here come out
// empty in the CSV.
std::string record(std::string_view vehicle) {
    return shoplog::history_record_line(testing_support::line_record({.vehicle_number = vehicle,
                                                                      .service_code = "PM",
                                                                      .date_in_shop = "03/02",
                                                                      .days_in_shop = "  5",
                                                                      .completion_time = "1350"})) +
           "\r\n";
}

TEST(DslgHistoryProgram, CsvOfTheHistoryInTheCurrentDirectoryWithDamageOnStandardError) {
    testing_support::ScratchDirectory dir;
    // A history copied from a DOS disk keeps its name in any case.
    dir.put("dslgdel.dat",
            "Completed on 03/07/96:\r\n" + record("2000370") + "torn\r\n" + record("2000407"));
    const ProgramRun r = run(dir, "csv");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "dslg-history: DSLGDEL.DAT:3: torn line (4 characters), skipped\n");
    EXPECT_EQ(r.out.substr(0, 14), "Closeout date,");
    // The line ends on both sides make this a whole row. 03/02 is not after the closeout's 03/07,
    // so it takes the year 1996.
    EXPECT_NE(r.out.find("\r\n1996-03-07,,,2000370,PM,,,,1996-03-02,,5,,1350\r\n"),
              std::string::npos)
        << r.out;
    // The record after the torn line still has the header's date: skipping a line does not lose
    // the closeout.
    EXPECT_NE(r.out.find("\r\n1996-03-07,,,2000407,PM,"), std::string::npos);
}

// Drops blanks at both ends, because a field may be padded on the left, as "  5" is. A text of
// blanks alone becomes empty.
std::string trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

// A history made by tools/history_gen, its CSV compared field by field with the columns of
// the generated lines.
TEST(DslgHistoryProgram, TheCsvOfAGeneratedHistoryHoldsEveryGeneratedField) {
    testing_support::ScratchDirectory dir;
    const std::string generate =
        "'" HISTORY_GEN_BINARY "' '" + (dir / "DSLGDEL.DAT").string() + "' 400000 5";
    ASSERT_EQ(std::system(generate.c_str()), 0);
    const std::string history = dir.get("DSLGDEL.DAT");
    const ProgramRun r = run(dir, "csv");
    ASSERT_EQ(r.status, 0) << r.err;
    // No damage may be reported, since the loop below expects one row for each line that is not a
    // header.
    EXPECT_EQ(r.err, "");
    const auto rows = history_test::parse_csv(r.out);

    // Row 0 holds the column titles, so the records start at row 1.
    std::size_t row = 1, records = 0;
    std::string closeout;
    for (std::size_t at = 0; at < history.size();) {
        const std::size_t end = history.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = history.substr(at, end - at);
        at = end + 2;
        if (line.starts_with("Completed on ")) {
            // MM/DD/YY, years from 90 on; the generator's calendar turns the century.
            const int yy = std::stoi(line.substr(19, 2));
            // "Completed on " takes 13 characters, which puts the month at 13, the day at 16 and
            // the year at 19. "Completed on 03/07/96:" gives 1996-03-07, and a year of 05 gives
            // 2005.
            closeout = std::to_string(yy >= 80 ? 1900 + yy : 2000 + yy) + "-" + line.substr(13, 2) +
                       "-" + line.substr(16, 2);
            continue;
        }
        ++records;
        ASSERT_LT(row, rows.size());
        const auto& f = rows[row++];
        ASSERT_EQ(f.size(), 13u);
        EXPECT_EQ(f[0], closeout);
        // One column separates neighbouring fields: 9 characters at 0, then 5 at 10, then 7 at 16,
        // up to the last 4 at 78, which end the line at 82.
        EXPECT_EQ(f[1], trimmed(line.substr(0, 9)));
        EXPECT_EQ(f[2], trimmed(line.substr(10, 5)));
        EXPECT_EQ(f[3], trimmed(line.substr(16, 7)));
        EXPECT_EQ(f[4], trimmed(line.substr(24, 2)));
        EXPECT_EQ(f[5], trimmed(line.substr(27, 7)));
        EXPECT_EQ(f[6], trimmed(line.substr(35, 4)));
        // The generator's dates in shop lie in the closeout's month (days 1-28): this year,
        // or the year before when the day is after the closeout's.
        const std::string in = line.substr(46, 5);
        // Both sides are two digits with leading zeros, so comparing them as text orders them as
        // numbers. With a closeout of 1996-03-07, 03/20 becomes 1995-03-20 and 03/05 stays in
        // 1996.
        const bool before =
            in.substr(0, 2) == closeout.substr(5, 2) && in.substr(3, 2) > closeout.substr(8, 2);
        const std::string year =
            std::to_string(std::stoi(closeout.substr(0, 4)) - (before ? 1 : 0));
        const std::string iso = year + "-" + in.substr(0, 2) + "-" + in.substr(3, 2);
        EXPECT_EQ(line.substr(40, 5), in);  // the generator dates the work order that day
        EXPECT_EQ(f[7], iso);
        EXPECT_EQ(f[8], iso);
        EXPECT_EQ(f[9], trimmed(line.substr(52, 4)));
        EXPECT_EQ(f[10], trimmed(line.substr(57, 3)));
        EXPECT_EQ(f[11], trimmed(line.substr(61, 16)));
        // This comparison suits lines with a filled-in time. A time written as "000 " reads as an
        // empty field, whereas trimmed() would give "000".
        EXPECT_EQ(f[12], trimmed(line.substr(78, 4)));
    }
    // Keeps the test from passing on a history with few or no records.
    EXPECT_GT(records, 4000u);
    // No row may be left over after the last generated line.
    EXPECT_EQ(row, rows.size());
}

TEST(DslgHistoryProgram, FilesThatCannotBeReadAndBadArgumentsEndWithAMessage) {
    testing_support::ScratchDirectory dir;
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"csv", 1, "dslg-history: DSLGDEL.DAT: No such file or directory\n"},
        {"report folder", 1, "dslg-history: folder: not a regular file\n"},
        {"csv --by week", 2, "dslg-history: --by belongs to the report command\n"},
        {"", 2, "dslg-history: no command given\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun r = run(dir, c.arguments);
        EXPECT_EQ(r.status, c.status);
        // Without a usage text find() gives npos and substr() keeps the whole message, so one
        // comparison serves both kinds of failure.
        EXPECT_EQ(r.err.substr(0, r.err.find("Usage: ")), c.message);
        // The usage text follows the message exactly when the status is 2, that is for wrong
        // arguments and not for unreadable files.
        EXPECT_EQ(r.err.find("Usage: ") == std::string::npos, c.status != 2);
        EXPECT_EQ(r.out, "");
    }
}

TEST(DslgHistoryProgram, HelpAndVersion) {
    testing_support::ScratchDirectory dir;
    const ProgramRun help = run(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, 24), "Usage: dslg-history csv ");
    const ProgramRun version = run(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.substr(0, 13), "dslg-history ");
}

TEST(DslgHistoryProgram, ReportAsTextAndWithCharts) {
    testing_support::ScratchDirectory dir;
    dir.put("DSLGDEL.DAT", "Completed on 03/07/96:\r\n" + record("2000370") + record("2000407"));
    // Both records share the day and the code PM, so they fall into one row with a count of 2. The
    // blanks between the columns are part of the expected text.
    const ProgramRun text = run(dir, "report --by day");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("1996-03-07  PM           2       5.0     5.0        5          0"),
              std::string::npos)
        << text.out;
#ifdef DSLG_HISTORY_CHARTS
    const ProgramRun charts = run(dir, "report --pdf r.pdf --png r.png");
    EXPECT_EQ(charts.status, 0) << charts.err;
    EXPECT_EQ(dir.get("r.pdf").substr(0, 5), "%PDF-");
    // A PNG file starts with a byte that is not text; the letters follow at offset 1.
    EXPECT_EQ(dir.get("r.png").substr(1, 3), "PNG");
    // The missing parent directory makes the write fail. Only the start of the message is
    // compared, not the reason after the file name.
    const ProgramRun unwritable = run(dir, "report --pdf no/such/dir/r.pdf");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("dslg-history: no/such/dir/r.pdf: "), std::string::npos);
#else
    // In a build without charts the same option counts as a wrong argument, hence status 2 and not
    // 1.
    const ProgramRun charts = run(dir, "report --pdf r.pdf");
    EXPECT_EQ(charts.status, 2);
    EXPECT_NE(charts.err.find("built without cairo"), std::string::npos);
#endif
}

}  // namespace
