// The real GLMSXLAT program run as a child process in a scratch directory: its standard
// output and the lookup file byte for byte, its prompt answered through standard input,
// Ctrl-C in the middle of a run (inside an endless line too), and a disk that fills up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "xlat_child.h"

namespace {

using xlat_test::Child;
using xlat_test::config_text;
using xlat_test::mod_line;
using xlat_test::record;
using xlat_test::ScratchDirectory;
using xlat_test::vehicle_data;

bool only_spinner_figures(const std::string& errors) {
    if (errors.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < errors.size(); i += 2) {
        if (std::string_view("|/\xC4\\").find(errors[i]) == std::string_view::npos) return false;
        if (errors[i + 1] != '\b') return false;
    }
    return true;
}

TEST(GlmsxlatProgram, WritesTheSortedLookupFileWithItsModifications) {
    ScratchDirectory dir;
    const std::string a = vehicle_data("3456789", 'a');
    const std::string b = vehicle_data("1234567", 'b');
    const std::string c = vehicle_data("2345678", 'c');
    dir.write("GLMSDATA.CFG", config_text());
    dir.write("VEHICLE.TXT", a + "\n" + b + "\n" + c + "\n");
    dir.write("MODS.TXT", mod_line("K101", "2345678", "00") + mod_line("K102", "3456789", "20") +
                              mod_line("K103", "2345678", "00"));
    dir.write("VEH.DAT", "an earlier lookup file");

    Child child(dir.path());
    xlat_test::ChildResult result = child.finish();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output,
              "\nGLMS File Translation Utility\nWexmoor GRG 45901\n\n"
              "GLMS Vehicle data file:\t\tVEHICLE.TXT\n"
              "Destination data file:\t\tVEH.DAT\n"
              "\nCreating pointer table... \tOK; 3 records\n"
              "2 unsorted records.\nSorting record pointers...\tOK; \n"
              "Writing output file... \t\tOK; 3 records\n"
              "\nChecking for modifications...\n"
              "GLMS Modification file:\t\tMODS.TXT\n"
              "Writing modification info... \tOK; 2 modifications due\n"
              "\nData written to VEH.DAT\n");
    EXPECT_TRUE(only_spinner_figures(result.errors)) << result.errors;
    EXPECT_FALSE(result.errors.empty());

    std::string first = b;
    first.replace(129, 19, " MOD INFO INSERTED ");
    std::string second = c;
    second.replace(128, 14, "MODS02K101K103");
    EXPECT_EQ(dir.read("VEH.DAT"), record(first) + record(second) + record(a));
    EXPECT_EQ(dir.names(),
              (std::set<std::string>{"GLMSDATA.CFG", "MODS.TXT", "VEH.DAT", "VEHICLE.TXT"}));
}

