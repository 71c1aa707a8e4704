// The commands of the print job, the searches and the vehicle lookup as the main screen runs
// them: each reaches the real subsystem with the program's own records, and what it leaves
// (a print file, bytes at a printer port, a command that ends the program) is checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_session.h"
#include "app/menu_tables.h"
#include "app/print_commands.h"
#include "config/config_text.h"
#include "config/configuration.h"
#include "config/settings_dialogs.h"
#include "platform/printer_port_map.h"
#include "print/print_job.h"
#include "pty_support/pseudo_terminal.h"
#include "shoplog/recovery_files.h"

namespace app {
namespace {

// A vehicle of the demo lookup file.
const LineFields IN_SHOP{"EAST", "", "1028653", "", "", "", "", "03/10", "0900", "  1", "TIRES"};

std::string source_file(const std::string& relative) {
    std::ifstream in(std::string(DSLG_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put_printer_configuration(DslgSession& session, int printer_type, std::string_view port) {
    config::ConfigRecord record;
    config::set_default_configuration(record);
    record.printer_type.set(printer_type);
    config::set_field_text(record.printer_port, port);
    config::save_configuration(record, session.files);
}

void put_laser_templates(DslgSession& session) {
    for (const char* name : {"HPLJPG1.FRM", "HPLJPG2.FRM"})
        session.dir.put(name, source_file(std::string("data/templates/") + name));
}

void put_lines(DslgSession& session) {
    session.put_data_file("DSLG.DAT", in_shop_file({IN_SHOP}));
    session.put_data_file("DSLGDV.DAT", completed_file({DONE}));
}

TEST(PrintCommand, PrintingToAFileWritesThePrintFileAndNoSpool) {
    DslgSession session;
    put_lines(session);
    put_printer_configuration(session, 1, "File");
    put_laser_templates(session);
    session.push_command(app::CMD_PRINT);
    session.term.key(tui::KEY_ENTER);  // the print dialog as it stands, totals checked
    ASSERT_EQ(session.start(), std::nullopt);
    const std::string printed = session.dir.get("KVDSLG.PTF");
    EXPECT_NE(printed.find("EAST"), std::string::npos);
    EXPECT_NE(printed.find("WEST"), std::string::npos);
    EXPECT_FALSE(session.dir.has(print::SPOOL_NAME));
    EXPECT_FALSE(session.program.print_job.print_active);
    EXPECT_EQ(session.tones(), (std::vector<unsigned>{440, 660}));
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
}

// A job to a serial port (a pseudo-terminal named in the port overrides): the main loop's
// idle polls feed it, and Exit offers to cancel it before the program may end.
TEST(PrintCommand, AJobRunsBehindTheMainScreenUntilExitCancelsIt) {
    testing_support::PseudoTerminal printer;
    ASSERT_TRUE(printer.ok());
    DslgSession session;
    put_lines(session);
    put_printer_configuration(session, 1, "com1");
    put_laser_templates(session);
    session.dir.put(platform::PRINTER_PORTS_FILE, "com1 serial " + printer.slave() + "\n");
    session.push_command(app::CMD_PRINT);
    session.term.key(tui::KEY_ENTER);
    ASSERT_EQ(session.start(), std::nullopt);

    ASSERT_TRUE(session.program.print_job.print_active) << session.row(12);
    EXPECT_TRUE(session.program.print_job.print_active);
    const std::string spool = session.dir.get(print::SPOOL_NAME);
    const std::string arrived = printer.drain();
    ASSERT_FALSE(arrived.empty()) << "the idle polls feed the port";
    EXPECT_LT(arrived.size(), spool.size());
    EXPECT_EQ(arrived, spool.substr(0, arrived.size()));

    session.term.key(tui::alt_letter_key('X'));
    session.term.type("y");            // cancel printing
    session.term.key(tui::KEY_ENTER);  // the reset notice
    EXPECT_TRUE(session.resume()) << "Exit goes on once the job is cancelled";
    EXPECT_FALSE(session.program.print_job.print_active);
    EXPECT_FALSE(session.program.print_job.print_active);
    EXPECT_FALSE(session.dir.has(print::SPOOL_NAME));
}

// A form writer that could not obtain its buffer ends the program with the writer's status,
// the display given back and no banner; unsaved lists are kept in the recovery files.
TEST(PrintCommand, AWriterWithoutItsBufferEndsTheProgramWithItsStatus) {
    for (bool unsaved : {false, true}) {
        DslgSession session;
        put_lines(session);
        put_printer_configuration(session, 2, "lpt1");
        if (unsaved) session.push_command(app::CMD_SORT_BY_DAYS);  // clears data_saved
        session.push_command(app::CMD_PRINT);
        session.term.key(tui::KEY_ENTER);
        print_context(session.program).writer = [](platform::OutputFile&, const print::FormInput&,
                                                   print::FormReporter&) {
            print::FormResult result;
            result.exit_status = 11;
            return result;
        };
        EXPECT_EQ(session.start(), 11) << unsaved;
        EXPECT_TRUE(session.term.was_closed()) << unsaved;
        EXPECT_EQ(session.console.output(), "") << unsaved;
        EXPECT_EQ(shoplog::recovery_files_exist(session.files), unsaved) << unsaved;
        EXPECT_FALSE(session.dir.has(print::SPOOL_NAME)) << unsaved;
    }
}

TEST(CloseoutCommand, EscAtThePrintQuestionClosesNothing) {
    DslgSession session;
    put_lines(session);
    session.push_command(app::CMD_DAILY_CLOSE);
    session.term.key(tui::KEY_ESC);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_FALSE(session.dir.has("DSLGDEL.DAT"));
    EXPECT_EQ(session.program.shop_log.completed_lines.count, 1);
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));
}

TEST(ConfigCommands, DialogsChangeTheRecordInMemoryAndSaveWritesIt) {
    DslgSession session;
    put_lines(session);
    session.push_command(config::CMD_PRINTER_TYPE);
    session.term.key(tui::KEY_DOWN);  // Epson LQ
    session.term.key(tui::KEY_ENTER);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_EQ(session.program.config.printer_type.get(), 2);
    EXPECT_FALSE(session.dir.has("KVDSLG.CFG")) << "only Save configuration writes it";
    EXPECT_TRUE(session.shows("****  KV DSLG  ****"));  // the main screen is back
    EXPECT_TRUE(session.tones().empty());

    session.push_command(config::CMD_SAVE_CONFIG);
    EXPECT_FALSE(session.resume());
    config::ConfigRecord expected;
    config::set_default_configuration(expected);
    expected.printer_type.set(2);
    testing_support::ScratchDirectory other;
    platform::Files other_files(other.path());
    ASSERT_TRUE(config::save_configuration(expected, other_files));
    EXPECT_EQ(session.dir.get("KVDSLG.CFG"), other.get("KVDSLG.CFG"));
}

TEST(SearchCommands, FindSelectsTheLineFoundInTheOtherPane) {
    DslgSession session;
    put_lines(session);
    session.push_command(app::CMD_FIND_CURRENT);
    session.term.type("TOW\r");
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.program.main_screen.lower_active());
    EXPECT_EQ(session.program.form_search.find_text, "TOW");
}

TEST(SearchCommands, SearchPastOpensTheSearchScreenOnAHistoryFile) {
    DslgSession session;
    put_lines(session);
    session.dir.put("DSLGDEL.DAT", "Completed on 03/09/96:\r\n");
    session.push_command(app::CMD_SEARCH_PAST);
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("Match Word"));
    EXPECT_FALSE(session.shows("The search data file cannot be found."));
}

// The lookup starts with the selected line's vehicle number: the demo file has it.
TEST(LookupCommand, TheSelectedLinesVehicleIsShownFromTheLookupFile) {
    struct Case {
        bool lower_pane;
        const char* shown;
    };
    for (const Case& c :
         {Case{false, "Vehicle Number:    1028653"}, Case{true, "300     Not Found!"}}) {
        SCOPED_TRACE(c.shown);
        DslgSession session;
        put_lines(session);
        session.dir.put("VEH.DAT", source_file("data/demo/VEH.DAT"));
        if (c.lower_pane) session.term.key(tui::KEY_TAB);
        session.term.key(tui::alt_letter_key('S'));
        session.term.type("g");  // Search GLMS Data
        ASSERT_EQ(session.start(), std::nullopt);
        EXPECT_TRUE(session.shows(c.shown));
        EXPECT_TRUE(session.shows("Display another?"));
        EXPECT_TRUE(session.shows(" GLMS Data Updated "));
    }
}

// Alt+V in the entry form's vehicle field looks up the number typed there.
TEST(LookupCommand, AltVInTheEntryFormLooksUpTheTypedNumber) {
    DslgSession session;
    put_lines(session);
    session.dir.put("VEH.DAT", source_file("data/demo/VEH.DAT"));
    session.push_command(app::CMD_ADD_VEHICLE);
    session.term.type("NORTH\t\t1028653");
    session.term.key(tui::alt_letter_key('V'));
    ASSERT_EQ(session.start(), std::nullopt);
    EXPECT_TRUE(session.shows("Vehicle Number:    1028653"));
    EXPECT_TRUE(session.shows("Display another?"));
}

}  // namespace
}  // namespace app
