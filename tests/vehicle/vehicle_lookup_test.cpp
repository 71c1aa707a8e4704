/*
 * Runs the whole vehicle lookup against a scripted terminal and compares the screens it shows: the
 * data box, the not-found message, the missing-file message, the number prompt and the "Display
 * another?" question. A test first puts a lookup file in place, then queues the keys, and only
 * then starts the lookup, which consumes them. look_then leaves a shot of the screen as it stood
 * before its key took effect, and the checks read those shots afterwards. Many tests also compare
 * the cells before and after, because the lookup must give back the screen it drew over.
 */
#include "vehicle/vehicle_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_text.h"
#include "vehicle/help_texts.h"
#include "vehicle/lookup_fixture.h"

namespace {

using vehicle_testing::even_numbered_file;
using vehicle_testing::LookupFixture;
using vehicle_testing::vehicle_record;

// The tests that walk through a table make a fresh LookupFixture for each row, so that shots, keys
// and files of one case don't reach the next. The tests of a single scenario use the inherited
// members directly.
class VehicleLookup : public testing::Test, public LookupFixture {};

// The data box's first window row for a vehicle.
std::string first_box_row(const std::string& number) {
    // The label takes 19 columns, the number 7 and the blanks 2, which fills the 28 columns of the
    // text window, so the result can be compared with a whole window row.
    return "Vehicle Number:    " + number + "  ";
}

// --- the search through the whole lookup --------------------------------------------------

struct FileCase {
    const char* name;
    std::string file;
    std::string number;  // as the caller passes it
    // The first row of the data box, or (for a vehicle not found) the message line.
    std::string shown;
    bool found;
};

const std::string ONE = vehicle_record("2345678");
// 2001 even numbers, from 1000000 to 1004000. An odd number in that range, such as 1002001, falls
// between two records.
const std::string LARGE = even_numbered_file(2001);

const FileCase FILE_CASES[] = {
    {.name = "EmptyFile",
     .file = "",
     .number = "1000000",
     .shown = "1000000 Not Found!",
     .found = false},
    {.name = "ShorterThanARecord",
     .file = ONE.substr(0, 199),
     .number = "2345678",
     .shown = "2345678 Not Found!",
     .found = false},
    {.name = "OneRecordByItsNumber",
     .file = ONE,
     .number = "2345678",
     .shown = "Vehicle Number:    2345678 ",
     .found = true},
    {.name = "OneRecordOtherNumber",
     .file = ONE,
     .number = "2345679",
     .shown = "2345679 Not Found!",
     .found = false},
    {.name = "LargeFirst",
     .file = LARGE,
     .number = "1000000",
     .shown = "Vehicle Number:    1000000 ",
     .found = true},
    {.name = "LargeLast",
     .file = LARGE,
     .number = "1004000",
     .shown = "Vehicle Number:    1004000 ",
     .found = true},
    {.name = "LargeBetweenTwo",
     .file = LARGE,
     .number = "1002001",
     .shown = "1002001 Not Found!",
     .found = false},
    {.name = "TrailingPieceIsNoRecord",
     .file = LARGE + vehicle_record("9999999").substr(0, 199),
     .number = "9999999",
     .shown = "9999999 Not Found!",
     .found = false},
    {.name = "LastWholeRecordBeforeAPiece",
     .file = LARGE + vehicle_record("9999999").substr(0, 199),
     .number = "1004000",
     .shown = "Vehicle Number:    1004000 ",
     .found = true},
    // A selected line with a short number: padded to seven in the message, never matched.
    {.name = "ShortNumber",
     .file = vehicle_record("12345  "),
     .number = "12345",
     .shown = "12345   Not Found!",
     .found = false},
    // Only the first seven characters are the key.
    {.name = "LongNumber",
     .file = ONE,
     .number = "23456789",
     .shown = "Vehicle Number:    2345678 ",
     .found = true},
};

TEST_F(VehicleLookup, ShowsTheVehicleOrSaysItIsNotFound) {
    for (const FileCase& c : FILE_CASES) {
        SCOPED_TRACE(c.name);
        LookupFixture f;
        f.put_lookup_file(c.file);
        // The caller's window, colours and cursor come back afterwards.
        tui::set_text_window(f.ui, 3, 4, 5, 60);
        tui::set_text_colour(f.ui, 14);
        tui::set_background_colour(f.ui, 1);
        tui::set_text_position(f.ui, 2, 9);
        // Taken after the four calls above, so it holds the caller's window, colours and cursor
        // and not the fixture's starting state.
        const tui::TextState caller = tui::save_text_state(f.ui);
        const std::vector<platform::Cell> before = f.cells();

        // The key has to be queued before the lookup starts, because lookup returns only when the
        // question has been answered.
        f.look_then(platform::letter_key('N'));
        f.lookup(c.number);

        ASSERT_EQ(f.shots.size(), 1u);
        const LookupFixture::Shot& shot = f.shots[0];
        EXPECT_EQ(shot.help, vehicle::LOOKUP_HELP);
        EXPECT_NE(shot.row(1).find(" GLMS Data Updated 03/07/96 08:05:58 "), std::string::npos)
            << shot.row(1);
        EXPECT_TRUE(shot.shows("Display another?"));
        if (c.found) {
            // The expected text is one column short of the window, 19 + 7 + 1 = 27, and is padded
            // here to the full 28.
            EXPECT_EQ(shot.window_text(6), c.shown + std::string(28 - c.shown.size(), ' '));
        } else {
            // The message stands in a frame of its own, and the data box must not have been drawn
            // at all. The title and the question appear whether or not the vehicle was found.
            EXPECT_TRUE(shot.shows("│ " + c.shown + " │"));
            EXPECT_FALSE(shot.shows("Vehicle Number:"));
        }
        EXPECT_EQ(f.cells(), before);
        EXPECT_EQ(tui::save_text_state(f.ui), caller);
        // No saved piece of screen may be left over, or a later restore would bring back the wrong
        // one.
        EXPECT_EQ(tui::saved_region_depth(f.ui), 0u);
    }
}

// --- the data box -------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::string mods;  // record bytes from 128 on
    // The text written on the window rows from row 17 (Oil YTD) on. Row 20 is the box's
    // bottom frame, which the window takes in; the rest of a row stays as it was.
    std::vector<std::string> rows;
    // It lies two rows below the last text row, which makes 18 + rows.size(): two rows end at 18
    // and give 20, four end at 20 and give 22.
    int question_row;  // the row of "Display another?", one below the question box's top
};

