// Whole runs of GLMSXLAT in this process, on files in a scratch directory: what it prints,
// the lookup file it leaves, and its exit code.

#include <gtest/gtest.h>

#include "../../tools/glms_exports/export_generator.h"
#include "vehicle/vehicle_master_record.h"
#include "xlat/pointer_table.h"
#include "xlat/translation.h"
#include "xlat_test_support.h"

namespace {

using xlat_test::config_text;
using xlat_test::mod_line;
using xlat_test::mods_of;
using xlat_test::record;
using xlat_test::vehicle_data;
namespace fs = std::filesystem;

// Arrays of char cannot be joined with + on their own, so the tests wrap this one in std::string
// first; the other pieces are then appended to that string.
constexpr char BANNER[] = "\nGLMS File Translation Utility\nWexmoor GRG 45901\n\n";
constexpr char OPENED[] =
    "GLMS Vehicle data file:\t\tVEHICLE.TXT\n"
    "Destination data file:\t\tVEH.DAT\n";
// Ends just before the result, so a test can append the count of due codes it expects. A run that
// finds modification info already in the file prints only the first two of these three lines.
constexpr char MODS_OPENED[] =
    "\nChecking for modifications...\n"
    "GLMS Modification file:\t\tMODS.TXT\n"
    "Writing modification info... ";

// GoogleTest builds a fresh fixture for each test, so files, recorded text and the interruption
// hook never pass from one test to another. Within one test the directory persists, and a second
// run sees what the first one left.
class XlatRun : public testing::Test {
  protected:
    // The console is replaced before each run, so its text, its scripted keys and its tick count
    // belong to the latest run alone. The files in the directory are kept.
    int run() {
        console_ = {};
        return xlat::run_glmsxlat({dir_.path(), console_, interrupted_});
    }
    // This rewrites the default configuration as well, so a test that needs other file names must
    // write its own GLMSDATA.CFG after this call, not before.
    void write_exports(const std::string& vehicles, const std::string& mods) {
        dir_.write("GLMSDATA.CFG", config_text());
        dir_.write("VEHICLE.TXT", vehicles);
        dir_.write("MODS.TXT", mods);
    }
    // The placeholder keeps a missing file apart from an empty one, which is a valid result when
    // the export has no complete line.
    std::string lookup() { return dir_.read("VEH.DAT").value_or("<no file>"); }
    // A record is 198 data bytes plus CR and LF, so record 2 starts at byte 400. An index past the
    // end of the file makes substr throw, which fails the test.
    std::string record_at(std::size_t index) { return lookup().substr(200 * index, 200); }

