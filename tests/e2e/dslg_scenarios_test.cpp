// A clerk's actions with the real DSLG in a pseudo-terminal: menus opened with the keyboard
// and the mouse, a question answered with a click, the entry form's cursor shape, a vehicle
// added, completed and saved (the data files checked byte for byte), and the two stand-alone
// tools: the history search of /S and the vehicle lookup of /V.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dslg_in_terminal.h"
#include "shoplog/closeout.h"
#include "support/dslg_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::completed_file;
using testing_support::DataFiles;
using testing_support::Dslg;
using testing_support::in_shop_file;
using testing_support::LineFields;
using testing_support::PALETTE_BLACK;
using testing_support::PALETTE_LIGHT_GREY;
using testing_support::PALETTE_RED;
using testing_support::today_mm_dd;

// What xterm sends for these keys. A test writes such bytes to the program's terminal, then waits
// for the text they should bring up before sending more, because the next key means something only
// once the box that takes it is open.
constexpr char F2[] = "\x1bOQ";
constexpr char F10[] = "\x1b[21~";
constexpr char INSERT[] = "\x1b[2~";
constexpr char DELETE[] = "\x1b[3~";

// Reads in binary mode so that the bytes reach the test's data directory unchanged. A file that
// cannot be opened gives an empty string, not an error, so a wrong path shows up later as a failed
// wait in the test.
std::string source_file(const std::string& relative) {
    std::ifstream in(std::string(DSLG_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// SGR mouse reports of a left click: press and release.
std::string click(int row, int col) {
    // The report gives the column before the row, both counted from 1, so click(1, 30) sends
    // "\x1b[<0;30;1M" and then "\x1b[<0;30;1m". Button 0 is the left one; the final M is the press
    // and m the release.
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// The date must be today's to agree with the day count "  1". A line from an earlier day has its
// count moved on at the start, which leaves the data changed, and Alt+X would then ask a question
// the menu and cursor tests do not answer. No DSLGDV.DAT is supplied, so finding one later proves
// that the program saved.
DataFiles one_vehicle_in_shop() {
    return {{"DSLG.DAT", in_shop_file({LineFields{"EAST", "", "200", "", "", "", "", today_mm_dd(),
                                                  "0900", "  1", "TIRES"}})}};
}

TEST(DslgScenario, MenusOpenWithTheKeyboardAndWithTheMouse) {
    Dslg dslg(one_vehicle_in_shop());
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();

    // Alt+letter as an Esc-prefixed letter: the Search pull-down.
    dslg.term.send("\x1bs");
    ASSERT_TRUE(dslg.term.wait_for_text("Search GLMS Data")) << dslg.term.screen_text();
    dslg.term.send("\x1b");
    // Esc is also the first byte of F10 and of the Alt keys. Seeing the pull-down gone before the
    // next send keeps the two from being read as one key.
    ASSERT_TRUE(dslg.gone("Search GLMS Data"));

    // F10 (where Alt alone is not reported) opens the bar on File; Right moves to Edit.
    dslg.term.send(F10);
    dslg.term.send("\x1b[C\r");
    ASSERT_TRUE(dslg.term.wait_for_text("Add vehicle")) << dslg.term.screen_text();
    dslg.term.send("\x1b");
    ASSERT_TRUE(dslg.gone("Add vehicle"));

    // A click on the bar's Config title opens its pull-down below it, with the settings.
    const auto config_title = dslg.find("Config");
    ASSERT_TRUE(config_title) << dslg.term.screen_text();
    // The position found is the title's first letter; one column further is still inside the word.
    dslg.term.send(click(config_title->first, config_title->second + 1));
    ASSERT_TRUE(dslg.term.wait_for_text("Tour End times")) << dslg.term.screen_text();
    EXPECT_TRUE(dslg.find("< Current Settings >"));
    const auto item = dslg.find("Printer Port");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->first, config_title->first + 2);  // the first row inside the frame

    dslg.term.send("\x1b");
    ASSERT_TRUE(dslg.gone("< Current Settings >"));
    dslg.term.send("\x1bx");
    EXPECT_EQ(dslg.exit_status(), 0);
}

TEST(DslgScenario, ExitsUnsavedQuestionAnsweredByAClickOnNo) {
    Dslg dslg(one_vehicle_in_shop());
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    dslg.term.send(DELETE);  // complete the line: the data are unsaved
    ASSERT_TRUE(dslg.term.wait_for_text(" Delete Line ")) << dslg.term.screen_text();
    // Enter alone accepts the completion time the box offers.
    dslg.term.send("\r");
    ASSERT_TRUE(dslg.term.wait_for_text("Vehicle completed Today")) << dslg.term.screen_text();
    // Taken after the completion but before the exit. The completion has changed only the lists in
    // memory, so this copy still holds the vehicle, and the comparison at the end shows that No
    // wrote nothing.
    const std::string in_shop = dslg.dir.get("DSLG.DAT");

    dslg.term.send("\x1bx");
    ASSERT_TRUE(dslg.term.wait_for_text("Data has changed!")) << dslg.term.screen_text();
    // The spaces belong to the text searched for, so a "No" that begins a longer word does not
    // match. The match starts on the leading space, hence the + 1 below to land on the N.
    const auto no = dslg.find(" No ");
    ASSERT_TRUE(no) << dslg.term.screen_text();
    dslg.term.send(click(no->first, no->second + 1));
    EXPECT_EQ(dslg.exit_status(), 0);
    EXPECT_FALSE(dslg.term.alternate_screen());
    EXPECT_EQ(dslg.dir.get("DSLG.DAT"), in_shop);
    EXPECT_FALSE(dslg.dir.has("DSLGDV.DAT"));
}

TEST(DslgScenario, InsertChangesTheEntryFormsCursorShape) {
    Dslg dslg(one_vehicle_in_shop());
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    dslg.term.send(F2);
    ASSERT_TRUE(dslg.term.wait_for_text(" Adding a New Vehicle ")) << dslg.term.screen_text();
    // The shape is read only once the form shows its cursor, so that the value kept is the form's
    // own.
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.term.cursor_visible(); }, 20s));
    // The test relies on no particular shape number: Insert must change whatever was there, and a
    // second Insert must bring the same value back.
    const int typeover = dslg.term.cursor_shape();
    dslg.term.send(INSERT);
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.term.cursor_shape() != typeover; }, 20s))
        << typeover;
    dslg.term.send(INSERT);
    EXPECT_TRUE(dslg.term.wait_until([&] { return dslg.term.cursor_shape() == typeover; }, 20s));

    dslg.term.send("\x1b");  // a blank form is dropped without a question
    ASSERT_TRUE(dslg.gone(" Adding a New Vehicle "));
    dslg.term.send("\x1bx");
    EXPECT_EQ(dslg.exit_status(), 0);
}