TEST(GlmsxlatProgram, PromptForTheDefaultConfigurationIsAnsweredOnStandardInput) {
    struct Case {
        const char* name;
        const char* keys;
        int exit_code;
        bool created;
    } cases[] = {
        {"Enter", "\r", 1, true},
        {"LineFeed", "\n", 1, true},
        {"OtherKey", "n", 3, false},
        {"NoInput", "", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        Child child(dir.path());
        child.send(c.keys);
        xlat_test::ChildResult result = child.finish();
        EXPECT_EQ(result.exit_code, c.exit_code);
        std::string expected =
            "\nGLMS File Translation Utility\nWexmoor GRG 45901\n\n"
            "Cannot open configuration file GLMSDATA.CFG\n"
            "Press <ENTER> now to create a default file,\n"
            "or any other key to quit\n";
        if (c.created) expected += "Edit GLMSDATA.CFG if necessary and run program again\n";
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(dir.read("GLMSDATA.CFG").has_value(), c.created);
        if (c.created) {
            EXPECT_EQ(dir.read("GLMSDATA.CFG"),
                      "S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\n"
                      "DSLG GLMS file=     VEH.DAT\r\n");
        }
    }
}

// Ctrl-C is acted on whatever the program reads, inside a line too: the export read in
// that phase is a huge file of one line with no line end (64 GiB of a sparse file, which
// takes some 40 s to read through). The interrupted end keeps the earlier lookup file.
// How fast the answer comes is measured by bench/interrupt_response.sh.
TEST(GlmsxlatProgram, InterruptInsideAnEndlessLineKeepsTheEarlierLookupFile) {
    // From the interrupt to the program's end: far above the real figure on a loaded
    // sanitizer build, far below the time the line takes to read through.
    constexpr auto END_LIMIT = std::chrono::seconds(15);
    struct Case {
        const char* name;
        const char* endless;   // the export that is one endless line
        const char* wait_for;  // the progress text that shows the phase has begun
    } cases[] = {
        {"WhileReadingVehicles", "VEHICLE.TXT", "Creating pointer table... "},
        {"WhileWritingModifications", "MODS.TXT", "Writing modification info... "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        dir.write("GLMSDATA.CFG", config_text());
        dir.write("VEHICLE.TXT",
                  vehicle_data("2000000", 'v') + "\n" + vehicle_data("1000000", 'w') + "\n");
        dir.write("MODS.TXT", mod_line("A001", "1000000", "00"));
        dir.write("VEH.DAT", "an earlier lookup file");
        std::filesystem::resize_file(dir.path() / c.endless, 64ull << 30);

        Child child(dir.path());
        ASSERT_TRUE(child.wait_for_output(c.wait_for));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well inside the line
        const auto interrupted_at = std::chrono::steady_clock::now();
        child.interrupt();
        xlat_test::ChildResult result = child.finish();
        EXPECT_LT(std::chrono::steady_clock::now() - interrupted_at, END_LIMIT);
        EXPECT_EQ(result.exit_code, 3);
        EXPECT_TRUE(result.errors.ends_with("\rProcess interrupted... \t\t\n")) << result.errors;
        EXPECT_EQ(result.output.find("Data written"), std::string::npos);
        EXPECT_TRUE(result.output.ends_with("VEH.DAT is left as it was.\n")) << result.output;
        std::set<std::string> expected{"GLMSDATA.CFG", "MODS.TXT", "VEHICLE.TXT", "VEH.DAT"};
        EXPECT_EQ(dir.names(), expected);
        EXPECT_EQ(dir.read("VEH.DAT"), "an earlier lookup file");
    }
}

// A disk that fills up while the lookup file is written: the run fails with code 3 and the
// earlier lookup file stays as it was; no temporary is left.
TEST(GlmsxlatProgram, FailedWriteKeepsTheEarlierLookupFile) {
    ScratchDirectory dir;
    dir.write("GLMSDATA.CFG", config_text());
    std::string exported;
    for (int i = 0; i < 40; ++i)
        exported += vehicle_data(std::to_string(1000000 + i), 'z') + "\n";
    dir.write("VEHICLE.TXT", exported);
    dir.write("MODS.TXT", "");
    dir.write("VEH.DAT", "an earlier lookup file");

    Child child(dir.path(), {.file_size_limit = 4000, .arguments = {}});
    xlat_test::ChildResult result = child.finish();
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_TRUE(result.output.ends_with(
        "Writing output file... \tError writing file: VEH.DAT\nVEH.DAT is left as it was.\n"))
        << result.output;
    EXPECT_EQ(dir.read("VEH.DAT"), "an earlier lookup file");
    EXPECT_EQ(dir.names(),
              (std::set<std::string>{"GLMSDATA.CFG", "MODS.TXT", "VEH.DAT", "VEHICLE.TXT"}));
}

// --help and --version print and end with 0; every other argument gets the usage on the
// error output and status 2. None of them runs the conversion or touches a file, also with
// no GLMSDATA.CFG (no prompt to create one).
TEST(GlmsxlatProgram, ArgumentsNeverRunTheConversion) {
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        const char* output_start;  // empty: no output
        const char* errors_start;
    } cases[] = {
        {{"--help"}, 0, "Usage: GLMSXLAT\n", ""},
        {{"-h"}, 0, "Usage: GLMSXLAT\n", ""},
        {{"--version"}, 0, "GLMSXLAT " DSLG_VERSION "\n", ""},
        {{"-x"}, 2, "", "GLMSXLAT: unknown argument '-x'\nUsage: GLMSXLAT\n"},
        {{"/?"}, 2, "", "GLMSXLAT: unknown argument '/?'\nUsage: GLMSXLAT\n"},
        {{"VEHICLE.TXT"}, 2, "", "GLMSXLAT: unknown argument 'VEHICLE.TXT'\n"},
        {{"--help", "now"}, 2, "", "GLMSXLAT: unknown argument 'now'\n"},
        {{"--version", "--help"}, 2, "", "GLMSXLAT: unknown argument '--help'\n"},
        {{"\x1b]0;title\x07"}, 2, "", "GLMSXLAT: unknown argument '?]0;title?'\n"},
    };
    for (const Case& c : cases) {
        for (bool configured : {true, false}) {
            const std::string name = c.arguments.front() + (configured ? "" : " (no config)");
            ScratchDirectory dir;
            if (configured) dir.write("GLMSDATA.CFG", config_text());
            dir.write("VEHICLE.TXT", vehicle_data("1000000", 'v') + "\n");
            dir.write("MODS.TXT", mod_line("A001", "1000000", "00"));
            dir.write("VEH.DAT", "an earlier lookup file");
            const std::set<std::string> before = dir.names();
            Child child(dir.path(), {.file_size_limit = std::nullopt, .arguments = c.arguments});
            xlat_test::ChildResult result = child.finish();
            EXPECT_EQ(result.exit_code, c.exit_code) << name;
            EXPECT_TRUE(result.output.starts_with(c.output_start)) << name << ": " << result.output;
            if (*c.output_start == '\0') {
                EXPECT_EQ(result.output, "") << name;
            }
            EXPECT_TRUE(result.errors.starts_with(c.errors_start)) << name << ": " << result.errors;
            if (*c.errors_start == '\0') {
                EXPECT_EQ(result.errors, "") << name;
            }
            EXPECT_EQ(dir.names(), before) << name;
            EXPECT_EQ(dir.read("VEH.DAT"), "an earlier lookup file") << name;
        }
    }
}

}  // namespace