    xlat_test::ScratchDirectory dir_;
    xlat_test::RecordingConsole console_;
    // Empty unless a test sets it; a run with an empty function goes through without interruption.
    std::function<bool()> interrupted_;
};

// The keys already ascend, so the pointers need no sorting, and the whole console text is
// compared, not just a part of it.
TEST_F(XlatRun, SortedExportIsWrittenInInputOrder) {
    const std::string a = vehicle_data("1000001", 'a');
    const std::string b = vehicle_data("1000002", 'b');
    const std::string c = vehicle_data("2345678", 'c');
    write_exports(a + "\n" + b + "\n" + c + "\n", "");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(console_.output, std::string(BANNER) + OPENED +
                                   "\nCreating pointer table... \tOK; 3 records\n"
                                   "File already sorted."
                                   "Writing output file... \t\tOK; 3 records\n" +
                                   MODS_OPENED + "\tOK; 0 modifications due\n" +
                                   "\nData written to VEH.DAT\n");
    // The modification pass stamps the first record even when no modification is due. The marker
    // is exactly 19 characters, so it overwrites bytes 129 to 147 and leaves the record's length
    // and byte 128 as they were.
    std::string marked = a;
    marked.replace(129, 19, " MOD INFO INSERTED ");
    EXPECT_EQ(lookup(), record(marked) + record(b) + record(c));
    // The exact set of names also shows that no working file is left in the directory.
    EXPECT_EQ(dir_.names(),
              (std::set<std::string>{"GLMSDATA.CFG", "MODS.TXT", "VEH.DAT", "VEHICLE.TXT"}));
}

TEST_F(XlatRun, UnsortedExportIsSortedFromTheFirstLineOutOfOrderKeepingEqualKeysInOrder) {
    // The order first breaks at index 2, where 2000000 follows 3000000, so 6 - 2 = 4 records are
    // reported as unsorted. The fill letters tell the equal keys apart: 'c' must stay before 'f',
    // and 'b' before 'd'.
    const std::string lines[] = {
        vehicle_data("1000000", 'a'), vehicle_data("3000000", 'b'), vehicle_data("2000000", 'c'),
        vehicle_data("3000000", 'd'), vehicle_data("0999999", 'e'), vehicle_data("2000000", 'f'),
    };
    std::string exported;
    for (const std::string& line : lines)
        exported += line + "\n";
    write_exports(exported, "");
    EXPECT_EQ(run(), 0);
    EXPECT_NE(console_.output.find("\nCreating pointer table... \tOK; 6 records\n"
                                   "4 unsorted records.\nSorting record pointers...\tOK; \n"
                                   "Writing output file... \t\tOK; 6 records\n"),
              std::string::npos)
        << console_.output;
    // The marker belongs to the first record of the output, not of the export: 0999999 came fifth
    // but sorts to the front.
    std::string first = lines[4];
    first.replace(129, 19, " MOD INFO INSERTED ");
    EXPECT_EQ(lookup(), record(first) + record(lines[0]) + record(lines[2]) + record(lines[5]) +
                            record(lines[1]) + record(lines[3]));
}

TEST_F(XlatRun, OddLinesStillMakeWholeRecords) {
    struct Case {
        const char* name;
        std::string exported;
        std::string records;  // without the marker of the first record
    };
    const std::string full = vehicle_data("1000000", 'f');
    const std::string tail = vehicle_data("2000000", 't');
    // The added lengths are exact. In LongLines 198 + 56 = 254 characters come before the
    // "3000000". In ShortLines 13 + 185 and 7 + 191 both give 198. A last piece with no line feed
    // yields no record, even when it is a full 198 characters long.
    const Case cases[] = {
        {.name = "MissingFinalLineEnd", .exported = full + "\n" + tail, .records = record(full)},
        {.name = "OnlyAPieceWithoutLineEnd", .exported = tail, .records = ""},
        {.name = "Empty", .exported = "", .records = ""},
        // 198 characters and a CR before the line feed, as copied from a DOS disk.
        {.name = "CrLf",
         .exported = full + "\r\n" + tail + "\r\n",
         .records = record(full) + record(tail)},
        // Longer than 198: cut. Longer than 254: cut, and its rest (which starts like a
        // vehicle line at character 255) is no line of its own.
        {.name = "LongLines",
         .exported = full + "EXTRA\n" + tail + std::string(56, 'x') + "3000000 not a line\n",
         .records = record(full) + record(tail)},
        // Shorter than 198: padded with blanks, so later records keep their places.
        {.name = "ShortLines",
         .exported = "1000000 short\n2000000\r\n" + tail + "\n",
         .records = record("1000000 short" + std::string(185, ' ')) +
                    record("2000000" + std::string(191, ' ')) + record(tail)},
    };
    // All cases share one directory, so each run after the first finds the previous case's VEH.DAT
    // and has to replace it. The Empty case therefore has to leave an empty file, not the records
    // of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_exports(c.exported, "");
        EXPECT_EQ(run(), 0);
        std::string expected = c.records;
        // With no records there is no place for the marker, and replace at position 129 of an
        // empty string would throw.
        if (!expected.empty()) expected.replace(129, 19, " MOD INFO INSERTED ");
        EXPECT_EQ(lookup(), expected);
    }
}

