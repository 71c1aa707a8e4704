// Every command number reaches its handler through run_command: each is queued as a command
// event and the screen shows what its handler opens; pull-downs that are cancelled give the
// main screen back.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_session.h"
#include "app/closing_banner.h"
#include "app/menu_tables.h"
#include "config/settings_dialogs.h"
#include "shoplog/closeout.h"

namespace app {
namespace {

TEST(CommandTable, EveryCommandReachesItsHandler) {
    struct Case {
        std::uint16_t command;
        const char* shown;
    };
    // Neither VEH.DAT nor a history file is put in the directory, so the two file searches are
    // recognised by their messages about the missing file. Those texts prove the handler ran just
    // as well as an opened dialog does.
    for (const Case& c : {
             Case{app::CMD_FILE_MENU, "Adjust Days..."},
             Case{app::CMD_ADJUST_DAYS, "Recalculate"},
             Case{app::CMD_PRINT, "Printer type not selected!"},  // none in a new configuration
             Case{app::CMD_SHOW_TOTALS, "Begin Day"},
             Case{app::CMD_DAILY_CLOSE, "Print Form before closeout?"},
             Case{app::CMD_EDIT_MENU, "Delete line  DEL, KeyPad -"},
             Case{app::CMD_UNDO_DELETION, " Undo a Deletion "},
             Case{app::CMD_ADD_VEHICLE, " Adding a New Vehicle "},
             Case{app::CMD_EDIT_LINE, " Editing Existing Line "},
             Case{app::CMD_DELETE_LINE, " Delete Line "},
             Case{app::CMD_SEARCH_MENU, "Search Past DSLG"},
             Case{app::CMD_FIND_CURRENT, "Search for: ["},
             Case{app::CMD_SEARCH_PAST, "The search data file cannot be found."},
             Case{app::CMD_SEARCH_GLMS, "Cannot open file \"VEH.DAT\""},
             Case{app::CMD_ORDER_MENU, "By Station name"},
             Case{app::CMD_CONFIG_MENU, "Tour End times"},
             Case{config::CMD_PRINTER_PORT, " Current printer port is lpt1 "},
             Case{config::CMD_PRINTER_TYPE, " Current printer type is "},
             Case{config::CMD_PAPER_FEED, "paper for each page?"},
             Case{config::CMD_FORM_MARGINS, "Margins, 1/100 inch, 0 to 100"},
             Case{config::CMD_CITY_STATE_ZIP, "City, State, & ZIP code to appear on form DSLG:"},
             Case{config::CMD_GRG_LOCATION, "Enter Location information for form DSLG:"},
             Case{config::CMD_TOUR_END_TIMES, "Enter ENDING times:"},
         }) {
        SCOPED_TRACE(::testing::Message() << c.command << ": " << c.shown);
        // A new session for each case keeps text drawn by one command from satisfying the check of
        // the next. Both lists start with one line.
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
        session.push_command(c.command);
        // std::nullopt means the program has not ended, so the screen still holds what the handler
        // opened. An exit code here would stop the whole test, since ASSERT returns from it, while
        // a failed EXPECT below lets the other cases run.
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_TRUE(session.shows(c.shown));
    }
}

TEST(CommandTable, AnUnknownNumberOnlyRedrawsTheMainScreen) {
    // Choice lists post their item ids (sort letters, Adjust Days choices) as commands too.
    DslgSession session;
    // The line came in today with a day count of 1, so the start-up recount has nothing to change
    // and data_saved stays true. With an older line the check of data_saved below would fail
    // whatever the command did.
    session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
    session.push_command('R');
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
    EXPECT_TRUE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.program.shop_log.day_offset, 0);
    EXPECT_TRUE(session.tones().empty());
}

TEST(CommandTable, TheFileMenuOffersCancelPrintWhilePrinting) {
    for (bool printing : {false, true}) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_TODAY}));
        session.push_command(app::CMD_FILE_MENU);
        // The flag has to be set before start, because the queued menu command is handled during
        // start and the menu is drawn then. The two labels share one place: exactly one of them is
        // expected for each value.
        session.program.print_job.print_active = printing;
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_EQ(session.shows("Cancel Print"), printing);
        EXPECT_EQ(session.shows("Print DSLG"), !printing);
    }
}

