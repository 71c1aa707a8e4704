// Two clerks on one data directory, as the program runs it: the second DSLG is told who
// holds the directory and opens it read-only (every command that would change or save is
// refused, Exit asks nothing and keeps nothing) or exits; a holder that is gone is taken
// over after a question; and a save finds the data files saved by another program and lets
// the clerk reload theirs, save anyway or cancel.

#include <gtest/gtest.h>

#include <string>

#include "app/app_session.h"
#include "app/closing_banner.h"
#include "app/menu_tables.h"
#include "config/settings_dialogs.h"
#include "platform/file_lock.h"
#include "shoplog/directory_lock.h"
#include "shoplog/recovery_files.h"
#include "tui/events.h"

namespace app {
namespace {

using shoplog::LOCK_FILE_NAME;

// Came in on 03/08: the start-up recount on 03/10 leaves the lists unsaved.
const LineFields STALE{"NORTH", "", "100", "", "", "", "", "03/08", "0800", "  2", "BRAKES"};
const LineFields THEIRS{"THEIRS", "", "555", "", "", "", "", "03/10", "1000", "  1", "GLASS"};
const shoplog::LockHolder ANN{"ann", "shop-pc", 4242, "03/10/1996 08:15:00"};

const std::string READ_ONLY_NOTICE = "Nothing can be changed or saved here.";

// The second clerk's session on a directory with data files; the holder is made by tests.
struct ClerksWorld {
    ClerksWorld() {
        session.put_data_file("DSLG.DAT", in_shop_file({STALE}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
    }

    // Another DSLG holds the directory while the test runs.
    void held_by(const shoplog::LockHolder& holder) {
        holder_lock = platform::lock_file(session.dir / LOCK_FILE_NAME);
        ASSERT_EQ(holder_lock.outcome, platform::LockOutcome::locked);
        ASSERT_TRUE(holder_lock.lock->write_note(shoplog::lock_note(holder)));
    }

    void expect_files_as_they_were() const {
        EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({STALE}));
        EXPECT_EQ(session.dir.get("DSLGDV.DAT"), completed_file({DONE}));
    }

    DslgSession session;
    platform::LockAttempt holder_lock;
};

struct TwoClerks : ::testing::Test, ClerksWorld {};

TEST_F(TwoClerks, TheSecondIsToldWhoHoldsTheDirectory) {
    held_by(ANN);
    ASSERT_EQ(session.start(), std::nullopt);
    for (const char* line :
         {" Data Directory in Use ", "This data directory is in use by",
          "ann on shop-pc, process 4242,", "since 03/10/1996 08:15:00.",
          "Open it read only (look, find, search, print),", "or exit?", " Read only     Exit "}) {
        EXPECT_TRUE(session.shows(line)) << line;
    }
}

TEST_F(TwoClerks, ExitAtTheQuestionEndsAndLeavesTheHoldersFilesAlone) {
    for (std::uint16_t key : {platform::key_for_char('x'), tui::KEY_ESC}) {
        DslgSession second;
        second.put_data_file("DSLG.DAT", in_shop_file({STALE}));
        platform::LockAttempt held = platform::lock_file(second.dir / LOCK_FILE_NAME);
        ASSERT_TRUE(held.lock && held.lock->write_note(shoplog::lock_note(ANN)));
        second.term.key(key);
        EXPECT_EQ(second.start(), 0) << key;
        EXPECT_TRUE(second.term.was_closed());
        EXPECT_FALSE(second.shows("****  KV DSLG")) << "no main screen";
        EXPECT_EQ(second.dir.get(LOCK_FILE_NAME), shoplog::lock_note(ANN));
        EXPECT_EQ(second.dir.listing(), "DSLG.DAT DSLG.LCK");
    }
}

TEST_F(TwoClerks, ReadOnlyRefusesEveryCommandThatWouldChangeOrSave) {
    for (std::uint16_t command :
         {app::CMD_SAVE, app::CMD_ADJUST_DAYS, app::CMD_DAILY_CLOSE, app::CMD_UNDO_DELETION,
          app::CMD_ADD_VEHICLE, app::CMD_EDIT_LINE, app::CMD_DELETE_LINE, app::CMD_ORDER_MENU,
          app::CMD_SORT_BY_DAYS, config::CMD_SAVE_CONFIG}) {
        ClerksWorld world;
        world.held_by(ANN);
        world.session.term.type("r");
        ASSERT_EQ(world.session.start(), std::nullopt);
        ASSERT_TRUE(world.session.shows("****  KV DSLG  Read Only  ****")) << command;
        world.session.push_command(command);
        EXPECT_FALSE(world.session.resume());
        EXPECT_TRUE(world.session.shows(" Read Only ")) << command;
        EXPECT_TRUE(world.session.shows("it is in use by ann on shop-pc, process 4242."))
            << command;
        EXPECT_TRUE(world.session.shows(READ_ONLY_NOTICE)) << command;
        world.expect_files_as_they_were();
        EXPECT_EQ(world.session.dir.listing(), "DSLG.DAT DSLG.LCK DSLGDV.DAT") << command;
    }
}

TEST_F(TwoClerks, ReadOnlyLooksAndEndsWithoutAQuestionKeepingNothing) {
    held_by(ANN);
    // The holder's recovery files are the holder's: not offered, not removed.
    session.dir.put(shoplog::RECOVERY_IN_SHOP_FILE_NAME, "");
    session.dir.put(shoplog::RECOVERY_COMPLETED_FILE_NAME, "");
    session.term.type("r");
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.program.shop_log.data_saved) << "the day counts moved on";
    session.term.key(tui::alt_letter_key('X'));
    EXPECT_TRUE(session.resume());
    EXPECT_FALSE(session.shows("Data has changed!"));
    expect_files_as_they_were();
    EXPECT_EQ(session.dir.listing(), "DSLG.DAT DSLG.LCK DSLG.RCV DSLGDV.DAT DSLGDV.RCV");
    EXPECT_EQ(session.dir.get(LOCK_FILE_NAME), shoplog::lock_note(ANN));