// The codes of one vehicle are scattered through the export on purpose: they must be gathered per
// vehicle and keep their export order. Only status "00" counts as due; "10" and "01" are both
// passed over.
TEST_F(XlatRun, DueModificationsGoIntoTheirVehiclesInExportOrder) {
    std::string exported;
    for (const char* number : {"1000000", "1500000", "2000000", "2500000", "3000000"}) {
        // A fill of dots makes any byte that the modification pass touches stand out in the
        // comparisons below.
        exported += vehicle_data(number, '.') + "\n";
    }
    write_exports(exported, mod_line("A001", "2000000", "00") +      // middle, three codes
                                mod_line("B002", "1000000", "00") +  // first vehicle
                                mod_line("A002", "2000000", "00") +
                                mod_line("X999", "2000000", "10") +  // not due: ignored
                                mod_line("C003", "3000000", "00") +  // last vehicle
                                mod_line("A003", "2000000", "00") +
                                mod_line("Z000", "7777777", "00") +  // not in the file
                                mod_line("Y000", "2500000", "01"));
    EXPECT_EQ(run(), 0);
    // Six of the eight lines have status "00". Z000 is among them although its vehicle is not in
    // the file, so the figure counts due lines, not codes written.
    EXPECT_NE(console_.output.find(std::string(MODS_OPENED) + "\tOK; 6 modifications due\n"),
              std::string::npos)
        << console_.output;
    const std::string none(66, '.');
    // The fields are 66 bytes: "MODS", a two-digit count and room for 15 codes of four characters,
    // 4 + 2 + 60. A shorter text leaves the old dots behind it, which this padding models.
    auto mods = [](const std::string& text) { return text + std::string(66 - text.size(), '.'); };
    // The first record's own codes lie under the marker, bytes 129 to 147.
    EXPECT_EQ(mods_of(record_at(0)), "M MOD INFO INSERTED " + std::string(46, '.'));
    // A vehicle without due codes keeps its bytes; it does not get a header with a count of zero.
    EXPECT_EQ(mods_of(record_at(1)), none);
    EXPECT_EQ(mods_of(record_at(2)), mods("MODS03A001A002A003"));
    EXPECT_EQ(mods_of(record_at(3)), none);
    EXPECT_EQ(mods_of(record_at(4)), mods("MODS01C003"));
    // Nothing but the modification fields changed.
    EXPECT_EQ(record_at(2).substr(0, 128), vehicle_data("2000000", '.').substr(0, 128));
    // Byte 194 is the first one after the modification fields, which leaves four data bytes and
    // the line end.
    EXPECT_EQ(record_at(2).substr(194), std::string(4, '.') + "\r\n");
    // Five records of 200 bytes: codes overwrite bytes in place and never lengthen a record.
    EXPECT_EQ(lookup().size(), 1000u);
}

TEST_F(XlatRun, ASixteenthModificationIsDroppedAndReported) {
    // The codes go to the second vehicle because the first record's fields are partly covered by
    // the marker and could not be compared in full.
    write_exports(vehicle_data("1000000", '.') + "\n" + vehicle_data("2000000", '.') + "\n", "");
    std::string mods;
    // This gives M100 to M116, four characters each, as the code field of a modification line
    // requires.
    for (int i = 0; i < 17; ++i)
        mods += mod_line("M" + std::to_string(100 + i), "2000000", "00");
    // Replaces the empty MODS.TXT that write_exports has just made.
    dir_.write("MODS.TXT", mods);
    EXPECT_EQ(run(), 0);
    // The due figure counts all 17 lines; the limit applies later, while writing, and the 17 - 15
    // = 2 left over are reported on their own line. The run still succeeds.
    EXPECT_NE(console_.output.find("\tOK; 17 modifications due\n"
                                   "2 modifications not written: more than 15 for one vehicle\n"
                                   "\nData written to VEH.DAT\n"),
              std::string::npos)
        << console_.output;
    std::string expected = "MODS15";
    for (int i = 0; i < 15; ++i)
        expected += "M" + std::to_string(100 + i);
    // The first 15 codes in export order are kept, M100 to M114, and they fill the 66 bytes
    // exactly.
    EXPECT_EQ(mods_of(record_at(1)), expected);
    EXPECT_EQ(record_at(1).substr(194), "....\r\n");  // the function code is untouched
}

