// The history search screen on the headless display: the menu's button bar in each state,
// the dialogs, the summary, the viewer on the new result file (checked byte for byte while
// it is shown), the chain of last results, the start date, and leaving.

#include "search/search_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "search/result_format.h"
#include "search/search_screen_fixture.h"
#include "support/environment.h"
#include "support/scratch_directory.h"

namespace {

// Two days with a header each: three vehicles on 03/07/96 and two on 03/08/96. The counts in the
// summaries are of vehicle lines only, so a search of the whole file reports 5 records. V200
// occurs in L2, L3 and L5, on both days.
const std::string H1 = "Completed on 03/07/96:\r\n";
const std::string L1 = "STA1 V100 BRAKES 1350\r\n";
const std::string L2 = "STA2 V200 BRAKES 0900\r\n";
const std::string L3 = "STA3 V200 OIL 1100\r\n";
const std::string H2 = "Completed on 03/08/96:\r\n";
const std::string L4 = "STA1 V300 BRAKES 1000\r\n";
const std::string L5 = "STA4 V200 TIRES 1200\r\n";
const std::string HISTORY = H1 + L1 + L2 + L3 + H2 + L4 + L5;

// Starts the search headers and summaries in a result file, which sets them apart from the history
// lines copied between them.
const std::string MARKER = "  =======>";

struct SearchFixture : search_test::SearchScreenFixture {
    // Must stay ahead of files and paths: members are initialised in the order they are declared,
    // and both of those use dir.path().
    testing_support::ScratchDirectory dir;
    platform::Files files{dir.path()};
    search::ResultPaths paths = search::result_paths(std::nullopt, dir.path());