    // Looking is not refused: Find in Current opens its dialog.
    ClerksWorld world;
    world.held_by(ANN);
    world.session.term.type("r");
    ASSERT_EQ(world.session.start(), std::nullopt);
    world.session.push_command(app::CMD_FIND_CURRENT);
    EXPECT_FALSE(world.session.resume());
    EXPECT_TRUE(world.session.shows("Search for: ["));
    EXPECT_FALSE(world.session.shows(READ_ONLY_NOTICE));
}

// The history search and the vehicle lookup on their own write no data file: they run
// beside the holder without a question.
TEST_F(TwoClerks, TheStandaloneToolsNeedNoLock) {
    held_by(ANN);
    EXPECT_EQ(session.start("/S"), 0);
    EXPECT_FALSE(session.shows("Data Directory in Use"));
    EXPECT_EQ(session.console.output(), history_file_missing_text());

    ClerksWorld lookup;
    lookup.held_by(ANN);
    ASSERT_EQ(lookup.session.start("/V"), std::nullopt);
    EXPECT_TRUE(lookup.session.shows("Cannot open file \"VEH.DAT\""));
    EXPECT_FALSE(lookup.session.shows("Data Directory in Use"));
    EXPECT_EQ(lookup.session.dir.get(LOCK_FILE_NAME), shoplog::lock_note(ANN));
}

// A note left behind by a holder whose lock is free: the question, then the directory is
// this DSLG's, read again with a save the holder left half done put in place.
TEST_F(TwoClerks, AGoneHolderIsTakenOverAfterTheQuestion) {
    session.dir.put(LOCK_FILE_NAME, shoplog::lock_note(ANN));
    ASSERT_EQ(session.start(), std::nullopt);
    for (const char* line : {" Data Directory Lock ", "This data directory was in use by",
                             "since 03/10/1996 08:15:00;", "that DSLG no longer holds it.",
                             "Take the directory over?", " Take over     Read only     Exit "}) {
        EXPECT_TRUE(session.shows(line)) << line;
    }

    ClerksWorld world;
    world.session.dir.put(LOCK_FILE_NAME, shoplog::lock_note(ANN));
    world.session.dir.put("DSLG.SAV", in_shop_file({THEIRS}));
    world.session.dir.put("DSLGDV.SAV", "");
    world.session.term.type("t");
    ASSERT_EQ(world.session.start(), std::nullopt);
    EXPECT_TRUE(world.session.shows("****  KV DSLG  ****"));
    const shoplog::ShopLog& log = world.session.program.shop_log;
    EXPECT_FALSE(log.read_only);
    EXPECT_EQ(world.session.dir.get("DSLG.DAT"), in_shop_file({THEIRS}));
    EXPECT_EQ(world.session.dir.get("DSLGDV.DAT"), "");
    ASSERT_EQ(log.in_shop_lines.count, 1);
    EXPECT_EQ(shoplog::slot_text(log.in_shop_lines[0].station_id), "THEIRS");
    const auto note = shoplog::parse_lock_note(world.session.dir.get(LOCK_FILE_NAME));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->process, platform::this_process().process);
    EXPECT_EQ(note->since, "03/10/1996 09:00:00");