TEST_F(XlatRun, ASecondRunOnItsOwnOutputAddsNoCodesTwice) {
    write_exports(vehicle_data("1000000", '.') + "\n" + vehicle_data("2000000", '.') + "\n",
                  mod_line("A001", "2000000", "00"));
    ASSERT_EQ(run(), 0);
    // Copied before the second run, which writes to the same file name.
    const std::string first_output = lookup();
    // The lookup file is now both input and output, so its records have to be read before the new
    // file takes its place. It already carries the marker and the code A001, and the second run
    // must reproduce it byte for byte.
    dir_.write("GLMSDATA.CFG", config_text("VEH.DAT", "MODS.TXT", "VEH.DAT"));
    EXPECT_EQ(run(), 0);
    EXPECT_NE(console_.output.find("\nChecking for modifications...\n"
                                   "GLMS Modification file:\t\tMODS.TXT\n"
                                   "Modification info already exists\n"
                                   "\nData written to VEH.DAT\n"),
              std::string::npos)
        << console_.output;
    EXPECT_EQ(lookup(), first_output);
}

TEST_F(XlatRun, ConfigurationValuesInLowerCaseNameTheFiles) {
    // The keys differ in case, the values follow blanks, a tab or nothing, and the lines end in a
    // bare LF; each form has to be accepted. The configuration file is itself found under a
    // lower-case name.
    dir_.write("glmsdata.cfg",
               "s/36 VEHICLE FILE=vehicle.txt\n"
               "S/36 mod file=  mods.txt\n"
               "dslg glms file=\tveh.dat\n");
    dir_.write("vehicle.txt", vehicle_data("1234567", 'v') + "\n");
    dir_.write("mods.txt", mod_line("Q123", "1234567", "00"));
    EXPECT_EQ(run(), 0);
    // Names are shown in upper case even though the configuration and the files on disk have them
    // in lower case. Existing files keep their spelling.
    EXPECT_NE(console_.output.find("GLMS Vehicle data file:\t\tVEHICLE.TXT\n"
                                   "Destination data file:\t\tVEH.DAT\n"),
              std::string::npos)
        << console_.output;
    // The new lookup file takes the name as configured, in upper case.
    EXPECT_EQ(dir_.names(),
              (std::set<std::string>{"VEH.DAT", "glmsdata.cfg", "mods.txt", "vehicle.txt"}));
    // Its code went in ("MODS01Q123"); the marker then covers all of it but the "M".
    std::string expected = vehicle_data("1234567", 'v');
    // Twenty bytes from 128 on: the "M" of the header and the 19 of the marker, which hide the
    // other nine characters of "MODS01Q123".
    expected.replace(128, 20, "M MOD INFO INSERTED ");
    EXPECT_EQ(lookup(), record(expected));
    EXPECT_NE(console_.output.find("\tOK; 1 modifications due\n"), std::string::npos);
}

// What stands under a configured name.
enum class Present { nothing, file, directory };