    // An empty history writes no file at all, which is how a test gets a missing history file.
    explicit SearchFixture(const std::string& history = HISTORY) {
        if (!history.empty()) dir.put("DSLGDEL.DAT", history);
        ui.hooks.background_job = [] { return true; };  // no clock: rows 1 to 5 stay put
    }
    // Hands over no printer, so printing from the viewer ends in its message that printing is not
    // available.
    bool search() { return search::search_history(ui, files, "DSLGDEL.DAT", paths, nullptr); }
    void until_waiting() {
        run_until_waiting([&] { search(); });
    }
    std::string new_results() const { return dir.get(search::NEW_RESULTS_NAME); }
    std::string last_results() const { return dir.get(search::LAST_RESULTS_NAME); }
};

TEST(SearchScreen, TheButtonBarShowsWhatTheStateAllows) {
    struct Case {
        const char* name;
        std::string typed;  // the clerk's keys before the menu waits
        std::string title;
        bool start_from;
        bool use_last;
    };
    // M opens the word dialog, Enter searches and opens the viewer, and the escape character
    // closes the viewer again, which brings the menu back with Use Last Results. In these literals
    // a hex digit must not come straight after \x1b, since the escape would take it in; L and M
    // are no hex digits.
    const std::vector<Case> cases = {
        {.name = "first entry",
         .typed = "",
         .title = " Searching Completed Vehicle File ",
         .start_from = true,
         .use_last = false},
        {.name = "after a search",
         .typed = "MV100\r\x1b",
         .title = " Searching Completed Vehicle File ",
         .start_from = true,
         .use_last = true},
        {.name = "last-results mode",
         .typed = "MV100\r\x1bL",
         .title = " Search Prior Results ",
         .start_from = false,
         .use_last = false},
        {.name = "Esc in last-results mode goes back",
         .typed = "MV100\r\x1bL\x1b",
         .title = " Searching Completed Vehicle File ",
         .start_from = true,
         .use_last = true},
        {.name = "with a start date",
         .typed = "S03/08/96\r",
         .title = " Searching Completed Vehicle File from 03/08/96 ",
         .start_from = true,
         .use_last = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        f.term.type(c.typed);
        f.until_waiting();
        EXPECT_NE(f.row(1).find(c.title), std::string::npos) << f.row(1);
        const std::string bar = f.row(3);
        EXPECT_NE(bar.find("Match Word"), std::string::npos);
        EXPECT_NE(bar.find("Match Date"), std::string::npos);
        EXPECT_NE(bar.find("<Esc> Cancel"), std::string::npos);
        // Compares presence with the expected flag, so a button shown where the state does not
        // allow it fails just like a missing one.
        EXPECT_EQ(bar.find("Start from") != std::string::npos, c.start_from);
        EXPECT_EQ(bar.find("Use Last Results") != std::string::npos, c.use_last);
        // Every button fits between the band's frame columns.
        EXPECT_GE(f.ui.button_bar.left, 2);
        EXPECT_LE(f.ui.button_bar.end, 80);
    }
}

// Without a match no day header is copied either, so the file is just the search header, the empty
// line and the summary. These three lines fit on one page, hence the complete-list status.
TEST(SearchScreen, AWordNotFoundShowsTheSummaryAndAResultFileOfHeaderEmptyLineAndSummary) {
    SearchFixture f;
    f.term.type("Mzzz\r");  // typed in lower case: searched in capitals
    f.until_waiting();      // the viewer shows the new result file

    EXPECT_EQ(f.new_results(), MARKER +
                                   "      ***  Searching Complete File for \"ZZZ\"  ***\r\n"
                                   "\r\n" +
                                   MARKER + "       *** Search for \"ZZZ\"   Not Found   ***\r\n");
    EXPECT_NE(f.row(1).find(" File Search Complete... "), std::string::npos);
    EXPECT_NE(f.row(2).find("*** Search for \"ZZZ\"   Not Found   ***"), std::string::npos);
    EXPECT_NE(f.row(3).find("<Esc> or 0 for Menu"), std::string::npos);
    EXPECT_NE(f.row(3).find("<Alt-P> to Print"), std::string::npos);
    EXPECT_NE(f.row(5).find(search::COMPLETE_LIST), std::string::npos);
    EXPECT_EQ(f.text(6, 1, 20), "  =======>      *** ");
}

// The first search keeps L2, L3 and L5. The second reads those results, so it reports 1 match in 3
// records: the header and summary lines carried over from the first search are not counted, and H1
// goes because no vehicle of its day is left.
TEST(SearchScreen, LastResultsNarrowTheSearchWithHeadersAndSummariesStackedOldestFirst) {
    const std::string first_header =
        MARKER + "      ***  Searching Complete File for \"V200\"  ***\r\n";
    const std::string first_summary =
        MARKER + "   *** Search for \"V200\" 3 Matches in 5 Records ***\r\n";

    // Two matches in one day's group: its header once, before the first of them.
    SearchFixture one;
    one.term.type("MV200\r");
    one.until_waiting();
    EXPECT_EQ(one.new_results(), first_header + H1 + L2 + L3 + H2 + L5 + "\r\n" + first_summary);

    // Search, leave the viewer, switch to the last results, then search again for STA4; without
    // the L the second search would read the complete file.
    SearchFixture chain;
    chain.term.type("MV200\r\x1bLMSTA4\r");
    chain.until_waiting();
    EXPECT_EQ(chain.new_results(), first_header + MARKER +
                                       "      ***  Searching Prior Results for \"STA4\"  ***\r\n" +
                                       H2 + L5 + "\r\n" + first_summary + MARKER +
                                       "   *** Search for \"STA4\" 1 Matches in 3 Records ***\r\n");
    EXPECT_NE(chain.row(1).find(" Search of Last Results Complete... "), std::string::npos);
}

// The date may be typed with dashes and without leading zeros, and is shown as 03/08/96. Reading
// starts at H2, so only L4 and L5 count as records and the V200 lines of the day before are not
// found.
TEST(SearchScreen, AStartDateLimitsTheWordSearchToTheDaysFromItsHeader) {
    SearchFixture f;
    f.term.type("S3-8-96\rMV200\r");
    f.until_waiting();
    EXPECT_EQ(f.new_results(), MARKER + "      ***  Searching from 03/08/96 for \"V200\"  ***\r\n" +
                                   H2 + L5 + "\r\n" + MARKER +
                                   "   *** Search for \"V200\" 1 Matches in 2 Records ***\r\n");
}

// The search must go on past 03/08/96, because the wanted date comes back after it. All 4 vehicles
// are read, L1, L2 and L5 match, and the second H1 is not written again.
TEST(SearchScreen, ADateClosedOutTwiceGivesOneHeaderAndTheVehiclesOfBothDays) {
    SearchFixture f(H1 + L1 + L2 + H2 + L4 + H1 + L5);
    f.term.type("D3/7/96\r");
    f.until_waiting();
    EXPECT_EQ(f.new_results(), MARKER + "      Date Search\r\n" + H1 + L1 + L2 + L5 + "\r\n" +
                                   MARKER +
                                   "   *** Date Search 03/07/96: 3 Matches in 4 Records ***\r\n");
}

// Three different refusals: a letter only beeps and leaves the field empty, 02/30/96 is no
// calendar date and starts no search, and 01/01/99 is a proper date without a header in the
// history.
TEST(SearchScreen, DatePromptsRefuseLettersAndInvalidDatesSearchNothing) {
    SearchFixture letters;
    letters.term.type("Dx");
    letters.until_waiting();
    EXPECT_TRUE(letters.shows("Enter date as mm/dd/yy: [        ]"));
    EXPECT_EQ(letters.tone_frequencies(), std::vector<unsigned>{440});

    SearchFixture invalid;
    invalid.term.type("D2/30/96\r");
    invalid.until_waiting();
    EXPECT_TRUE(invalid.shows("Invalid date!"));
    EXPECT_EQ(invalid.new_results(), "");

    SearchFixture not_found;
    not_found.term.type("S01/01/99\r");
    not_found.until_waiting();
    EXPECT_TRUE(not_found.shows("Date not found!"));
}

TEST(SearchScreen, AClickOnAButtonIsItsKeyAndOtherKeysBeep) {
    // This first screen only serves to find the button. find() counts from 0 and screen columns
    // from 1, hence the 1 added below.
    SearchFixture f;
    f.until_waiting();
    const std::string bar = f.row(3);
    // Columns count glyphs; the bar is plain ASCII.
    const int match_word_column = static_cast<int>(bar.find("Match Word")) + 1;

    SearchFixture clicked;
    clicked.term.click(match_word_column, 3);
    clicked.until_waiting();
    // The click must open the same dialog as the M key, with its field still empty.
    EXPECT_TRUE(clicked.shows("Search for [                ]"));

    SearchFixture other;
    other.term.type("x");
    other.until_waiting();
    EXPECT_EQ(other.tone_frequencies(), std::vector<unsigned>{440});
}

// The screen from row 2 down, which the search covers (row 1, the top band, keeps its
// title for the caller to redraw).
std::vector<platform::Cell> below_the_band(const SearchFixture& f) {
    std::vector<platform::Cell> all = f.cells();
    // The cells lie row by row, 80 to a row, so skipping 80 leaves out exactly row 1.
    return {all.begin() + 80, all.end()};
}

TEST(SearchScreen, LeavingDeletesBothResultFilesAndPutsTheScreenBack) {
    SearchFixture f;
    const std::vector<platform::Cell> before = below_the_band(f);
    // Two searches, each followed by an Esc from its viewer, and a last Esc that leaves the menu.
    // The cleanup is thus checked after one set of results has replaced another.
    f.term.type("MV100\r\x1bMV300\r\x1b\x1b");
    EXPECT_TRUE(f.search());
    EXPECT_FALSE(f.dir.has(search::NEW_RESULTS_NAME));
    EXPECT_FALSE(f.dir.has(search::LAST_RESULTS_NAME));
    EXPECT_EQ(below_the_band(f), before);
    // The history file alone remains, so nothing else the search may have made is left behind
    // either.
    EXPECT_EQ(f.dir.listing(), "DSLGDEL.DAT");
}

// Here row 1 is compared too, unlike after a normal leave: nothing at all may be drawn before the
// history file is found.
TEST(SearchScreen, AMissingHistoryFileReturnsFalseWithTheScreenUntouched) {
    SearchFixture f("");
    const std::vector<platform::Cell> before = f.cells();
    EXPECT_FALSE(f.search());
    EXPECT_EQ(f.cells(), before);
}

TEST(SearchScreen, WithTempPointingNowhereTheResultFilesLieInTheCurrentDirectory) {
    SearchFixture f;
    const std::optional<std::string> saved = testing_support::environment("TEMP");
    testing_support::set_environment("TEMP", (f.dir.path() / "NO-SUCH-DIR").string());
    f.term.type("MV100\r");
    // Calls the form without paths, which looks up TEMP itself; the fixture's search() passes
    // fixed paths and would bypass that.
    EXPECT_THROW(search::search_history(f.ui, f.files, "DSLGDEL.DAT", nullptr),
                 platform::ScriptExhausted);
    // TEMP belongs to the whole process, so it is put back for the tests that follow. The
    // exception is caught by the check above, so this line is reached.
    testing_support::set_environment("TEMP", saved);
    EXPECT_TRUE(f.dir.has(search::NEW_RESULTS_NAME));
}

TEST(SearchScreen, TheConfiguredHistoryFileIsSearchedAndAFullSlotIsReadToItsEndOnly) {
    // Without TEMP the result files lie in the data directory, where the fixture reads them.
    const std::optional<std::string> saved = testing_support::environment("TEMP");
    testing_support::set_environment("TEMP", std::nullopt);
    SearchFixture f("");
    f.dir.put("HIST.DAT", HISTORY);
    config::ConfigRecord config{};
    // Nine bytes: the eight characters of the name and the terminating NUL.
    std::memcpy(config.history_file_name, "HIST.DAT", 9);
    f.term.type("MV100\r");
    EXPECT_THROW(search::search_history(f.ui, f.files, config, nullptr), platform::ScriptExhausted);
    // A vehicle line in the results shows that the configured file was really opened and read.
    EXPECT_NE(f.new_results().find(L1), std::string::npos);

    // A slot without its terminator names the file of its 68 characters, nothing after them.
    SearchFixture full("");
    // Fills the slot to its last byte, so there is no NUL in it and the length of the name has to
    // come from the size of the slot.
    std::memset(config.history_file_name, 'H', sizeof config.history_file_name);
    full.dir.put(std::string(sizeof config.history_file_name, 'H'), HISTORY);
    full.term.type("MV100\r");
    EXPECT_THROW(search::search_history(full.ui, full.files, config, nullptr),
                 platform::ScriptExhausted);
    EXPECT_NE(full.new_results().find(L1), std::string::npos);
    testing_support::set_environment("TEMP", saved);
}

// The bar is 21 + 2 + 18 = 41 columns wide, which leaves 37 of the 78 free, 18 of them on the
// left. The menu button thus covers columns 20 to 40 and the print button 43 to 60, so the clicks
// at 22 and 46 each land inside one.
TEST(SearchScreen, TheSummarysButtonsLeaveTheViewerOrPrint) {
    // The bar " <Esc> or 0 for Menu ", two gap columns, " <Alt-P> to Print " is centred in
    // columns 2 to 79: it starts at column 20.
    SearchFixture menu;
    menu.term.type("MV100\r");
    menu.term.click(22, 3);
    menu.until_waiting();
    EXPECT_NE(menu.row(1).find(" Searching Completed Vehicle File "), std::string::npos);
    EXPECT_NE(menu.row(3).find("Use Last Results"), std::string::npos);

    SearchFixture print;
    // The fixture's hook reports a running job, for which the viewer has a different message.
    // Without the hook, the printer that search() leaves out is what the message is about.
    print.ui.hooks.background_job = {};
    print.term.type("MV100\r");
    print.term.click(46, 3);
    print.until_waiting();
    EXPECT_TRUE(print.shows("Printing is not available!"));
}

}  // namespace