    world.session.term.key(tui::alt_letter_key('X'));
    EXPECT_TRUE(world.session.resume());
}

TEST_F(TwoClerks, AGoneHolderLookedAtReadOnlyKeepsItsNoteAndItsHalfDoneSave) {
    session.dir.put(LOCK_FILE_NAME, shoplog::lock_note(ANN));
    session.dir.put("DSLG.SAV", in_shop_file({THEIRS}));
    session.dir.put("DSLGDV.SAV", "");
    session.term.type("r");
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("****  KV DSLG  Read Only  ****"));
    session.term.key(tui::alt_letter_key('X'));
    EXPECT_TRUE(session.resume());
    EXPECT_EQ(session.dir.get(LOCK_FILE_NAME), shoplog::lock_note(ANN));
    EXPECT_TRUE(session.dir.has("DSLG.SAV"));
    expect_files_as_they_were();
}

// --- the backstop: the data files saved by another program ------------------------------

struct SavedElsewhereWorld : ClerksWorld {
    // Started as the directory's holder; then the other program writes its lists.
    void start_then_saved_elsewhere() {
        ASSERT_EQ(session.start(), std::nullopt);
        ASSERT_FALSE(session.program.shop_log.data_saved);
        session.dir.put("DSLG.DAT", in_shop_file({THEIRS}));
        session.dir.put("DSLGDV.DAT", "");
    }
};

struct SavedElsewhere : ::testing::Test, SavedElsewhereWorld {};

TEST_F(SavedElsewhere, SaveAsksFirst) {
    start_then_saved_elsewhere();
    session.push_command(app::CMD_SAVE);
    EXPECT_FALSE(session.resume());
    for (const char* line :
         {" Data Files Changed ", "DSLG.DAT was saved by another program",
          "after this DSLG read or saved it.", "Reload: load theirs; your unsaved changes are kept",
          "in the recovery files for Load at the next start.", "Save anyway: yours replace theirs.",
          " Reload     Save anyway     <Esc> Cancel "}) {
        EXPECT_TRUE(session.shows(line)) << line;
    }
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({THEIRS}));
}