TEST(DslgScenario, AVehicleAddedCompletedAndSavedIsOnDiskByteForByte) {
    const std::string today = today_mm_dd();
    Dslg dslg(DataFiles{{"DSLG.DAT", ""}});
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();

    dslg.term.send(F2);
    ASSERT_TRUE(dslg.term.wait_for_text(" Adding a New Vehicle ")) << dslg.term.screen_text();
    // Every Tab moves on one field, so the five after the vehicle number pass four empty fields
    // and stop at the date in shop. The two after 0800 skip the day count, which the program fills
    // in itself as "  1". The text is typed in lower case and expected in capitals on the screen
    // and on disk.
    dslg.term.send("north\tsmith\t1234567\t\t\t\t\t" + today + "\t0800\t\tbrakes\r");
    ASSERT_TRUE(dslg.term.wait_for_text("Information OK")) << dslg.term.screen_text();
    dslg.term.send("y");
    ASSERT_TRUE(dslg.gone(" Adding a New Vehicle ")) << dslg.term.screen_text();
    // Row 6 is the first line of the in-shop list. The 23 characters are the station padded to 10,
    // the employee and a space (6), and the 7 digits of the vehicle number.
    EXPECT_EQ(dslg.term.row_text(6).substr(0, 23), "NORTH     SMITH 1234567")
        << dslg.term.screen_text();
    EXPECT_EQ(dslg.term.cell(6, 1).bg, PALETTE_RED) << "the new line is selected";

    dslg.term.send(DELETE);
    ASSERT_TRUE(dslg.term.wait_for_text(" Delete Line ")) << dslg.term.screen_text();
    dslg.term.send("1130\r");  // replaces the offered time
    ASSERT_TRUE(dslg.term.wait_for_text("1 Vehicle completed Today")) << dslg.term.screen_text();

    // The literal is split because a hex escape takes every hex digit that follows: "\x1bf" would
    // be one character, not Esc and f. The letters s and x are not hex digits, so the other Alt
    // keys need no split.
    dslg.term.send(
        "\x1b"
        "f");
    ASSERT_TRUE(dslg.term.wait_for_text("ReOpen")) << dslg.term.screen_text();
    dslg.term.send("s");
    // The file's appearance is the sign that the save has happened; Alt+X sent earlier could meet
    // data still unsaved.
    ASSERT_TRUE(dslg.term.wait_until([&] { return dslg.dir.has("DSLGDV.DAT"); }, 20s));
    dslg.term.send("\x1bx");  // saved: no question
    EXPECT_EQ(dslg.exit_status(), 0);

    // The only vehicle has moved to the completed list, so the in-shop file is left with no
    // records.
    EXPECT_EQ(dslg.dir.get("DSLG.DAT"), "");
    EXPECT_EQ(dslg.dir.get("DSLGDV.DAT"),
              completed_file({LineFields{"NORTH", "SMITH", "1234567", "", "", "", "", today, "0800",
                                         "  1", "BRAKES", "1130"}}));
}