// Binary mode keeps the record bytes unchanged on every platform. If the file cannot be opened the
// result is an empty string, with no failure reported here.
std::string demo_lookup_file() {
    std::ifstream in(std::string(DSLG_SOURCE_DIR) + "/data/demo/VEH.DAT", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The history file a closeout of DONE on 03/09/96 leaves.
std::string history_of_done() {
    shoplog::LineList completed;
    completed.lines[0] = std::make_unique<shoplog::VehicleLine>(testing_support::make_line(DONE));
    // Storing a line in the array does not change the count, so it is set by hand to match the one
    // slot filled.
    completed.count = 1;
    return shoplog::history_block(completed, "03/09/96");
}

// Each mode runs in an empty directory, and the empty listings afterwards show that neither
// creates a file, not even a lock.
TEST(StandaloneModes, WithoutTheirFilesEachSaysSoAndEnds) {
    {
        DslgSession session;  // /S: the notice on the console after the display is given back
        EXPECT_EQ(session.start("/S"), 0);
        EXPECT_TRUE(session.term.was_closed());
        EXPECT_EQ(session.console.output(), history_file_missing_text());
        EXPECT_EQ(session.dir.listing(), "");
    }
    DslgSession session;  // -v: the lookup's message on the screen, then the banner
    ASSERT_EQ(session.start("-v"), std::nullopt);
    EXPECT_TRUE(session.shows("Cannot open file \"VEH.DAT\""));
    session.term.key(tui::KEY_ESC);
    // The first session stops at the message so that the screen can be checked. This one has Esc
    // queued before start, so the same run goes on to its exit code and the banner on the console.
    DslgSession again;
    again.term.key(tui::KEY_ESC);
    EXPECT_EQ(again.start("-v"), 0);
    EXPECT_EQ(again.console.output(), closing_banner_text());
    EXPECT_TRUE(again.term.was_closed());
    EXPECT_EQ(again.dir.listing(), "");  // no data files read or made
}

TEST(StandaloneModes, TheHistorySearchFindsAWordAndLeavesNoResultFiles) {
    DslgSession session;
    session.dir.put("DSLGDEL.DAT", history_of_done());
    // The keys are queued before start and consumed while it runs. TOW is the work text of DONE,
    // the single line in the history.
    session.term.type("mTOW\r");
    ASSERT_EQ(session.start("/s"), std::nullopt);
    // The expected text is cut from the block itself, 30 characters from offset 24, so it follows
    // what history_block writes instead of repeating its layout here.
    EXPECT_TRUE(session.shows(history_of_done().substr(24, 30)));

    DslgSession left;  // Esc leaves the viewer, Esc the search screen
    left.dir.put("DSLGDEL.DAT", history_of_done());
    left.term.type("mTOW\r");
    left.term.key(tui::KEY_ESC);
    left.term.key(tui::KEY_ESC);
    EXPECT_EQ(left.start("/s"), 0);
    EXPECT_EQ(left.console.output(), closing_banner_text());
    // The history file must be the only one left: whatever the search writes for its results has
    // to be gone by the time the program ends.
    EXPECT_EQ(left.dir.listing(), "DSLGDEL.DAT");
}

TEST(StandaloneModes, TheLookupAsksForANumberAndShowsItsVehicle) {
    DslgSession session;
    session.dir.put("VEH.DAT", demo_lookup_file());
    ASSERT_EQ(session.start("/V"), std::nullopt);
    EXPECT_TRUE(session.shows("< GLMS Lookup >"));
    // Both band colours are 0 in this mode, so a band cell has attribute 0x00, black on black, and
    // the band does not show beside the title.
    EXPECT_EQ(session.program.ui->screen.colours.band_bg, 0);
    EXPECT_EQ(session.program.ui->screen.colours.band_fg, 0);
    EXPECT_EQ(session.attr(1, 15), 0x00);  // the band beside the lookup's title

    DslgSession found;
    found.dir.put("VEH.DAT", demo_lookup_file());
    // The number must exist in the demo file; replacing that file means choosing another number
    // here and in the session below.
    found.term.type("1028653\r");
    ASSERT_EQ(found.start("/V"), std::nullopt);
    EXPECT_TRUE(found.shows("Vehicle Number:    1028653"));
    found.term.type("n");
    DslgSession ended;
    ended.dir.put("VEH.DAT", demo_lookup_file());
    // The same number followed by n, all queued ahead, takes the run past the vehicle display to
    // exit code 0 and the closing banner.
    ended.term.type("1028653\rn");
    EXPECT_EQ(ended.start("/V"), 0);
    EXPECT_EQ(ended.console.output(), closing_banner_text());
}

}  // namespace
}  // namespace app