const BoxCase BOX_CASES[] = {
    {.name = "NoModifications",
     .mods = "",
     .rows = {"Oil YTD:           042", "Mods Due:          None"},
     .question_row = 20},
    {.name = "FourCodes",
     .mods = "MODS04A001B002C003D004",
     .rows = {"Oil YTD:           042", "Mods Due:  A0-01 B0-02 C0-03", "D0-04 "},
     .question_row = 21},
    // The codes after the third wrap at the window's right edge, down onto the frame row.
    {.name = "NineCodesWrap",
     .mods = "MODS09A001B002C003D004E005F006G007H008I009",
     .rows = {"Oil YTD:           042", "Mods Due:  A0-01 B0-02 C0-03",
              "D0-04 E0-05 F0-06 G0-07 H0-0", "8 I0-09 "},
     .question_row = 22},
    // The first record of a file with modification info: the marker hides its codes.
    {.name = "MarkerOverTheTag",
     .mods = "M MOD INFO INSERTED A001",
     .rows = {"Oil YTD:           042", "Mods Due:          None"},
     .question_row = 20},
};

// Screen rows 5 to 16, the top frame and eleven lines of text. The frame is 31 columns wide, from
// 25 to 55, and the text inside it has the 28 columns from 27 to 54.
const std::vector<std::string> BOX_HEAD = {
    "┌─────────────────────────────┐", "│ Vehicle Number:    1234567  │",
    "│ Next SM Due:       02/29/96 │", "│ Last SM on:        02/01/96 │",
    "│ Finance Number:    445566   │", "│ Make/Model:        12/34    │",
    "│ Function Code:     07       │", "│ Location Code:     567      │",
    "│ Station ID:        GW       │", "│ Mileage this AP:   001234   │",
    "│ Mileage FY Start:  054321   │", "│ Fuel YTD:          0123.4   │",
};

