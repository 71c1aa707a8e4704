// Start-up with the recovery files of a session that ended without saving: the offer comes
// before the main screen, and its answer decides which lists the panes show.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_session.h"
#include "shoplog/interrupted_session.h"
#include "shoplog/recovery_files.h"

namespace app {
namespace {

using testing_support::make_line;

// The lists of the interrupted session: one vehicle in the shop since 03/08 (its count then
// was 1), none completed.
void put_recovery_files(DslgSession& session) {
    shoplog::ShopLog log;
    log.in_shop_lines.lines[0] = std::make_unique<shoplog::VehicleLine>(
        make_line({"NORTH", "", "777", "", "", "", "", "03/08", "0800", "  1", "BRAKES"}));
    log.in_shop_lines.count = 1;
    ASSERT_TRUE(shoplog::write_recovery_files(log, session.files));
}

const std::string DATA_FILE = in_shop_file({IN_TODAY});

TEST(InterruptedSession, TheOfferComesBeforeTheMainScreen) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", DATA_FILE);
    put_recovery_files(session);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("Unsaved changes from an interrupted session exist."));
    EXPECT_FALSE(session.shows("EAST            200"));
    EXPECT_TRUE(shoplog::recovery_files_exist(session.files));
}

TEST(InterruptedSession, TheAnswerDecidesWhichListsThePanesShow) {
    struct Case {
        const char* key;
        const char* first_line;
        bool data_saved;
    };
    for (const Case& c :
         {Case{.key = "l", .first_line = "NORTH           777", .data_saved = false},
          Case{.key = "d", .first_line = "EAST            200", .data_saved = true}}) {
        SCOPED_TRACE(c.key);
        DslgSession session;
        session.put_data_file("DSLG.DAT", DATA_FILE);
        put_recovery_files(session);
        session.term.type(c.key);
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_EQ(session.row(6).substr(0, 19), c.first_line);
        EXPECT_EQ(session.program.shop_log.data_saved, c.data_saved);
        EXPECT_FALSE(shoplog::recovery_files_exist(session.files));
        EXPECT_EQ(session.dir.get("DSLG.DAT"), DATA_FILE);
    }
}

TEST(InterruptedSession, RecoveredLinesAreRecountedFromToday) {
    DslgSession session;
    session.put_data_file("DSLG.DAT", DATA_FILE);
    put_recovery_files(session);
    session.term.type("l");
    ASSERT_EQ(session.start(), std::nullopt);
    ASSERT_EQ(session.program.shop_log.in_shop_lines.count, 1);
    // In since 03/08, today 03/10: the count of 1 it was saved with becomes 3.
    EXPECT_EQ(shoplog::slot_text(session.program.shop_log.in_shop_lines[0].days_in_shop), "  3");
}

}  // namespace
}  // namespace app