// A hang-up with unsaved changes keeps the lists in the recovery files; the next start offers
// them and Load brings them back.
TEST(DslgScenario, AHangUpKeepsUnsavedListsForTheNextStart) {
    DataFiles files = one_vehicle_in_shop();
    std::string in_shop;
    {
        // The block ends the first session's object before the second one starts; what must
        // outlive it is collected in files.
        Dslg dslg(files);
        ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
        dslg.term.send(DELETE);
        ASSERT_TRUE(dslg.term.wait_for_text(" Delete Line ")) << dslg.term.screen_text();
        dslg.term.send("1130\r");
        ASSERT_TRUE(dslg.term.wait_for_text("1 Vehicle completed Today"));
        dslg.term.signal(SIGHUP);
        const std::optional<int> status = dslg.term.wait_exit(5s);
        ASSERT_TRUE(status);
        // The program must die of the signal itself, not exit with a code of its own, and still
        // have left the alternate screen first.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP);
        EXPECT_FALSE(dslg.term.alternate_screen());
        EXPECT_EQ(dslg.dir.get("DSLG.DAT"), files[0].second) << "the data files stay";
        EXPECT_EQ(dslg.dir.get("DSLG.RCV"), "");
        ASSERT_TRUE(dslg.dir.has("DSLGDV.RCV"));
        // Both recovery files go to the second session beside the old DSLG.DAT, which still lists
        // the vehicle as in the shop. The completed vehicle can therefore come only from the
        // recovery files.
        files.emplace_back("DSLG.RCV", dslg.dir.get("DSLG.RCV"));
        files.emplace_back("DSLGDV.RCV", dslg.dir.get("DSLGDV.RCV"));
    }
    Dslg again(files, {}, "interrupted session");
    ASSERT_TRUE(again.started) << again.term.screen_text();
    again.term.send("l");
    ASSERT_TRUE(again.term.wait_for_text("1 Vehicle completed Today")) << again.term.screen_text();
    EXPECT_FALSE(again.dir.has("DSLG.RCV"));
    again.term.send("\x1bx");
    // Lists loaded from recovery count as unsaved, so the exit asks, and only the y puts them into
    // the data files.
    ASSERT_TRUE(again.term.wait_for_text("Data has changed!")) << again.term.screen_text();
    again.term.send("y");
    EXPECT_EQ(again.exit_status(), 0);
    EXPECT_EQ(again.dir.get("DSLG.DAT"), "");
    EXPECT_EQ(again.dir.get("DSLGDV.DAT"),
              completed_file({LineFields{"EAST", "", "200", "", "", "", "", today_mm_dd(), "0900",
                                         "  1", "TIRES", "1130"}}));
}

