/*
 * Runs the program from its start to its exit code, in a scratch directory and with the clock
 * fixed at 10 March 1996. Input comes from two places: the scripted console answers the prompts
 * shown before the full screen, and the headless terminal drives the full screen itself. The
 * fixture's run method queues the keys that leave the screen at once, so a test sees only what
 * startup did to the data, the files and the console output. The last tests check the closing
 * banner and the missing history file text directly.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/closing_banner.h"
#include "app/command_line.h"
#include "config/configuration.h"
#include "kvdslg_version.h"
#include "platform/headless_terminal.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "support/scratch_directory.h"

namespace app {
namespace {

using testing_support::ScratchDirectory;

// An in-shop record for vehicle 100 that came in on date_in_shop and shows days.
std::string in_shop_record(const char* date_in_shop, const char* days) {
    // The braces zero the whole record, so slots that are not set hold zero bytes.
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.vehicle_number, "100");
    shoplog::set_slot(line.date_in_shop, date_in_shop);
    shoplog::set_slot(line.days_in_shop, days);
    // The length is given because the record contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(&line), shoplog::IN_SHOP_RECORD_SIZE);
}

class StartupTest : public ::testing::Test {
  protected:
    // Each call builds a new console, terminal and Program, so a test can run the program several
    // times. Only the scratch directory and the clock carry over between runs.
    int run(std::optional<std::string_view> argument = std::nullopt, std::u16string keys = {}) {
        console = platform::ScriptedConsole(std::move(keys));
        // The full screen, left at once: Alt+X, and No if it asks to save; the vehicle lookup
        // of /V, which finds no lookup file here, closes its message with Esc.
        term = std::make_unique<platform::HeadlessTerminal>(clock);
        term->key(tui::alt_letter_key('X'));
        term->type("n");
        term->key(tui::KEY_ESC);
        program = std::make_unique<Program>(clock, console, files, term.get());
        return run_program(*program, argument);
    }

    // The order of these members matters: files takes its path from dir, so dir must be built
    // first. They are destroyed in reverse, so the program goes before the terminal, console and
    // files that it was given.
    ScratchDirectory dir;
    platform::Files files{dir.path()};
    platform::FixedClock clock{platform::make_local_time(1996, 3, 10, 9, 0)};
    platform::ScriptedConsole console;
    std::unique_ptr<platform::HeadlessTerminal> term;
    std::unique_ptr<Program> program;
};

TEST_F(StartupTest, CurrentCountsLeaveTheDataSaved) {
    // Both end days count: 03/08 to 03/10 is 3 days and 03/10 itself is 1. The stored counts are
    // already right, so startup has nothing to change.
    dir.put("DSLG.DAT", in_shop_record("03/08", "  3") + in_shop_record("03/10", "  1"));
    EXPECT_EQ(run(), EXIT_NORMAL);
    EXPECT_TRUE(program->shop_log.data_saved);
    EXPECT_EQ(program->shop_log.in_shop_lines.count, 2);
    EXPECT_EQ(console.output(), closing_banner_text());
}

TEST_F(StartupTest, StaleOrUndatedLinesMakeTheDataUnsaved) {
    // The first record shows 2 days where 3 are due, and the second has neither date nor count.
    // Updating either one at startup changes the data. The n queued by run refuses the save, so
    // the file keeps its old bytes.
    for (const std::string& records : {in_shop_record("03/08", "  2"), in_shop_record("", "")}) {
        dir.put("DSLG.DAT", records);
        EXPECT_EQ(run(), EXIT_NORMAL);
        EXPECT_FALSE(program->shop_log.data_saved);
        EXPECT_EQ(dir.get("DSLG.DAT"), records);  // nothing saved without being asked
    }
}

TEST_F(StartupTest, ADateRewrittenWithItsCountUnchangedIsNoChange) {
    // The date is put into the form 03/08 in memory, but only a changed day count marks the data
    // as unsaved.
    dir.put("DSLG.DAT", in_shop_record("3-8", "  3"));
    EXPECT_EQ(run(), EXIT_NORMAL);
    EXPECT_TRUE(program->shop_log.data_saved);
    EXPECT_STREQ(program->shop_log.in_shop_lines[0].date_in_shop, "03/08");
}

TEST_F(StartupTest, MissingDataFileEscEndsWithZeroBeforeTheScreen) {
    // Esc as a key code, with scan code 01 in the high byte and character 1B in the low one. The
    // program ends at the prompt, so there is no closing banner and no new data file is created.
    EXPECT_EQ(run(std::nullopt, u"\x011B"), EXIT_NORMAL);
    EXPECT_EQ(console.output(), shoplog::MISSING_DATA_FILE_PROMPT);
    EXPECT_EQ(dir.listing(), "");
}

TEST_F(StartupTest, InvalidConfigurationRefusedEndsWithNine) {
    dir.put("KVDSLG.CFG", std::string(549, 'x'));
    // The bad option shows the order of the steps: the configuration is refused before the
    // argument is looked at. The refused file is left as it was.
    EXPECT_EQ(run("abc", u"\x011B"), EXIT_CONFIGURATION_REJECTED);
    // The command line is not looked at: no "Unrecognized option".
    EXPECT_EQ(console.output(), config::INVALID_CONFIGURATION_PROMPT);
    EXPECT_EQ(dir.get("KVDSLG.CFG"), std::string(549, 'x'));
}

TEST_F(StartupTest, OptionsAreReadAfterTheConfigurationAndSkipTheData) {
    // DSLG.DAT holds one record, so a count of 0 after a run shows that the file was not loaded.
    dir.put("DSLG.DAT", in_shop_record("03/08", "  2"));
    EXPECT_EQ(run("abc"), EXIT_NORMAL);
    EXPECT_EQ(console.output(), UNRECOGNIZED_OPTION_MESSAGE);
    EXPECT_EQ(program->shop_log.in_shop_lines.count, 0);
    // This option ends the program without a message, unlike abc. /V goes on to the full screen
    // and so ends with the closing banner.
    EXPECT_EQ(run("/x"), EXIT_NORMAL);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(run("/V"), EXIT_NORMAL);
    EXPECT_EQ(program->shop_log.in_shop_lines.count, 0);
    EXPECT_EQ(console.output(), closing_banner_text());
}

TEST(ClosingBanner, HeaderAndTwoContactBlocks) {
    const std::string text = closing_banner_text();
    const std::string head = "\r\n\r\n     *** KV DSLG ver 2.3a  ***\n      ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // The heading ends in a bare \n and the release stamp starts on the next line, so the stamp is
    // whatever lies between the heading and the next \n.
    const std::size_t built_end = text.find('\n', head.size());
    ASSERT_NE(built_end, std::string::npos);
    const std::string built = text.substr(head.size(), built_end - head.size());
    // The release's date and time, spelt as a compiler gives its build's: "Jan 22 1996,
    // 12:46:54". Never the build's own, so two builds are alike.
    EXPECT_TRUE(std::regex_match(
        built, std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << built;
    EXPECT_EQ(built, KVDSLG_RELEASE_STAMP);
    const std::string contacts = text.substr(built_end + 1);
    // An empty line separates the two blocks. The first block is cut at gap + 2 to keep the line
    // end of its last line, and the second starts at gap + 4, after the empty line.
    const std::size_t gap = contacts.find("\r\n\r\n");
    ASSERT_NE(gap, std::string::npos);
    auto count_lines = [](std::string_view s) {
        int n = 0;
        // Moves 2 past each match, the length of \r\n, so each line end is counted once.
        for (std::size_t p = 0; (p = s.find("\r\n", p)) != std::string_view::npos; p += 2)
            ++n;
        return n;
    };
    EXPECT_EQ(count_lines(contacts.substr(0, gap + 2)), 4);  // name, street, city, telephone
    EXPECT_EQ(count_lines(contacts.substr(gap + 4)), 4);
    EXPECT_EQ(contacts.substr(contacts.size() - 2), "\r\n");
}

TEST(HistoryFileMissing, FourIndentedLines) {
    // Every line starts with its own line break and the last has none after it, so the text must
    // match to the last blank.
    EXPECT_EQ(history_file_missing_text(),
              "\n        The search data file cannot be found."
              "\n         "
              "\n        \"DSLGDEL.DAT\" must be in the current working"
              "\n        directory. (Usually along with \"DSLG.EXE\")");
}

}  // namespace
}  // namespace app
