// File Save, Reopen and Exit as the clerk runs them, checked on the screen and on the bytes
// of DSLG.DAT and DSLGDV.DAT: the save question of Exit answered Esc, No and Yes, a save
// that cannot write, and Reopen after the files changed on disk.

#include <gtest/gtest.h>

#include <string>

#include "app/app_session.h"
#include "app/closing_banner.h"
#include "shoplog/data_files.h"
#include "tui/events.h"

namespace app {
namespace {

// Came in on 03/08: three days on 03/10, so the stored "  2" is out of date and the
// start-up recount leaves the data unsaved.
const LineFields STALE{"NORTH", "", "100", "", "", "", "", "03/08", "0800", "  2", "BRAKES"};
// Differs from STALE in the day count alone, "  3" for "  2", so the bytes on disk tell whether a
// save took place.
const LineFields STALE_RECOUNTED{"NORTH", "",      "100",  "",    "",      "",
                                 "",      "03/08", "0800", "  3", "BRAKES"};

// Puts the files on disk before the program starts. A test then queues its keys and calls start(),
// which gives the exit code if the program ended and nullopt if it is still waiting for input when
// the keys run out.
struct UnsavedDay : ::testing::Test {
    UnsavedDay() {
        session.put_data_file("DSLG.DAT", in_shop_file({STALE}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    }
    DslgSession session;
};

TEST_F(UnsavedDay, ExitAsksAndEscKeepsTheProgramRunningWithNothingSaved) {
    session.term.keys({tui::alt_letter_key('X'), tui::KEY_ESC});
    EXPECT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE}));
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
    EXPECT_FALSE(session.shows("Data has changed!"));
}

TEST_F(UnsavedDay, ExitQuestionShowsItsBox) {
    // No answer is queued, so the run stops with the question still on the screen.
    session.term.key(tui::alt_letter_key('X'));
    EXPECT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("Data has changed!"));
    EXPECT_TRUE(session.shows(" Save File before quitting?  "));
    EXPECT_TRUE(session.shows(" Yes     No     <Esc> Cancel "));
    EXPECT_TRUE(session.shows(" EXIT "));
}

TEST_F(UnsavedDay, ExitAnsweredNoEndsWithTheFilesAsTheyWere) {
    session.term.key(tui::alt_letter_key('X'));
    session.term.type("n");
    EXPECT_EQ(session.start(), 0);
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE}));
    EXPECT_EQ(session.dir.get("DSLGDV.DAT"), completed_file({DONE}));
    // The banner is the whole console output, so ending without a save prints no message of its
    // own.
    EXPECT_EQ(session.console.output(), closing_banner_text());
    EXPECT_TRUE(session.term.was_closed());
}

TEST_F(UnsavedDay, ExitAnsweredYesSavesThenEnds) {
    session.term.key(tui::alt_letter_key('X'));
    // A capital here and a small "y" in the tests below: both are taken as Yes.
    session.term.type("Y");
    EXPECT_EQ(session.start(), 0);
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE_RECOUNTED}));
    EXPECT_EQ(session.dir.get("DSLGDV.DAT"), completed_file({DONE}));
    EXPECT_EQ(session.console.output(), closing_banner_text());
}

TEST_F(UnsavedDay, ASaveThatFailsAtExitKeepsTheProgramRunning) {
    // The hook holds a reference to this flag, so a test can turn the failure on or off while the
    // program runs. The flag must outlive the calls that write.
    bool failing = true;
    session.files.fail_write = [&failing](std::uint64_t) { return failing; };
    session.term.key(tui::alt_letter_key('X'));
    session.term.type("y");
    ASSERT_EQ(session.start(), std::nullopt);  // the first write error box waits for a key
    EXPECT_EQ(session.text(2, 10, 30), "Error writing to file DSLG.DAT");
    EXPECT_EQ(session.text(3, 10, 16), "Press any Key...");
    EXPECT_EQ(session.attr(2, 10), 0x0F);
    // A failed save must leave the old contents in place, not an empty or half-written file.
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE}));
}

