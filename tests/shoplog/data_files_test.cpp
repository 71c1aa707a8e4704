/*
 * Loads, saves and reloads the two data files on real files in a scratch directory and compares
 * the results byte by byte. The fixture's read() runs read_file with scripted keys and keeps the
 * console text, while saves report to a RecordingReporter whose calls are checked in order. An
 * in-shop record is 78 bytes and a completed one 83, and both are the leading bytes of a
 * VehicleLine, so memory and file contents can be compared directly. The tests at the end check
 * the file time stamp, the blank-line test and the in-shop count without the fixture.
 */
#include "shoplog/data_files.h"
#include "shoplog/data_file_prompt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

using testing_support::ScratchDirectory;

// One in-shop record as the file holds it: each slot's text, terminator and zero padding.
const std::string IN_SHOP_RECORD(
    "NORTH\0\0\0\0\0"                // station_id      10
    "JS\0\0\0\0"                     // employee         6
    "1234567\0"                      // vehicle_number   8
    "PM\0"                           // service_code     3
    "7654321\0"                      // spare_vehicle    8
    "4411\0"                         // work order       5
    "03/01\0"                        // work order date  6
    "03/07\0"                        // date in shop     6
    "0850\0"                         // time in shop     5
    "  4\0"                          // days in shop     4
    "BRAKES\0\0\0\0\0\0\0\0\0\0\0",  // reason          17
    78);
// A record with empty slots, which are zeros throughout. The length 78 must be passed because a
// string built from the literal alone would end at the first zero byte. Each slot is a literal of
// its own so that a digit opening the next slot cannot join a preceding \0 as an octal escape.
const std::string SECOND_IN_SHOP_RECORD(
    "SOUTH\0\0\0\0\0"
    "\0\0\0\0\0\0"
    "0000042\0"
    "\0\0\0"
    "\0\0\0\0\0\0\0\0"
    "\0\0\0\0\0"
    "\0\0\0\0\0\0"
    "03/10\0"
    "1350\0"
    "  1\0"
    "TIRE\0\0\0\0\0\0\0\0\0\0\0\0\0",
    78);
// A completed record: 78 bytes of line and the completion time.
const std::string COMPLETED_RECORD(
    "EAST\0\0\0\0\0\0"
    "AB\0\0\0\0"
    "7000001\0"
    "OS\0"
    "\0\0\0\0\0\0\0\0"
    "12\0\0\0"
    "03/09\0"
    "03/09\0"
    "0700\0"
    "  2\0"
    "LIGHTS\0\0\0\0\0\0\0\0\0\0\0"
    "1525\0",
    83);

// Keeps titles and errors in one list, so a test can check their order as well as their text. A
// save is expected to give its title first and then an error for a file that failed.
class RecordingReporter final : public DataFileReporter {
  public:
    void show_title(std::string_view title) override {
        calls.push_back("title:" + std::string(title));
    }
    // The name arrives as configured, backslash included, and not as the path found on disk.
    void show_write_error(std::string_view name) override {
        calls.push_back("error:" + std::string(name));
    }
    std::vector<std::string> calls;
};

// Copies the raw bytes of the line, zeros and padding included, which a comparison of slot texts
// would miss. Pass 78 for the in-shop part or 83 to take in the five bytes of completion time; the
// size must not exceed that of VehicleLine.
std::string record_bytes(const VehicleLine& line, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(&line), size);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty directory and an
// empty log.
class DataFilesTest : public ::testing::Test {
  protected:
    // The default configuration names the files DSLG.DAT and DSLGDV.DAT; tests that need another
    // in-shop name overwrite data_file_name afterwards.
    DataFilesTest() : files(dir.path()) { config::set_default_configuration(config); }

    // Without keys the console has nothing to answer a prompt with, so tests that expect no
    // question call it bare. The console is local, so its output is copied to console_output
    // before it goes.
    ReadResult read(std::u16string keys = {}) {
        platform::ScriptedConsole console(std::move(keys));
        const ReadResult result = read_file(log, config, files, console);
        console_output = console.output();
        return result;
    }

    // Must stay declared before files: members are initialized in this order, and files takes its
    // path from dir.
    ScratchDirectory dir;
    platform::Files files;
    config::ConfigRecord config;
    ShopLog log;
    std::string console_output;
};