// The history file a closeout of two vehicles on 03/09/96 leaves.
std::string closed_out_history() {
    // The program's own history_block builds the text, so the search is tested on the format a
    // closeout really writes.
    shoplog::LineList completed;
    completed.lines[0] = std::make_unique<shoplog::VehicleLine>(testing_support::make_line(
        {"WEST", "JONES", "300", "", "", "", "", "03/08", "0700", "  2", "TOW", "1125"}));
    completed.lines[1] = std::make_unique<shoplog::VehicleLine>(testing_support::make_line(
        {"EAST", "", "400", "", "", "", "", "03/09", "0800", "  1", "GLASS", "1300"}));
    // Filling the slots does not change the count, so it has to be set to match them.
    completed.count = 2;
    return shoplog::history_block(completed, "03/09/96");
}

TEST(DslgScenario, TheHistorySearchAloneFindsAWord) {
    const std::string history = closed_out_history();
    Dslg dslg(DataFiles{{"DSLGDEL.DAT", history}}, {"/S"}, "Match Word");
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    dslg.term.send("m");
    ASSERT_TRUE(dslg.term.wait_for_text("Search for")) << dslg.term.screen_text();
    // Only the first vehicle's reason is TOW, and the lower-case word must find it.
    dslg.term.send("tow\r");
    // The viewer shows the group's header and the line found, not the other one.
    ASSERT_TRUE(dslg.term.wait_for_text("WEST      JONES 300")) << dslg.term.screen_text();
    EXPECT_TRUE(dslg.find("Completed on 03/09/96:"));
    EXPECT_FALSE(dslg.find("GLASS"));

    // The first Esc closes the viewer and the second ends the program, so the test waits between
    // them.
    dslg.term.send("\x1b");
    ASSERT_TRUE(dslg.gone("WEST      JONES 300")) << dslg.term.screen_text();
    dslg.term.send("\x1b");
    EXPECT_EQ(dslg.exit_status(), 0);
    EXPECT_FALSE(dslg.term.alternate_screen());
    // With the alternate screen left, the version line must stand on the normal one.
    EXPECT_NE(dslg.term.screen_text().find("*** KV DSLG ver 2.3a  ***"), std::string::npos);
    EXPECT_EQ(dslg.dir.get("DSLGDEL.DAT"), history);
}

TEST(DslgScenario, TheLookupAloneShowsAVehicleOfTheDemoFile) {
    Dslg dslg(DataFiles{{"VEH.DAT", source_file("data/demo/VEH.DAT")}}, {"/V"}, "< GLMS Lookup >");
    ASSERT_TRUE(dslg.started) << dslg.term.screen_text();
    dslg.term.send("1028653\r");
    ASSERT_TRUE(dslg.term.wait_for_text("Vehicle Number:    1028653")) << dslg.term.screen_text();
    EXPECT_TRUE(dslg.find("Display another?"));
    const auto label = dslg.find("Vehicle Number:");
    // The position of the text found is used directly as a cell address, here to check the label's
    // colours.
    EXPECT_EQ(dslg.term.cell(label->first, label->second).fg, PALETTE_BLACK);
    EXPECT_EQ(dslg.term.cell(label->first, label->second).bg, PALETTE_LIGHT_GREY);

    dslg.term.send("n");
    EXPECT_EQ(dslg.exit_status(), 0);
    EXPECT_FALSE(dslg.term.alternate_screen());
    EXPECT_NE(dslg.term.screen_text().find("*** KV DSLG ver 2.3a  ***"), std::string::npos);
}

}  // namespace
