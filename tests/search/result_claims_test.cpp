// Two searches at once never share a result file: each search screen claims a pair of names
// with a lock file beside them, the first free pair, and gives it up when it closes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "search/result_paths.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

TEST(ResultClaims, ASecondSearchGetsTheNextPairAndTheFirstPairComesBack) {
    ScratchDirectory dir;
    fs::create_directory(dir / "temp");
    const std::optional<std::string> temp = (dir / "temp").string();

    search::ClaimedResultPaths first = search::claim_result_paths(temp, dir.path());
    ASSERT_NE(first.claim, nullptr);
    EXPECT_EQ(first.paths.new_results, dir / "temp" / "$$DSLG$$.TMP");
    EXPECT_EQ(first.paths.last_results, dir / "temp" / "$$DSXX$$.TMP");
    EXPECT_TRUE(dir.has("temp/$$DSLG$$.LCK"));

    search::ClaimedResultPaths second = search::claim_result_paths(temp, dir.path());
    ASSERT_NE(second.claim, nullptr);
    EXPECT_EQ(second.paths.new_results, dir / "temp" / "$$DSLG01.TMP");
    EXPECT_EQ(second.paths.last_results, dir / "temp" / "$$DSXX01.TMP");

    // The first search ends: its claim file goes, and its pair is the next one given.
    first.claim.reset();
    EXPECT_FALSE(dir.has("temp/$$DSLG$$.LCK"));
    search::ClaimedResultPaths third = search::claim_result_paths(temp, dir.path());
    EXPECT_EQ(third.paths.new_results, dir / "temp" / "$$DSLG$$.TMP");
    second.claim.reset();
    third.claim.reset();
    EXPECT_EQ(dir.listing(), "temp");
}

TEST(ResultClaims, WhereNoClaimCanBeMadeTheFirstPairIsUsedAsBefore) {
    ScratchDirectory dir;
    // TEMP names a directory the claim file cannot be made in: the current directory is
    // used then, and with the current directory gone too nothing can be claimed at all.
    search::ClaimedResultPaths claimed = search::claim_result_paths(std::nullopt, dir / "missing");
    EXPECT_EQ(claimed.claim, nullptr);
    EXPECT_EQ(claimed.paths.new_results, dir / "missing" / "$$DSLG$$.TMP");
}

}  // namespace