// The vehicle export and the lookup file are required, and a run without either ends with code 3.
// The modification export is optional: the run then says so, writes the records and returns 0. A
// directory under a configured name is treated like a file that cannot be opened.
TEST_F(XlatRun, MissingFilesEndTheRunOrSkipTheModifications) {
    struct Case {
        const char* name;
        std::string config;
        Present vehicles;
        Present mods;
        Present lookup;
        int exit_code;
        std::string output_tail;
    };
    const std::string opened = "GLMS Vehicle data file:\t\tVEHICLE.TXT\n";
    // Only the end of the output is compared. Where the tail starts with BANNER, it also proves
    // that nothing else was printed between the banner and the error. A name that is not
    // configured shows up as an empty name in the message.
    const Case cases[] = {
        {.name = "NoVehicleExport",
         .config = config_text(),
         .vehicles = Present::nothing,
         .mods = Present::file,
         .lookup = Present::nothing,
         .exit_code = 3,
         .output_tail = "Error opening file: VEHICLE.TXT\n"},
        {.name = "VehicleExportIsADirectory",
         .config = config_text(),
         .vehicles = Present::directory,
         .mods = Present::file,
         .lookup = Present::nothing,
         .exit_code = 3,
         .output_tail = std::string(BANNER) + "Error opening file: VEHICLE.TXT\n"},
        {.name = "VehicleExportNotConfigured",
         .config = "S/36 mod file= MODS.TXT\nDSLG GLMS file= VEH.DAT\n",
         .vehicles = Present::file,
         .mods = Present::file,
         .lookup = Present::nothing,
         .exit_code = 3,
         .output_tail = "\n\nError opening file: \n"},
        {.name = "LookupNotConfigured",
         .config = "S/36 vehicle file= VEHICLE.TXT\n",
         .vehicles = Present::file,
         .mods = Present::file,
         .lookup = Present::nothing,
         .exit_code = 3,
         .output_tail = opened + "Error opening file: \n"},
        {.name = "LookupInMissingDirectory",
         .config = config_text("VEHICLE.TXT", "MODS.TXT", "NODIR\\VEH.DAT"),
         .vehicles = Present::file,
         .mods = Present::file,
         .lookup = Present::nothing,
         .exit_code = 3,
         .output_tail = opened + "Error opening file: NODIR\\VEH.DAT\n"},
        // Refused before the export is read, not after the whole run.
        {.name = "LookupIsADirectory",
         .config = config_text(),
         .vehicles = Present::file,
         .mods = Present::file,
         .lookup = Present::directory,
         .exit_code = 3,
         .output_tail = std::string(BANNER) + opened + "Error opening file: VEH.DAT\n"},
        {.name = "NoModExport",
         .config = config_text(),
         .vehicles = Present::file,
         .mods = Present::nothing,
         .lookup = Present::nothing,
         .exit_code = 0,
         .output_tail = "\tOK; 1 records\nCannot open MODS.TXT; No modification info written\n"
                        "\nData written to VEH.DAT\n"},
        {.name = "ModExportIsADirectory",
         .config = config_text(),
         .vehicles = Present::file,
         .mods = Present::directory,
         .lookup = Present::nothing,
         .exit_code = 0,
         .output_tail = "\tOK; 1 records\nCannot open MODS.TXT; No modification info written\n"
                        "\nData written to VEH.DAT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, since a VEH.DAT or a directory left by an earlier case
        // would change the result of the next.
        xlat_test::ScratchDirectory dir;
        dir.write("GLMSDATA.CFG", c.config);
        // For Present::nothing neither condition holds and the name stays free; for a directory
        // the bytes are ignored.
        const auto put = [&](Present what, const char* name, const std::string& bytes) {
            if (what == Present::file) dir.write(name, bytes);
            if (what == Present::directory) fs::create_directory(dir.path() / name);
        };
        put(c.vehicles, "VEHICLE.TXT", vehicle_data("1000000", 'x') + "\n");
        put(c.mods, "MODS.TXT", mod_line("A001", "1000000", "00"));
        put(c.lookup, "VEH.DAT", "");
        xlat_test::RecordingConsole console;
        // The nullptr becomes an empty function, the same as the fixture's default hook.
        EXPECT_EQ(xlat::run_glmsxlat({dir.path(), console, nullptr}), c.exit_code);
        EXPECT_TRUE(console.output.ends_with(c.output_tail)) << "\n" << console.output;
        // Some standard libraries let an input stream open a directory, so read could return a
        // value for it; such a case must not count as a written file.
        bool written = dir.read("VEH.DAT").has_value() && c.lookup != Present::directory;
        EXPECT_EQ(written, c.exit_code == 0);
        // Without the modification pass the record is the line as it was, without marker.
        if (written) {
            EXPECT_EQ(dir.read("VEH.DAT"), record(vehicle_data("1000000", 'x')));
        }
        // The conditions add up as 0 or 1, and the fixed 1 is the configuration file. NoModExport
        // gives 1 + 0 + 1 + 1 = 3, LookupIsADirectory 1 + 1 + 1 + 1 = 4.
        std::size_t files = (c.vehicles != Present::nothing) + (c.mods != Present::nothing) + 1 +
                            (written || c.lookup != Present::nothing);
        EXPECT_EQ(dir.names().size(), files);  // no temporary left behind
    }
}

// Creating the default ends the run with code 1 and leaves the translation to the next start;
// declining ends it with 3. CR and LF both count as ENTER. A configuration file with none of the
// expected keys is handled as if it could not be opened.
TEST_F(XlatRun, WithoutConfigurationOffersToCreateTheDefault) {
    struct Case {
        const char* name;
        std::string existing;  // the configuration file's content, "" for none
        std::deque<int> keys;
        int exit_code;
        bool created;
    };
    const Case cases[] = {
        {.name = "EnterCreates", .existing = "", .keys = {'\r'}, .exit_code = 1, .created = true},
        {.name = "NewlineCreates",
         .existing = "",
         .keys = {'\n', 'x'},
         .exit_code = 1,
         .created = true},
        {.name = "FileWithoutKeysIsReplaced",
         .existing = "hello\n",
         .keys = {'\r'},
         .exit_code = 1,
         .created = true},
        {.name = "OtherKeyQuits", .existing = "", .keys = {'q'}, .exit_code = 3, .created = false},
        {.name = "NoInputQuits", .existing = "", .keys = {}, .exit_code = 3, .created = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xlat_test::ScratchDirectory dir;
        if (!c.existing.empty()) dir.write("GLMSDATA.CFG", c.existing);
        xlat_test::RecordingConsole console;
        // With an empty script read_key returns -1, which is not ENTER, so a run without input
        // quits instead of creating a file.
        console.keys = c.keys;
        EXPECT_EQ(xlat::run_glmsxlat({dir.path(), console, nullptr}), c.exit_code);
        std::string expected = std::string(BANNER) +
                               "Cannot open configuration file GLMSDATA.CFG\n"
                               "Press <ENTER> now to create a default file,\n"
                               "or any other key to quit\n";
        if (c.created) expected += "Edit GLMSDATA.CFG if necessary and run program again\n";
        EXPECT_EQ(console.output, expected);
        // In NewlineCreates the run reads the '\n' and has to drop the 'x' behind it.
        EXPECT_TRUE(console.keys.empty());  // a waiting key is discarded
        std::optional<std::string> written = dir.read("GLMSDATA.CFG");
        if (c.created) {
            // The optional equals the text only if the file exists and matches byte for byte, CR
            // LF line ends included.
            EXPECT_EQ(written,
                      "S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\n"
                      "DSLG GLMS file=     VEH.DAT\r\n");
        } else {
            EXPECT_EQ(written.has_value(), !c.existing.empty());
        }
        EXPECT_EQ(dir.names().size(), written ? 1u : 0u);
    }
}

// An interruption at any check, in any phase, ends with code 3 and the message on the error
// output; the lookup file of an earlier run is left whole (the new one was never put in
// place), and the console says so.
TEST_F(XlatRun, AnInterruptionAnywhereKeepsTheEarlierLookupFile) {
    // The keys are out of order and two vehicles have codes due, so the sorting and the writing of
    // modifications both have work to do and their checks are reached too.
    write_exports(vehicle_data("3000000", 'a') + "\n" + vehicle_data("1000000", 'b') + "\n" +
                      vehicle_data("2000000", 'c') + "\n",
                  mod_line("A001", "1000000", "00") + mod_line("A002", "3000000", "00"));
    int checks = 0;
    // The first run only counts: the comma operator discards the counter's value and returns
    // false, so the run completes and the count gives the number of checks in a full run.
    interrupted_ = [&] { return ++checks, false; };
    ASSERT_EQ(run(), 0);
    const int total = checks;
    // Guards the loop below, which would prove little or nothing if the program hardly ever asked.
    ASSERT_GT(total, 10);
    const std::set<std::string> exports{"GLMSDATA.CFG", "MODS.TXT", "VEHICLE.TXT"};
    for (int limit = 0; limit < total; ++limit) {
        // Even limits start with an earlier lookup file and odd ones without, so neighbouring
        // points of interruption cover both closing messages.
        const bool earlier = limit % 2 == 0;
        if (earlier) {
            dir_.write("VEH.DAT", "an earlier lookup file");
        } else {
            fs::remove(dir_.path() / "VEH.DAT");
        }
        checks = 0;
        // True from check number limit + 1 onward: limit 0 stops at the first check, total - 1 at
        // the last. The counter must be back at zero before each run. The same input gives the
        // same sequence of checks, so every check gets its turn.
        interrupted_ = [&] { return ++checks > limit; };
        EXPECT_EQ(run(), 3) << limit;
        EXPECT_TRUE(console_.errors.ends_with("\rProcess interrupted... \t\t\n")) << limit;
        EXPECT_EQ(console_.output.find("Data written"), std::string::npos) << limit;
        std::set<std::string> expected = exports;
        if (earlier) expected.insert("VEH.DAT");
        // Any extra name here would be a partly written file that the interrupted run failed to
        // remove.
        EXPECT_EQ(dir_.names(), expected) << limit;
        if (earlier) {
            EXPECT_EQ(lookup(), "an earlier lookup file") << limit;
            EXPECT_TRUE(console_.output.ends_with("VEH.DAT is left as it was.\n")) << limit;
        } else {
            EXPECT_TRUE(console_.output.ends_with("No VEH.DAT was written.\n")) << limit;
        }
    }
}

TEST_F(XlatRun, SpinnerTurnsOnTheErrorOutputOnly) {
    glms_exports::VehicleExportOptions options;
    options.vehicles = 50;
    options.order = glms_exports::Order::shuffled;
    // Both exports are made from the same options, so the modifications are generated to go with
    // these vehicles.
    write_exports(glms_exports::vehicle_export(options),
                  glms_exports::mod_export(options, glms_exports::ModExportOptions{}));
    EXPECT_EQ(run(), 0);
    // Each step is a figure and a backspace, so more than 8 bytes means at least five steps: all
    // four figures and the start of a second turn.
    EXPECT_GT(console_.errors.size(), 8u);
    std::string figures = console_.errors;
    // Walks the text in pairs. Should the length be odd, figures[i + 1] reads the terminating null
    // of the string, which is permitted and fails the comparison.
    for (std::size_t i = 0; i < figures.size(); i += 2) {
        EXPECT_NE(std::string_view("|/\xC4\\").find(figures[i]), std::string_view::npos);
        EXPECT_EQ(figures[i + 1], '\b');
    }
    // Keeps the standard output free of cursor movement, so it can be redirected to a file as
    // plain text.
    EXPECT_EQ(console_.output.find('\b'), std::string::npos);
}

// A generated export of every awkward kind against a plain model of the result: the lines
// in stable key order, each cut or padded to 198 characters.
TEST_F(XlatRun, GeneratedExportsMatchAStableSortOfTheirLines) {
    struct Case {
        glms_exports::Order order;
        bool final_line_end;
        bool crlf;
    } cases[] = {
        {glms_exports::Order::sorted, true, false},
        {glms_exports::Order::reversed, false, false},
        {glms_exports::Order::shuffled, true, true},
        {glms_exports::Order::shuffled, false, false},
    };
    for (const Case& c : cases) {
        glms_exports::VehicleExportOptions options;
        options.vehicles = 3000;
        options.order = c.order;
        options.duplicates = 300;
        options.short_lines = 40;
        options.long_lines = 40;
        options.final_line_end = c.final_line_end;
        options.crlf = c.crlf;
        std::string exported = glms_exports::vehicle_export(options);
        write_exports(exported, "");
        // No NONE.TXT exists, so the modification pass is skipped and the first record gets no
        // marker; the model can then be a plain sort. This must follow write_exports, which writes
        // the default configuration.
        dir_.write("GLMSDATA.CFG", config_text("VEHICLE.TXT", "NONE.TXT", "VEH.DAT"));
        ASSERT_EQ(run(), 0);

        std::vector<std::pair<std::int32_t, std::string>> lines;
        // Only text that ends in a line feed becomes a line, so a last piece without one is left
        // out, as the program does.
        for (std::size_t at = 0, end; (end = exported.find('\n', at)) != std::string::npos;
             at = end + 1) {
            std::string data = exported.substr(at, end - at);
            // A CR can be at most character 199 when it follows complete data of 198. In a longer
            // line it lies beyond the cut and goes with the rest.
            if (!data.empty() && data.back() == '\r' && data.size() <= 199) data.pop_back();
            // One call covers both odd kinds: it cuts long lines and pads short ones with blanks.
            data.resize(198, ' ');
            lines.emplace_back(xlat::parse_vehicle_key(data), data);
        }
        // Compares the keys alone and sorts stably. Comparing whole pairs would order duplicates
        // by their text, not by their place in the export.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string expected;
        for (const auto& line : lines)
            expected += record(line.second);
        EXPECT_EQ(lookup(), expected);
        // Checks the model itself: without a final line end the last of the 3000 vehicles is only
        // a piece and drops out.
        EXPECT_EQ(lines.size(), c.final_line_end ? 3000u : 2999u);
    }
}

// The demo's lookup file is what the program makes of the demo's exports, and it holds the
// vehicles of the demo shop log.
TEST_F(XlatRun, DemoLookupFileIsTheTranslationOfTheDemoExports) {
    const std::filesystem::path demo = std::filesystem::path(DSLG_SOURCE_DIR) / "data/demo";
    // The shipped VEH.DAT is deliberately not copied, so the file read back below can only come
    // from this run, and the demo directory stays untouched.
    for (const char* name : {"GLMSDATA.CFG", "VEHICLE.TXT", "MODS.TXT"}) {
        std::filesystem::copy_file(demo / name, dir_.path() / name);
    }
    ASSERT_EQ(run(), 0);
    // Opened as binary so that the CR LF line ends are compared as they are stored.
    std::ifstream shipped(demo / "VEH.DAT", std::ios::binary);
    std::ostringstream bytes;
    bytes << shipped.rdbuf();
    EXPECT_EQ(lookup(), bytes.str());
    // Searching for the line end together with the number finds it only at the start of a record,
    // not somewhere inside one. The first record has no line end before it, so each of these
    // vehicles must stand further down.
    for (const char* number : {"1234567", "2345678", "3456789", "7401122", "8812034"}) {
        EXPECT_NE(lookup().find(std::string("\r\n") + number), std::string::npos) << number;
    }
}

}  // namespace

namespace {

// File names come from GLMSDATA.CFG, which anyone of the group may edit: an escape
// sequence in one (here one that retitles the terminal window) is shown, never obeyed.
TEST_F(XlatRun, FileNamesAreShownWithTheirControlBytesMadeVisible) {
    // Each hex escape in this literal ends at the character after it, since neither ']' nor '.' is
    // a hexadecimal digit.
    dir_.write("GLMSDATA.CFG",
               "S/36 vehicle file=  VEH\x1B]0;owned\x07.TXT\r\nS/36 mod file=      MODS.TXT\r\n"
               "DSLG GLMS file=     VEH.DAT\r\n");
    // No file of that name exists, so the run ends at the vehicle export, and the name reaches the
    // console through the error message.
    EXPECT_EQ(run(), 3);
    // Control bytes appear in caret notation, the byte plus 0x40 after a '^': 0x1B becomes "^["
    // and 0x07 becomes "^G". The printable characters between them are unchanged.
    EXPECT_EQ(console_.output, std::string(BANNER) + "Error opening file: VEH^[]0;OWNED^G.TXT\n");
}

}  // namespace