TEST_F(DataFilesTest, ReadsWholeRecordsByteForByte) {
    // 2 * 78 + 1 = 157, so the odd byte at the end makes no third line.
    dir.put("DSLG.DAT", IN_SHOP_RECORD + SECOND_IN_SHOP_RECORD + "x");  // 157 bytes
    // 83 + 82 = 165 bytes: the second record lacks one byte and is dropped whole.
    dir.put("DSLGDV.DAT", COMPLETED_RECORD + COMPLETED_RECORD.substr(0, 82));
    ASSERT_EQ(read(), ReadResult::loaded);
    EXPECT_EQ(console_output, "");
    ASSERT_EQ(log.in_shop_lines.count, 2);
    ASSERT_EQ(log.completed_lines.count, 1);
    EXPECT_EQ(record_bytes(log.in_shop_lines[0], 78), IN_SHOP_RECORD);
    EXPECT_EQ(record_bytes(log.in_shop_lines[1], 78), SECOND_IN_SHOP_RECORD);
    // The in-shop file holds no completion time, so those five bytes of the line must be zero
    // after loading.
    EXPECT_EQ(std::string(log.in_shop_lines[0].completion_time, 5), std::string(5, '\0'));
    EXPECT_EQ(record_bytes(log.completed_lines[0], 83), COMPLETED_RECORD);
    EXPECT_STREQ(log.in_shop_lines[0].reason, "BRAKES");
    EXPECT_STREQ(log.completed_lines[0].completion_time, "1525");
    // The stamp has the form 03/07/96 08:05:58: eight characters, a blank and eight more.
    EXPECT_EQ(log.last_saved_stamp.size(), 17u);
}

// The rest is dropped even when one byte more than a record is there. The completed file is
// missing here, which gives an empty list and still counts as loaded.
TEST_F(DataFilesTest, SeventyNineBytesLoadOneLine) {
    dir.put("DSLG.DAT", IN_SHOP_RECORD + "Z");
    ASSERT_EQ(read(), ReadResult::loaded);
    EXPECT_EQ(log.in_shop_lines.count, 1);
    EXPECT_EQ(log.completed_lines.count, 0);
}

// The 101st record is lost from the disk too, since the save writes just what was loaded: 100 * 78
// = 7800 and 100 * 83 = 8300 bytes. The title counts both lists together, hence 200.
TEST_F(DataFilesTest, OnlyTheFirstHundredRecordsCountAndAHundredAreSaved) {
    std::string in_shop;
    std::string completed;
    for (int i = 0; i < 101; ++i) {
        in_shop += IN_SHOP_RECORD;
        completed += COMPLETED_RECORD;
    }
    dir.put("DSLG.DAT", in_shop);
    dir.put("DSLGDV.DAT", completed);
    ASSERT_EQ(read(), ReadResult::loaded);
    EXPECT_EQ(log.in_shop_lines.count, 100);
    EXPECT_EQ(log.completed_lines.count, 100);
    RecordingReporter reporter;
    EXPECT_TRUE(save_files(log, config, files, reporter));
    EXPECT_EQ(dir.get("DSLG.DAT"), in_shop.substr(0, 7800));
    EXPECT_EQ(dir.get("DSLGDV.DAT"), completed.substr(0, 8300));
    EXPECT_EQ(reporter.calls,
              std::vector<std::string>{"title: Please Wait. Saving 200 records... "});
}

TEST_F(DataFilesTest, CorruptBytesLoadAsTheyAreAndSaveUnchanged) {
    // No terminator anywhere: every slot is full of text.
    const std::string in_shop(78 * 3, '\x7F');
    std::string completed(83 * 2, 'A');
    // Byte 5 lies in the station slot and has its high bit set, so a conversion of the text on the
    // way in or out would show.
    completed[5] = '\xFF';
    dir.put("dslg.dat", in_shop);  // the name as a DOS disk may bring it
    dir.put("dslgdv.dat", completed);
    ASSERT_EQ(read(), ReadResult::loaded);
    EXPECT_EQ(log.in_shop_lines.count, 3);
    EXPECT_EQ(log.completed_lines.count, 2);
    // Cleared first, so that the check after the save proves that save_files sets it.
    log.data_saved = false;
    RecordingReporter reporter;
    EXPECT_TRUE(save_files(log, config, files, reporter));
    EXPECT_TRUE(log.data_saved);
    // The save finds the existing lower-case names and replaces those files; capital names beside
    // them would leave two copies of the data.
    EXPECT_EQ(dir.listing(), "dslg.dat dslgdv.dat");
    EXPECT_EQ(dir.get("dslg.dat"), in_shop);
    EXPECT_EQ(dir.get("dslgdv.dat"), completed);
}

