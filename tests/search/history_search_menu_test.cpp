// The search menu as the clerk drives it: keys and typed texts in, the screens asked for
// and the result files on disk out.

#include "search/history_search.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "history_menu_fixture.h"
#include "platform/files.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;
using namespace search_test;

// One search and then the Esc of the empty key queue. The results move to $$DSXX$$.TMP before the
// second menu, which is why that menu can offer them, and leaving the menu removes them.
TEST_F(MenuFixture, ResultsBecomeTheLastResultsAndEscDeletesBoth) {
    screen.keys = {'M'};
    screen.typed = {"V200"};
    EXPECT_TRUE(run());
    // Back at the menu the new results have become the last results.
    EXPECT_EQ(screen.listings,
              (std::vector<std::string>{"DSLGDEL.DAT", "$$DSXX$$.TMP DSLGDEL.DAT"}));
    ASSERT_EQ(screen.viewed.size(), 1u);
    EXPECT_EQ(screen.viewed[0],
              "  =======>      ***  Searching Complete File for \"V200\"  ***\r\n" + H1 + L2 + H2 +
                  L4 +
                  "\r\n"
                  "  =======>   *** Search for \"V200\" 2 Matches in 4 Records ***\r\n");
    EXPECT_EQ(screen.summaries,
              std::vector<std::string>{" *** Search for \"V200\" 2 Matches in 4 Records ***"});
    EXPECT_TRUE(screen.last_menu_showed_use_last);
    EXPECT_EQ(dir.listing(), "DSLGDEL.DAT");
}

// The keys work in either case, and the digits 1 and 3 stand for M and L. Each search reads only
// what the last one found: BRAKES leaves 3 of 4 records, STA1 leaves 2 of those 3, and V300 leaves
// 1 of those 2. L is pressed again before the third search.
TEST_F(MenuFixture, LastResultsTwiceInARowStackOldestFirst) {
    screen.keys = {'m', 'L', 'M', '3', '1'};
    screen.typed = {"BRAKES", "STA1", "V300"};
    EXPECT_TRUE(run());
    ASSERT_EQ(screen.viewed.size(), 3u);
    EXPECT_EQ(screen.viewed_as_last_results, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(screen.viewed[2],
              "  =======>      ***  Searching Complete File for \"BRAKES\"  ***\r\n"
              "  =======>      ***  Searching Prior Results for \"STA1\"  ***\r\n"
              "  =======>      ***  Searching Prior Results for \"V300\"  ***\r\n" +
                  H2 + L3 +
                  "\r\n"
                  "  =======>   *** Search for \"BRAKES\" 3 Matches in 4 Records ***\r\n"
                  "  =======>   *** Search for \"STA1\" 2 Matches in 3 Records ***\r\n"
                  "  =======>   *** Search for \"V300\" 1 Matches in 2 Records ***\r\n");
    EXPECT_EQ(dir.listing(), "DSLGDEL.DAT");
}

// The first Esc only leaves the last results mode, and the second ends the menu, so five menus are
// shown in all.
TEST_F(MenuFixture, EscInLastResultsModeReturnsToTheWholeFile) {
    screen.keys = {'M', 'L', 27, 'M', 27};
    screen.typed = {"OIL", "BRAKES"};
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.menu_titles,
              (std::vector<std::string>{search::PLAIN_SEARCH_TITLE, search::PLAIN_SEARCH_TITLE,
                                        search::PRIOR_RESULTS_TITLE, search::PLAIN_SEARCH_TITLE,
                                        search::PLAIN_SEARCH_TITLE}));
    ASSERT_EQ(screen.viewed.size(), 2u);
    EXPECT_EQ(screen.viewed_as_last_results[1], false);
    // Four records prove that the whole file was searched; the last results held just the one OIL
    // line.
    EXPECT_EQ(screen.summaries[1], " *** Search for \"BRAKES\" 3 Matches in 4 Records ***");
}

// The typed 3-8-96 is brought into the form of the headers before it is looked up and shown. The
// search then begins at H2, so the two BRAKES lines under H1 are not found and only 2 records are
// counted.
TEST_F(MenuFixture, StartDateSkipsTheOlderGroups) {
    screen.keys = {'S', 'M'};
    screen.typed = {"3-8-96", "BRAKES"};
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.menu_titles[1], " Searching Completed Vehicle File from 03/08/96 ");
    ASSERT_EQ(screen.viewed.size(), 1u);
    EXPECT_EQ(screen.viewed[0],
              "  =======>      ***  Searching from 03/08/96 for \"BRAKES\"  ***\r\n" + H2 + L3 +
                  "\r\n"
                  "  =======>   *** Search for \"BRAKES\" 1 Matches in 2 Records ***\r\n");
}

struct StartDateCase {
    const char* name;
    std::optional<std::string> typed;
    std::vector<std::string> notices;
};

// MenuFixture is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class StartDateFailureTest : public MenuFixture,
                             public testing::WithParamInterface<StartDateCase> {};

TEST_P(StartDateFailureTest, ClearsTheStartDate) {
    // A start date is set first, then replaced by the failing one.
    screen.keys = {'S', 'S', 'M'};
    // V100 occurs only in the 03/07/96 group. Had the first start date stayed in force, the search
    // would find nothing in 2 records instead of 1 match in 4.
    screen.typed = {"03/08/96", GetParam().typed, "V100"};
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.notices, GetParam().notices);
    // The third menu is the first one shown after the failing date.
    EXPECT_EQ(screen.menu_titles[2], search::PLAIN_SEARCH_TITLE);
    ASSERT_EQ(screen.viewed.size(), 1u);
    EXPECT_EQ(screen.viewed[0],
              "  =======>      ***  Searching Complete File for \"V100\"  ***\r\n" + H1 + L1 +
                  "\r\n"
                  "  =======>   *** Search for \"V100\" 1 Matches in 4 Records ***\r\n");
}

