// A symbolic link planted at a result file's name in a shared TEMP is neither followed nor
// written through: the claim passes its pair over, the search stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "history_menu_fixture.h"
#include "search/result_paths.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;
using namespace search_test;

TEST(ResultClaims, APairWhoseNamesAreTakenByAPlantedLinkIsPassedOver) {
    ScratchDirectory dir;
    dir.put("victim", "precious");
    fs::create_symlink(dir / "victim", dir / "$$DSXX$$.TMP");
    search::ClaimedResultPaths claimed = search::claim_result_paths(std::nullopt, dir.path());
    ASSERT_NE(claimed.claim, nullptr);
    EXPECT_EQ(claimed.paths.new_results, dir / "$$DSLG01.TMP");
    EXPECT_EQ(claimed.paths.last_results, dir / "$$DSXX01.TMP");
    // An own result file left by an earlier run does not make a pair taken.
    claimed.claim.reset();
    fs::remove(dir / "$$DSXX$$.TMP");
    dir.put("$$DSLG$$.TMP", "old results");
    EXPECT_EQ(search::claim_result_paths(std::nullopt, dir.path()).paths.new_results,
              dir / "$$DSLG$$.TMP");
    EXPECT_EQ(dir.get("victim"), "precious");
}

TEST_F(MenuFixture, PlantedLinkAtTheResultNameStopsTheSearch) {
    dir.put("victim", "precious");
    fs::create_symlink(dir / "victim", paths.new_results);
    screen.keys = {'M'};
    screen.typed = {"OIL"};
    EXPECT_FALSE(run());
    EXPECT_EQ(dir.get("victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(paths.new_results));
}

}  // namespace