TEST_F(DataFilesTest, MissingInShopFileAsksAndEscQuits) {
    dir.put("DSLGDV.DAT", COMPLETED_RECORD);
    // The low byte 1B is the ASCII code of Esc.
    EXPECT_EQ(read(u"\x011B"), ReadResult::user_quit);
    EXPECT_EQ(console_output, MISSING_DATA_FILE_PROMPT);
    EXPECT_EQ(dir.listing(), "DSLGDV.DAT");  // nothing created
}

// Going on without the in-shop file still loads the completed one. The stamp stays empty, because
// there is no in-shop file to take a time from.
TEST_F(DataFilesTest, MissingInShopFileOtherKeyGoesOnEmpty) {
    dir.put("DSLGDV.DAT", COMPLETED_RECORD);
    std::strcpy(config.data_file_name, "SHOP\\TODAY.DAT");  // the prompt names DSLG.DAT anyway
    EXPECT_EQ(read(u"\x1C0D"), ReadResult::loaded);
    EXPECT_EQ(console_output, MISSING_DATA_FILE_PROMPT);
    EXPECT_EQ(log.in_shop_lines.count, 0);
    EXPECT_EQ(log.completed_lines.count, 1);
    EXPECT_EQ(log.last_saved_stamp, "");
    EXPECT_EQ(dir.listing(), "DSLGDV.DAT");
}

// The configured name has a backslash and capitals, the disk a folder Shop and a lower-case file.
// Reading and saving must both reach that same file; the completed file keeps its default name and
// is created at the top.
TEST_F(DataFilesTest, ConfiguredNameInASubdirectory) {
    std::filesystem::create_directory(dir / "Shop");
    dir.put("Shop/today.dat", IN_SHOP_RECORD);
    std::strcpy(config.data_file_name, "SHOP\\TODAY.DAT");
    ASSERT_EQ(read(), ReadResult::loaded);
    EXPECT_EQ(log.in_shop_lines.count, 1);
    RecordingReporter reporter;
    EXPECT_TRUE(save_files(log, config, files, reporter));
    EXPECT_EQ(dir.get("Shop/today.dat"), IN_SHOP_RECORD);
    EXPECT_EQ(dir.listing(), "DSLGDV.DAT Shop");
}

// An empty list still gives a file of length zero, so the next start finds the in-shop file
// present. The save also sets the stamp, which was empty before.
TEST_F(DataFilesTest, SavingEmptyListsCreatesEmptyFiles) {
    RecordingReporter reporter;
    log.data_saved = false;
    EXPECT_TRUE(save_files(log, config, files, reporter));
    EXPECT_TRUE(log.data_saved);
    EXPECT_EQ(dir.listing(), "DSLG.DAT DSLGDV.DAT");
    EXPECT_EQ(dir.get("DSLG.DAT"), "");
    EXPECT_EQ(dir.get("DSLGDV.DAT"), "");
    EXPECT_EQ(log.last_saved_stamp.size(), 17u);
}

TEST_F(DataFilesTest, SaveWritesListOrderAndOnlyTheInShopPart) {
    testing::append_line(log.in_shop_lines, {.vehicle_number = "B", .completion_time = "9999"});
    testing::append_line(log.in_shop_lines, {.vehicle_number = "A"});
    testing::append_line(log.completed_lines, {.vehicle_number = "C", .completion_time = " "});
    RecordingReporter reporter;
    ASSERT_TRUE(save_files(log, config, files, reporter));
    const std::string in_shop = dir.get("DSLG.DAT");
    ASSERT_EQ(in_shop.size(), 156u);
    // The vehicle number starts at byte 16, after 10 bytes of station and 6 of employee. B before
    // A shows that the save does not sort.
    EXPECT_EQ(in_shop.substr(16, 2), std::string("B\0", 2));
    EXPECT_EQ(in_shop.substr(78 + 16, 2), std::string("A\0", 2));
    const std::string completed = dir.get("DSLGDV.DAT");
    ASSERT_EQ(completed.size(), 83u);
    // A completion time of one blank is kept as it is, with the rest of its five bytes zero. The
    // "9999" on the in-shop line above is not written, as the 156 bytes show.
    EXPECT_EQ(completed.substr(78), std::string(" \0\0\0\0", 5));
}