TEST_F(VehicleLookup, DataBoxShowsTheRecordAndAsksBelowIt) {
    for (const BoxCase& c : BOX_CASES) {
        SCOPED_TRACE(c.name);
        LookupFixture f;
        f.put_lookup_file(vehicle_record("1234567", c.mods));
        f.look_then(platform::letter_key('N'));
        f.lookup("1234567");
        ASSERT_EQ(f.shots.size(), 1u);
        const LookupFixture::Shot& shot = f.shots[0];
        for (std::size_t i = 0; i < BOX_HEAD.size(); ++i)
            EXPECT_EQ(shot.box_text(5 + static_cast<int>(i)), BOX_HEAD[i]) << "row " << 5 + i;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const int r = 17 + static_cast<int>(i);
            EXPECT_EQ(shot.window_text(r).substr(0, c.rows[i].size()), c.rows[i]) << "row " << r;
        }
        // Black on light grey, the text and the frame alike.
        EXPECT_EQ(shot.cells[(6 - 1) * 80 + 27 - 1].attr, tui::make_attr(tui::BLACK, tui::WHITE));
        EXPECT_EQ(shot.cells[(5 - 1) * 80 + 25 - 1].attr, tui::make_attr(tui::BLACK, tui::WHITE));
        EXPECT_NE(shot.row(c.question_row).find("│  Display another? │"), std::string::npos)
            << shot.row(c.question_row);
        EXPECT_NE(shot.row(c.question_row - 1).find("┌───────────────────┐"), std::string::npos)
            << shot.row(c.question_row - 1);
    }
}

}  // namespace

namespace {

// --- the lookup file missing ---------------------------------------------------------------

struct MissingCase {
    const char* name;
    const char* configured;  // lookup_file_name
    const char* present;     // the file in the directory, or none
    bool found;
};

// The configured name decides which file is opened, and it is matched without regard to case:
// FLEET.DAT finds fleet.dat. The message has the fixed name VEH.DAT, even in the case where a file
// of that name is present and FLEET.DAT is the one missing.
TEST_F(VehicleLookup, UsesTheConfiguredFileAndNamesVehDatWhenItIsMissing) {
    const MissingCase cases[] = {
        {.name = "NoFile", .configured = "VEH.DAT", .present = nullptr, .found = false},
        {.name = "OtherNameMissing",
         .configured = "FLEET.DAT",
         .present = "VEH.DAT",
         .found = false},
        {.name = "OtherNamePresent",
         .configured = "FLEET.DAT",
         .present = "fleet.dat",
         .found = true},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LookupFixture f;
        config::set_field_text(f.config.lookup_file_name, c.configured);
        // With present null the directory stays without a lookup file.
        if (c.present) f.put_lookup_file(vehicle_record("1234567"), c.present);
        const std::vector<platform::Cell> before = f.cells();
        // The key must suit the box that comes up: N answers the question after the data box, Esc
        // closes the message about the file.
        f.look_then(c.found ? platform::letter_key('N') : tui::KEY_ESC);
        f.lookup("1234567");
        ASSERT_EQ(f.shots.size(), 1u);
        const LookupFixture::Shot& shot = f.shots[0];
        EXPECT_EQ(shot.shows("Vehicle Number:    1234567"), c.found);
        EXPECT_EQ(shot.shows("GLMS Data Updated"), c.found);
        EXPECT_EQ(shot.shows("│ Cannot open file \"VEH.DAT\""), !c.found);
        EXPECT_EQ(shot.shows("│ File must be in current directory. │"), !c.found);
        EXPECT_EQ(f.cells(), before);
        // All queued keys were used, so a missing file ends the lookup after its message, with no
        // question to follow.
        EXPECT_TRUE(f.term.script_done());
    }
}

TEST_F(VehicleLookup, DialogSaysWhetherTheUserFinishedOrTheFileWasMissing) {
    // The dialog is called directly here and gets no number as an argument, so the key is placed
    // in the state it works from.
    std::strcpy(state.key, "1234567");
    term.key(tui::KEY_ESC);  // closes the help box
    EXPECT_EQ(vehicle::run_lookup_dialog(lookup_record), 0);

    put_lookup_file(vehicle_record("1234567"));
    term.key(platform::letter_key('N'));
    // Both N and Esc at the question count as finished and give 1; only the missing file gave 0.
    // The key survives all three runs.
    EXPECT_EQ(vehicle::run_lookup_dialog(lookup_record), 1);
    term.key(tui::KEY_ESC);  // at "Display another?"
    EXPECT_EQ(vehicle::run_lookup_dialog(lookup_record), 1);
    EXPECT_TRUE(term.script_done());
    EXPECT_STREQ(state.key, "1234567");
}

// --- Display another? ---------------------------------------------------------------------

TEST_F(VehicleLookup, YesAsksForANewNumberInAnEmptyFieldAndEscEnds) {
    put_lookup_file(even_numbered_file(10));
    const std::vector<platform::Cell> before = cells();
    look_then(platform::letter_key('Y'));
    look_then(tui::KEY_ESC);
    lookup("1000002");

    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[0].shows("Vehicle Number:    1000002"));
    const LookupFixture::Shot& prompt = shots[1];
    EXPECT_TRUE(prompt.shows("< GLMS Lookup >"));
    EXPECT_TRUE(prompt.shows("│ Vehicle Number:      [       ] │")) << prompt.row(11);
    EXPECT_FALSE(prompt.shows("Vehicle Number:    1000002"));
    EXPECT_EQ(prompt.help, vehicle::LOOKUP_HELP);
    // Answering Y cleared the number of the vehicle just shown, and Esc at the prompt did not
    // bring it back.
    EXPECT_EQ(state.key[0], '\0');
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(term.script_done());
}

