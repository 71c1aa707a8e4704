// The dslg-history program as a user runs it: its outputs, its messages and exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shoplog/closeout.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the program in the directory with the arguments (given to the shell as they are),
// with the environment settings before it.
ProgramRun run(const testing_support::ScratchDirectory& dir, const std::string& arguments,
               const std::string& environment = "") {
    const std::string command = "cd '" + dir.path().string() + "' && " + environment + " '" +
                                DSLG_HISTORY_BINARY "' " + arguments + " >out.txt 2>err.txt";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = dir.get("out.txt");
    r.err = dir.get("err.txt");
    return r;
}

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
    EXPECT_NE(r.out.find("\r\n1996-03-07,,,2000370,PM,,,,1996-03-02,,5,,1350\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\r\n1996-03-07,,,2000407,PM,"), std::string::npos);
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
        const ProgramRun r = run(dir, c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_EQ(r.err.substr(0, r.err.find("Usage: ")), c.message) << c.arguments;
        EXPECT_EQ(r.err.find("Usage: ") == std::string::npos, c.status != 2) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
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
    const ProgramRun text = run(dir, "report --by day");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("1996-03-07  PM           2       5.0     5.0        5          0"),
              std::string::npos)
        << text.out;
#ifdef DSLG_HISTORY_CHARTS
    // cairo's fontconfig font faces keep patterns that no call gives back; a sanitizer build
    // would report them as leaks at the end of the program.
    const ProgramRun charts =
        run(dir, "report --pdf r.pdf --png r.png", "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(charts.status, 0) << charts.err;
    EXPECT_EQ(dir.get("r.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(dir.get("r.png").substr(1, 3), "PNG");
    const ProgramRun unwritable =
        run(dir, "report --pdf no/such/dir/r.pdf", "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("dslg-history: no/such/dir/r.pdf: "), std::string::npos);
#else
    const ProgramRun charts = run(dir, "report --pdf r.pdf");
    EXPECT_EQ(charts.status, 2);
    EXPECT_NE(charts.err.find("built without cairo"), std::string::npos);
#endif
}

}  // namespace