// A save that fails at any one write leaves both previous files readable and complete,
// reports the file that failed, still writes the other, and keeps the changes unsaved.
TEST_F(DataFilesTest, SaveInterruptedAtEachWriteKeepsTheOldFiles) {
    const std::string old_in_shop = IN_SHOP_RECORD + SECOND_IN_SHOP_RECORD;
    const std::string old_completed = COMPLETED_RECORD;
    // Three in-shop and two completed lines make five writes, one for each record, so the loop
    // fails each of them once.
    for (std::uint64_t failing = 0; failing < 5; ++failing) {
        // Both old files are put back at each pass, since the pass before replaced the one that
        // did not fail.
        dir.put("DSLG.DAT", old_in_shop);
        dir.put("DSLGDV.DAT", old_completed);
        ShopLog changed;
        testing::append_line(changed.in_shop_lines, {.vehicle_number = "N1"});
        testing::append_line(changed.in_shop_lines, {.vehicle_number = "N2"});
        testing::append_line(changed.in_shop_lines, {.vehicle_number = "N3"});
        testing::append_line(changed.completed_lines, {.vehicle_number = "C1"});
        testing::append_line(changed.completed_lines, {.vehicle_number = "C2"});
        changed.data_saved = false;
        platform::Files failing_files(dir.path());
        // Fails that single write and lets later ones succeed; with i >= failing the second file
        // would fail as well and its saving could not be checked.
        failing_files.fail_write = [failing](std::uint64_t i) { return i == failing; };
        RecordingReporter reporter;
        EXPECT_FALSE(save_files(changed, config, failing_files, reporter));
        EXPECT_FALSE(changed.data_saved);
        const bool in_shop_failed = failing < 3;  // writes 0-2 are the in-shop records
        // The title and one error: a failure in one file must not be reported for the other.
        ASSERT_EQ(reporter.calls.size(), 2u);
        EXPECT_EQ(reporter.calls[1], in_shop_failed ? "error:DSLG.DAT" : "error:DSLGDV.DAT");
        if (in_shop_failed) {
            EXPECT_EQ(dir.get("DSLG.DAT"), old_in_shop) << failing;
            EXPECT_EQ(dir.get("DSLGDV.DAT").size(), 2 * 83u) << failing;
        } else {
            EXPECT_EQ(dir.get("DSLG.DAT").size(), 3 * 78u) << failing;
            EXPECT_EQ(dir.get("DSLGDV.DAT"), old_completed) << failing;
        }
        EXPECT_EQ(dir.listing(), "DSLG.DAT DSLGDV.DAT") << "temporary left behind";
    }
}

// One file that cannot be written must not cost the user the other. The changes still count as
// unsaved and the stamp stays empty, since the in-shop file was not saved.
TEST_F(DataFilesTest, UnwritableInShopFileIsReportedAndTheOtherStillWritten) {
    dir.put("PLAIN", "");
    std::strcpy(config.data_file_name, "PLAIN\\DSLG.DAT");  // a file where a folder should be
    testing::append_line(log.completed_lines, {.vehicle_number = "C1"});
    log.data_saved = false;
    RecordingReporter reporter;
    EXPECT_FALSE(save_files(log, config, files, reporter));
    EXPECT_FALSE(log.data_saved);
    EXPECT_EQ(reporter.calls, (std::vector<std::string>{"title: Please Wait. Saving 1 records... ",
                                                        "error:PLAIN\\DSLG.DAT"}));
    EXPECT_EQ(dir.get("DSLGDV.DAT").size(), 83u);
    EXPECT_EQ(log.last_saved_stamp, "");
}

// Unlike the first read, a reload asks nothing when the in-shop file is missing, and it leaves the
// completed list empty although that file is there. The old lines go too.
TEST_F(DataFilesTest, ReloadWithoutInShopFileLeavesBothListsEmpty) {
    dir.put("DSLGDV.DAT", COMPLETED_RECORD);
    testing::append_line(log.in_shop_lines, {.vehicle_number = "OLD"});
    testing::append_line(log.completed_lines, {.vehicle_number = "OLD"});
    platform::ScriptedConsole console;
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    EXPECT_EQ(reload_files(log, config, files, console, clock), ReadResult::loaded);
    EXPECT_EQ(log.in_shop_lines.count, 0);
    EXPECT_EQ(log.completed_lines.count, 0);
    EXPECT_EQ(console.output(), "");
    EXPECT_TRUE(log.data_saved);
}

