// Every command number reaches its handler through run_command: each is queued as a command
// event and the screen shows what its handler opens. The parts of the program still to come
// show a plain notice; pull-downs that are cancelled give the main screen back.

#include <gtest/gtest.h>

#include <string>

#include "app/closing_banner.h"
#include "support/dslg_session.h"
#include "tui/menu_tables.h"

namespace app {
namespace {

using testing_support::completed_file;
using testing_support::DslgSession;
using testing_support::in_shop_file;
using testing_support::LineFields;

const LineFields IN_SHOP{"EAST", "", "200", "", "", "", "", "03/10", "0900", "  1", "TIRES"};
const LineFields DONE{"WEST", "", "300", "", "", "", "", "03/09", "0700", "  2", "TOW", "1125"};

bool screen_shows(const DslgSession& session, std::string_view text) {
    for (int r = 1; r <= session.term.rows(); ++r) {
        if (session.row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(CommandTable, EveryCommandReachesItsHandler) {
    struct Case {
        std::uint16_t command;
        const char* shown;
    };
    for (const Case& c : {
             Case{tui::CMD_FILE_MENU, "Adjust Days..."},
             Case{tui::CMD_ADJUST_DAYS, "Recalculate"},
             Case{tui::CMD_PRINT, "Printing is not available yet."},
             Case{tui::CMD_SHOW_TOTALS, "Show Totals is not available yet."},
             Case{tui::CMD_DAILY_CLOSE, "Print Form before closeout?"},
             Case{tui::CMD_EDIT_MENU, "Delete line  DEL, KeyPad -"},
             Case{tui::CMD_UNDO_DELETION, " Undo a Deletion "},
             Case{tui::CMD_ADD_VEHICLE, " Adding a New Vehicle "},
             Case{tui::CMD_EDIT_LINE, " Editing Existing Line "},
             Case{tui::CMD_DELETE_LINE, " Delete Line "},
             Case{tui::CMD_SEARCH_MENU, "Search Past DSLG"},
             Case{tui::CMD_FIND_CURRENT, "Find in Current DSLG is not available yet."},
             Case{tui::CMD_SEARCH_PAST, "Search Past DSLG is not available yet."},
             Case{tui::CMD_SEARCH_GLMS, "Search GLMS Data is not available yet."},
             Case{tui::CMD_ORDER_MENU, "By Station name"},
             Case{tui::CMD_CONFIG_MENU, "Tour End times"},
             Case{tui::CMD_PRINTER_PORT, "Printer Port is not available yet."},
             Case{tui::CMD_PRINTER_TYPE, "Printer Type is not available yet."},
             Case{tui::CMD_PAPER_FEED, "Paper Feed is not available yet."},
             Case{tui::CMD_FORM_MARGINS, "Form Margins is not available yet."},
             Case{tui::CMD_CITY_STATE_ZIP, "City, State, Zip is not available yet."},
             Case{tui::CMD_GRG_LOCATION, "GRG Location is not available yet."},
             Case{tui::CMD_TOUR_END_TIMES, "Tour End times is not available yet."},
             Case{tui::CMD_SAVE_CONFIG, "Save configuration is not available yet."},
         }) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_SHOP}));
        session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
        session.push_command(c.command);
        ASSERT_EQ(session.start(), std::nullopt) << c.command;
        EXPECT_TRUE(screen_shows(session, c.shown)) << c.command << ": " << c.shown;
    }
}

TEST(CommandTable, AnUnknownNumberOnlyRedrawsTheMainScreen) {
    // Choice lists post their item ids (sort letters, Adjust Days choices) as commands too.
    DslgSession session;
    session.put_data_file("DSLG.DAT", in_shop_file({IN_SHOP}));
    session.push_command('R');
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(screen_shows(session, "****  KV DSLG  ****"));
    EXPECT_TRUE(session.program.shop_log.data_saved);
    EXPECT_EQ(session.program.shop_log.day_offset, 0);
    EXPECT_TRUE(session.tones().empty());
}

TEST(CommandTable, TheFileMenuOffersCancelPrintWhilePrinting) {
    for (bool printing : {false, true}) {
        DslgSession session;
        session.put_data_file("DSLG.DAT", in_shop_file({IN_SHOP}));
        session.push_command(tui::CMD_FILE_MENU);
        session.program.ui->hooks.print_active = printing;
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_EQ(screen_shows(session, "Cancel Print"), printing);
        EXPECT_EQ(screen_shows(session, "Print DSLG"), !printing);
    }
}

TEST(StandaloneModes, EachShowsItsNoticeThenTheBanner) {
    struct Case {
        const char* argument;
        const char* notice;
    };
    for (const Case& c : {Case{"/S", "Search Past DSLG is not available yet."},
                          Case{"-v", "The GLMS vehicle lookup is not available yet."}}) {
        {
            DslgSession session;
            ASSERT_EQ(session.start(c.argument), std::nullopt) << c.argument;
            EXPECT_TRUE(screen_shows(session, c.notice)) << c.argument;
        }
        DslgSession session;
        session.term.type("q");
        EXPECT_EQ(session.start(c.argument), 0) << c.argument;
        EXPECT_EQ(session.console.output(), closing_banner_text()) << c.argument;
        EXPECT_TRUE(session.term.was_closed()) << c.argument;
        EXPECT_EQ(session.dir.listing(), "") << c.argument;  // no data files read or made
    }
}

TEST(StandaloneModes, TheLookupScreenHasNoVisibleTopBand) {
    DslgSession session;
    ASSERT_EQ(session.start("/V"), std::nullopt);
    EXPECT_EQ(session.program.ui->screen.colours.band_bg, 0);
    EXPECT_EQ(session.program.ui->screen.colours.band_fg, 0);
    EXPECT_EQ(session.attr(1, 40), 0x00);
}

}  // namespace
}  // namespace app