TEST_F(UnsavedDay, AfterAFailedSaveExitAsksAgainAndTheNextSaveWrites) {
    bool failing = true;
    session.files.fail_write = [&failing](std::uint64_t) { return failing; };
    session.term.key(tui::alt_letter_key('X'));
    session.term.type("y");
    // The save tries both files even after the first one fails, so there are two boxes to dismiss
    // before the main screen returns.
    session.term.keys({tui::KEY_ENTER, tui::KEY_ENTER});  // both write error boxes
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.program.shop_log.data_saved);
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE}));

    // From here writes succeed again, in the same running program.
    failing = false;
    session.term.key(tui::alt_letter_key('X'));
    session.term.type("y");
    EXPECT_TRUE(session.resume());
    // The recount was still held in memory after the failed save, so the second attempt writes "
    // 3" without a reload.
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE_RECOUNTED}));
}

TEST(Exit, NothingToSaveEndsAtOnce) {
    DslgSession session;
    // This line needs no recount at start-up, so the data counts as saved and Exit has nothing to
    // ask.
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.term.key(tui::alt_letter_key('X'));
    EXPECT_EQ(session.start(), 0);
    // The lock file that exists while the program runs is gone after a normal exit.
    EXPECT_EQ(session.dir.listing(), "DSLG.DAT");
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({IN_TODAY}));
}

TEST(Exit, FromTheFileMenu) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("x");
    EXPECT_EQ(session.start(), 0);
}

TEST_F(UnsavedDay, SaveWritesBothFilesAndTheHeaderShowsTheNewStamp) {
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("s");
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE_RECOUNTED}));
    EXPECT_EQ(session.dir.get("DSLGDV.DAT"), completed_file({DONE}));
    // The stamp is read back from the file itself, so the header has to agree with the disk and
    // not merely with a clock reading.
    const auto stamp = shoplog::file_time_stamp(session.files, "DSLG.DAT");
    ASSERT_TRUE(stamp.has_value());
    EXPECT_NE(*stamp, "03/09/96 17:30:00");
    EXPECT_TRUE(session.shows("Last Saved " + *stamp));

    session.term.key(tui::alt_letter_key('X'));  // saved: no question
    EXPECT_TRUE(session.resume());
}

TEST(Save, WithNoLinesSaysSoAndWritesNothing) {
    DslgSession session;
    // Set before start(), because the missing file is asked about on the console before the screen
    // opens.
    session.console = platform::ScriptedConsole(u"x");  // continue without DSLG.DAT
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("s");
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("No Vehicles listed"));
    EXPECT_EQ(session.dir.listing(), "DSLG.LCK") << "only the running program's lock file";
}

TEST(Reopen, LoadsWhatIsOnDiskNow) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    session.term.key(platform::key_for_char('x'));  // stop once on the main screen
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.text(6, 1, 4), "EAST");

    // Changes the file behind the running program's back; the pane shows the new line only after
    // Reopen.
    session.put_data_file("DSLG.DAT", in_shop_file({STALE, IN_TODAY}));
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("o");
    // resume() gives false while the program is still running and true once it has ended.
    EXPECT_FALSE(session.resume());
    EXPECT_EQ(session.text(6, 1, 5), "NORTH");
    EXPECT_EQ(session.text(6, 58, 3), "  3");  // recounted at the reload
    EXPECT_EQ(session.text(7, 1, 4), "EAST");
    // Two lines in the shop and one completed: the listed count takes in both panes, the shop
    // count the upper one.
    EXPECT_EQ(session.text(2, 59, 19), "3 Listed, 2 in Shop");
    // The recount at the reload changed "  2" to "  3", so the lists no longer match the file and
    // Exit would ask again.
    EXPECT_FALSE(session.program.shop_log.data_saved);
}

TEST(Reopen, WithoutTheInShopFileBothPanesAreEmpty) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    session.term.key(platform::key_for_char('x'));
    ASSERT_EQ(session.start(), std::nullopt);

    // DSLGDV.DAT stays on disk, so an empty lower pane shows that completed lines are not loaded
    // without the in-shop file.
    std::filesystem::remove(session.dir / "DSLG.DAT");
    session.term.key(tui::alt_letter_key('F'));
    session.term.type("o");
    EXPECT_FALSE(session.resume());
    EXPECT_EQ(session.text(6, 1, 4), "    ");
    EXPECT_EQ(session.text(21, 1, 4), "    ");
    EXPECT_EQ(session.text(2, 59, 19), "0 Listed, 0 in Shop");
    // Emptying the pane must not reach the disk: the completed vehicles are still in their file.
    EXPECT_EQ(session.dir.get("DSLGDV.DAT"), completed_file({DONE}));
}

}  // namespace
}  // namespace app