// Counts include the day of arrival: 03/07 to 03/10 is 10 - 7 + 1 = 4, as stored, so nothing is
// unsaved. With offset 1 the counts become 5 and 2, which differ from the file, and the log is
// marked unsaved.
TEST_F(DataFilesTest, ReloadRecomputesDaysWithTheCurrentOffset) {
    // Both lines' counts are current on March 10, 1996 with offset 0.
    dir.put("DSLG.DAT", IN_SHOP_RECORD + SECOND_IN_SHOP_RECORD);
    platform::ScriptedConsole console;
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    ASSERT_EQ(reload_files(log, config, files, console, clock), ReadResult::loaded);
    EXPECT_TRUE(log.data_saved);
    EXPECT_STREQ(log.in_shop_lines[0].days_in_shop, "  4");

    log.day_offset = 1;  // after a closeout: every count moves on
    ASSERT_EQ(reload_files(log, config, files, console, clock), ReadResult::loaded);
    EXPECT_FALSE(log.data_saved);
    EXPECT_STREQ(log.in_shop_lines[0].days_in_shop, "  5");
    EXPECT_STREQ(log.in_shop_lines[1].days_in_shop, "  2");
    EXPECT_EQ(dir.get("DSLG.DAT"), IN_SHOP_RECORD + SECOND_IN_SHOP_RECORD);  // not saved
}

// The odd second 59 must come out as 58, as in a DOS directory, which keeps time in steps of two
// seconds. A missing file gives no stamp at all.
TEST(FileTimeStamp, DirectoryTimeWithEvenSeconds) {
    ScratchDirectory dir;
    dir.put("DSLG.DAT", "");
    std::tm local = {};
    local.tm_year = 96;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 8;
    local.tm_min = 5;
    local.tm_sec = 59;
    // Lets mktime decide on daylight saving, so the local hour stays 8 in whatever time zone the
    // test runs.
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "DSLG.DAT").c_str(), times, 0), 0);
    platform::Files files(dir.path());
    EXPECT_EQ(file_time_stamp(files, "dslg.dat"), "03/07/96 08:05:58");
    EXPECT_EQ(file_time_stamp(files, "missing.dat"), std::nullopt);
}

// A line is blank unless its first 78 bytes hold a character from '!' to '~'. Offset 77 is the
// last byte of the reason; offset 78 begins the completion time, so the 'X' there does not count.
TEST(LineIsBlank, OnlyVisibleAsciiCounts) {
    struct Case {
        std::size_t offset;
        char byte;
        bool blank;
    };
    for (const Case& c : {Case{.offset = 0, .byte = ' ', .blank = true},
                          Case{.offset = 10, .byte = '\x01', .blank = true},
                          Case{.offset = 77, .byte = '\x7F', .blank = true},
                          Case{.offset = 40, .byte = '\xC4', .blank = true},
                          Case{.offset = 61, .byte = 'a', .blank = false},
                          Case{.offset = 77, .byte = '~', .blank = false},
                          Case{.offset = 5, .byte = '!', .blank = false},
                          Case{.offset = 57, .byte = '7', .blank = false},
                          Case{.offset = 78, .byte = 'X', .blank = true}}) {
        SCOPED_TRACE(::testing::Message() << c.offset << " " << int(c.byte));
        VehicleLine line{};
        // The other bytes are zero, so the result depends on this one alone.
        reinterpret_cast<char*>(&line)[c.offset] = c.byte;
        EXPECT_EQ(line_is_blank(line), c.blank);
    }
}

// "  3", "***" and "  1" count: the overflow text stands for more than 999 days. Empty, zero and
// negative counts do not, nor does the completed line.
TEST(CountInShop, OnlyPositiveDayCounts) {
    ShopLog log;
    for (const char* days : {"  3", "", "  0", "***", " -2", "  1"}) {
        testing::append_line(log.in_shop_lines, {.vehicle_number = "V", .days_in_shop = days});
    }
    testing::append_line(log.completed_lines, {.days_in_shop = "  5"});
    EXPECT_EQ(count_in_shop(log), 3);
}

}  // namespace
}  // namespace shoplog