// Only the first number is passed by the caller; the others are typed at the prompt that follows
// each Y. The file holds the even numbers from 1000000 to 1000018, so 1000005 is not found, and
// the question after that message still leads on to the next number.
TEST_F(VehicleLookup, YesGoesOnWithEachNumberTyped) {
    put_lookup_file(even_numbered_file(10));
    look_then(platform::letter_key('Y'));
    term.type("1000004");
    term.key(tui::KEY_ENTER);
    look_then(platform::letter_key('Y'));
    term.type("1000005");
    term.key(tui::KEY_ENTER);
    look_then(platform::letter_key('Y'));
    term.type("1000018");
    term.key(tui::KEY_ENTER);
    look_then(platform::letter_key('N'));
    lookup("1000000");

    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].window_text(6), first_box_row("1000000"));
    EXPECT_EQ(shots[1].window_text(6), first_box_row("1000004"));
    EXPECT_TRUE(shots[2].shows("│ 1000005 Not Found! │"));
    EXPECT_FALSE(shots[2].shows("Vehicle Number:"));
    EXPECT_EQ(shots[3].window_text(6), first_box_row("1000018"));
    EXPECT_TRUE(term.script_done());
}

// --- DSLG /V ------------------------------------------------------------------------------

TEST_F(VehicleLookup, StandaloneScreenIsBlackAndAsksForSevenDigitsFirst) {
    put_lookup_file(vehicle_record("1234567"));
    // The screen must be prepared before the lookup starts, since the lookup itself gives back
    // whatever it finds.
    vehicle::prepare_standalone_lookup_screen(ui);
    term.key(tui::KEY_F1);
    // The letter is refused with a tone and leaves 123456 in the field. Enter on six digits gives
    // the second tone, and the 7 then completes the number.
    term.type("12a3456");
    term.key(tui::KEY_ENTER);  // six digits: refused
    term.type("7");
    term.key(tui::KEY_ENTER);
    look_then(platform::letter_key('N'));
    // An empty number makes the lookup open with its prompt instead of searching.
    vehicle::lookup_vehicle(lookup_record, "");

    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[0].shows("< GLMS Lookup >"));
    EXPECT_EQ(shots[0].help, vehicle::LOOKUP_HELP);
    // The band is black on black; only the title shows.
    EXPECT_EQ(shots[0].cells[1].attr, 0x00);
    EXPECT_EQ(shots[0].cells[75].attr, 0x00);
    EXPECT_NE(shots[0].row(1).find(" GLMS Data Updated 03/07/96 08:05:58 "), std::string::npos);
    EXPECT_EQ(shots[1].window_text(6), first_box_row("1234567"));
    // The letter and the Enter on six digits were refused.
    EXPECT_EQ(tone_frequencies(),
              (std::vector<unsigned>{tui::FIELD_REFUSAL_HZ, tui::FIELD_REFUSAL_HZ}));
    // Afterwards the screen is blank and black again.
    for (const platform::Cell& cell : cells()) {
        ASSERT_EQ(cell.attr, 0x00);
    }
    // Row 1 is left out of the check for blanks and is covered only by the colour check above.
    for (int r = 2; r <= term.rows(); ++r)
        EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    EXPECT_TRUE(term.script_done());
}

}  // namespace