// Cancelling clears the date without a notice. 02/30/96 is no calendar date, while 03/09/96 is a
// real one that has no header in the file, so the two give different notices.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartDateFailureTest,
    testing::Values(StartDateCase{.name = "Cancelled", .typed = std::nullopt, .notices = {}},
                    StartDateCase{.name = "Invalid",
                                  .typed = "02/30/96",
                                  .notices = {"^Invalid date!|^Press any key to continue..."}},
                    StartDateCase{.name = "NotInTheFile",
                                  .typed = "03/09/96",
                                  .notices = {"^Date not found!|^Press any key to continue..."}}),
    [](const testing::TestParamInfo<StartDateCase>& case_info) {
        return std::string(case_info.param.name);
    });

// D, d and 2 all start a date search. Month 13 brings a notice, the cancelled dialog brings
// nothing, and 3/8/96 is filled up to 03/08/96, so three commands give one notice and one result.
TEST_F(MenuFixture, DateSearchAndItsInvalidDate) {
    screen.keys = {'D', 'd', '2'};
    screen.typed = {"13/01/96", std::nullopt, "3/8/96"};
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.notices,
              std::vector<std::string>{"^Invalid date!|^Press any key to continue..."});
    ASSERT_EQ(screen.viewed.size(), 1u);
    EXPECT_EQ(screen.viewed[0],
              "  =======>      Date Search\r\n" + H2 + L3 + L4 +
                  "\r\n"
                  "  =======>   *** Date Search 03/08/96: 2 Matches in 4 Records ***\r\n");
}

// Only x beeps. L is a known key, so without last results it is passed over in silence, and the
// search after it still reads the whole file.
TEST_F(MenuFixture, OtherKeysBeepAndUseLastWithoutResultsDoesNothing) {
    screen.keys = {'x', 'L', 'M'};
    screen.typed = {"OIL"};
    EXPECT_TRUE(run());
    EXPECT_EQ(screen.beeps, std::vector<int>{440});
    EXPECT_EQ(screen.viewed_as_last_results, std::vector<bool>{false});
}

// The file is removed after SetUp has written it. The menu reports failure before it shows
// anything.
TEST_F(MenuFixture, MissingHistoryFile) {
    fs::remove(dir / "DSLGDEL.DAT");
    EXPECT_FALSE(run());
    EXPECT_TRUE(screen.menu_titles.empty());
}

TEST(ResultPaths, TempDirectoryRule) {
    ScratchDirectory dir;
    fs::create_directory(dir / "temp");
    const fs::path here = dir.path();
    auto in_temp = search::result_paths((dir / "temp").string(), here);
    EXPECT_EQ(in_temp.new_results, dir / "temp" / "$$DSLG$$.TMP");
    EXPECT_EQ(in_temp.last_results, dir / "temp" / "$$DSXX$$.TMP");
    // A trailing backslash gives two separators, which name the same file.
    auto trailing = search::result_paths((dir / "temp").string() + "\\", here);
    // The file doesn't exist yet, so the path is normalised with the weak form, which accepts
    // that; canonical would fail.
    EXPECT_EQ(fs::weakly_canonical(trailing.new_results), dir / "temp" / "$$DSLG$$.TMP");
    // Relative values are taken in the current directory.
    EXPECT_EQ(search::result_paths("temp", here).new_results, here / "temp" / "$$DSLG$$.TMP");
    // Unset, empty and naming a missing directory all fall back to the current directory, for both
    // files.
    for (std::optional<std::string> nowhere :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{(dir / "missing").string()}}) {
        auto paths = search::result_paths(nowhere, here);
        EXPECT_EQ(paths.new_results, here / "$$DSLG$$.TMP");
        EXPECT_EQ(paths.last_results, here / "$$DSXX$$.TMP");
    }
}

TEST(ResultPaths, TempPointingNowhereSearchesIntoTheCurrentDirectory) {
    ScratchDirectory dir;
    dir.put("DSLGDEL.DAT", HISTORY);
    platform::Files files(dir.path());
    ScriptedScreen screen;
    screen.keys = {'M'};
    screen.typed = {"OIL"};
    // Set by hand, as this test doesn't use the fixture and no listings would be noted without it.
    screen.directory = &dir;
    // Neither "no" nor "such" exists. The search below shows that the fallback path can really be
    // written to, beyond being the expected name.
    auto paths = search::result_paths((dir / "no" / "such").string(), dir.path());
    EXPECT_TRUE(search::history_search_menu(screen, files, "DSLGDEL.DAT", paths));
    ASSERT_EQ(screen.viewed.size(), 1u);
    EXPECT_EQ(screen.viewed[0],
              "  =======>      ***  Searching Complete File for \"OIL\"  ***\r\n" + H2 + L4 +
                  "\r\n"
                  "  =======>   *** Search for \"OIL\" 1 Matches in 4 Records ***\r\n");
    // The last listing is from the menu after the search, before the closing Esc deletes the
    // results.
    EXPECT_EQ(screen.listings.back(), "$$DSXX$$.TMP DSLGDEL.DAT");
}

}  // namespace