TEST_F(SavedElsewhere, ReloadSaveAnywayOrCancel) {
    const std::string ours_in_shop =
        in_shop_file({{"NORTH", "", "100", "", "", "", "", "03/08", "0800", "  3", "BRAKES"}});
    struct Case {
        std::uint16_t key;
        const char* in_shop_shown;  // the first in-shop line's station afterwards
        std::string in_shop_file;
        bool kept_in_recovery;
    };
    const Case cases[] = {
        {.key = platform::key_for_char('r'),
         .in_shop_shown = "THEIRS",
         .in_shop_file = in_shop_file({THEIRS}),
         .kept_in_recovery = true},
        {.key = platform::key_for_char('s'),
         .in_shop_shown = "NORTH",
         .in_shop_file = ours_in_shop,
         .kept_in_recovery = false},
        {.key = tui::KEY_ESC,
         .in_shop_shown = "NORTH",
         .in_shop_file = in_shop_file({THEIRS}),
         .kept_in_recovery = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SavedElsewhereWorld world;
        world.start_then_saved_elsewhere();
        world.session.push_command(app::CMD_SAVE);
        world.session.term.key(c.key);
        world.session.term.key(tui::KEY_ENTER);  // the notice after a reload
        EXPECT_FALSE(world.session.resume());
        const shoplog::ShopLog& log = world.session.program.shop_log;
        ASSERT_GT(log.in_shop_lines.count, 0);
        EXPECT_EQ(shoplog::slot_text(log.in_shop_lines[0].station_id), c.in_shop_shown);
        EXPECT_EQ(world.session.dir.get("DSLG.DAT"), c.in_shop_file);
        EXPECT_EQ(world.session.dir.has(shoplog::RECOVERY_IN_SHOP_FILE_NAME), c.kept_in_recovery);
        if (c.kept_in_recovery) {
            EXPECT_EQ(world.session.dir.get(shoplog::RECOVERY_IN_SHOP_FILE_NAME), ours_in_shop);
            EXPECT_EQ(world.session.dir.get(shoplog::RECOVERY_COMPLETED_FILE_NAME),
                      completed_file({DONE}));
            EXPECT_TRUE(log.data_saved) << "memory is their files again";
        }
        // After a reload or a save the files are as last seen, and the next save asks
        // nothing; after a cancel it asks again.
        world.session.push_command(app::CMD_SAVE);
        EXPECT_FALSE(world.session.resume());
        EXPECT_EQ(world.session.shows(" Data Files Changed "), c.key == tui::KEY_ESC);
    }
}

TEST_F(SavedElsewhere, ReloadShowsWhereTheChangesWereKept) {
    start_then_saved_elsewhere();
    session.push_command(app::CMD_SAVE);
    session.term.type("r");
    EXPECT_FALSE(session.resume());
    EXPECT_TRUE(session.shows("Their lists are loaded. Your changes are kept in"));
    EXPECT_TRUE(session.shows("DSLG.RCV and DSLGDV.RCV; the next start of DSLG"));
    EXPECT_TRUE(session.shows("here offers to load them."));
}

// Recovery files kept earlier and not yet loaded are not overwritten by a reload.
TEST_F(SavedElsewhere, ReloadNeverOverwritesChangesKeptEarlier) {
    start_then_saved_elsewhere();
    session.dir.put(shoplog::RECOVERY_IN_SHOP_FILE_NAME, "earlier");
    session.dir.put(shoplog::RECOVERY_COMPLETED_FILE_NAME, "");
    session.push_command(app::CMD_SAVE);
    session.term.type("r");
    EXPECT_FALSE(session.resume());
    EXPECT_TRUE(session.shows("Changes kept earlier still wait in the recovery files"));
    EXPECT_TRUE(session.shows("for Load, so nothing was reloaded."));
    EXPECT_EQ(session.dir.get(shoplog::RECOVERY_IN_SHOP_FILE_NAME), "earlier");
    EXPECT_EQ(session.dir.get("DSLG.DAT"), in_shop_file({THEIRS}));
    EXPECT_EQ(shoplog::slot_text(session.program.shop_log.in_shop_lines[0].station_id), "NORTH");
}

TEST_F(SavedElsewhere, ExitsSaveAsksToo) {
    start_then_saved_elsewhere();
    session.term.key(tui::alt_letter_key('X'));
    session.term.type("y");
    EXPECT_FALSE(session.resume());
    EXPECT_TRUE(session.shows(" Data Files Changed "));

    // Cancelled: the program goes on with nothing written.
    SavedElsewhereWorld world;
    world.start_then_saved_elsewhere();
    world.session.term.key(tui::alt_letter_key('X'));
    world.session.term.type("y");
    world.session.term.key(tui::KEY_ESC);
    EXPECT_FALSE(world.session.resume());
    EXPECT_TRUE(world.session.shows("****  KV DSLG  ****"));
    EXPECT_EQ(world.session.dir.get("DSLG.DAT"), in_shop_file({THEIRS}));
    EXPECT_FALSE(world.session.program.shop_log.data_saved);
}

}  // namespace
}  // namespace app