namespace {

// --- the demo lookup file -----------------------------------------------------------------

TEST_F(VehicleLookup, EveryVehicleOfTheDemoFileIsFound) {
    std::ifstream in(std::filesystem::path(DSLG_SOURCE_DIR) / "data" / "demo" / "VEH.DAT",
                     std::ios::binary);
    const std::string demo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With two records or more the loop goes through the prompt at least once.
    ASSERT_GE(demo.size(), 2 * vehicle::VEHICLE_RECORD_SIZE);
    put_lookup_file(demo);
    std::vector<std::string> numbers;
    // Stops at the last whole record, so a shorter piece at the end of the file would add no
    // number.
    for (std::size_t at = 0; at + vehicle::VEHICLE_RECORD_SIZE <= demo.size();
         at += vehicle::VEHICLE_RECORD_SIZE)
        numbers.push_back(demo.substr(at, vehicle::VEHICLE_NUMBER_SIZE));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The first number goes in as the argument of lookup and is not typed. With three vehicles
        // the script is Y, the second number, Y, the third number, N, which leaves one shot per
        // vehicle.
        if (i > 0) {
            term.type(numbers[i]);
            term.key(tui::KEY_ENTER);
        }
        look_then(i + 1 < numbers.size() ? platform::letter_key('Y') : platform::letter_key('N'));
    }
    lookup(numbers[0]);

    ASSERT_EQ(shots.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(shots[i].window_text(6), first_box_row(numbers[i])) << i;
    // The first record carries the marker over its modification codes.
    EXPECT_EQ(shots[0].window_text(18).substr(0, 23), "Mods Due:          None");
}

}  // namespace

namespace {

// Fifteen codes take one row more than the window has: the window scrolls, and nothing is
// written outside it (the first line scrolls away); the question comes below the last row and still
// fits on the screen.
TEST_F(VehicleLookup, FifteenCodesStayInsideTheWindow) {
    // Twelve lines and the "Mods Due:" row make 13 rows. The other twelve codes take 72
    // characters, which wrap into 28, 28 and 16, so there are 16 rows for the 15 of the window,
    // rows 6 to 20.
    put_lookup_file(vehicle_record(
        "1234567", "MODS15AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHHIIIIJJJJKKKKLLLLMMMMNNNNOOOO"));
    const std::vector<platform::Cell> before = cells();
    look_then(platform::letter_key('N'));
    lookup("1234567");

    ASSERT_EQ(shots.size(), 1u);
    const LookupFixture::Shot& shot = shots[0];
    // After scrolling by one row the vehicle number is gone from the top, and "Mods Due:" stands
    // on row 17 instead of 18.
    EXPECT_EQ(shot.window_text(6), "Next SM Due:       02/29/96 ");
    EXPECT_EQ(shot.window_text(17), "Mods Due:  AA-AA BB-BB CC-CC");
    EXPECT_EQ(shot.window_text(18), "DD-DD EE-EE FF-FF GG-GG HH-H");
    EXPECT_EQ(shot.window_text(19), "H II-II JJ-JJ KK-KK LL-LL MM");
    EXPECT_EQ(shot.window_text(20), "-MM NN-NN OO-OO             ");
    EXPECT_NE(shot.row(22).find("│  Display another? │"), std::string::npos) << shot.row(22);
    EXPECT_NE(shot.row(25).find("└───────────────────┘"), std::string::npos) << shot.row(25);
    // Starts at row 2 because the lookup writes its title on row 1.
    for (int r = 2; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            if (r >= 5 && c >= 25 && c <= 57) continue;  // the boxes and their shadows
            const std::size_t at = static_cast<std::size_t>((r - 1) * 80 + c - 1);
            ASSERT_EQ(shot.cells[at], before[at]) << "row " << r << " column " << c;
        }
    }
}

}  // namespace
