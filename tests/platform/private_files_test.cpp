// Result files in a shared directory: a name planted by someone else, as a link, a pipe, a
// directory or a foreign file, is never followed, written, emptied or removed.

#include "platform/private_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

constexpr char NAME[] = "$$DSLG$$.TMP";
constexpr char VICTIM[] = "victim.dat";

// Uses lstat so that a link would report its own mode, not its target's. The mask keeps the nine
// permission bits: a regular file's 0100600 becomes 0600. If lstat fails, the zeroed struct yields
// 0 and the test goes on with a recorded failure.
unsigned permissions_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

TEST(PrivateFiles, NewFileIsOwnerOnlyAndHoldsWhatWasWritten) {
    ScratchDirectory dir;
    auto out = platform::create_private_file(dir / NAME);
    ASSERT_NE(out, nullptr);
    std::string big(200000, 'z');  // more than the write buffer
    EXPECT_TRUE(out->write("head\r\n"));
    EXPECT_TRUE(out->write(big));
    // The file is read back below while out is still open, so the bytes must have reached it by
    // the time commit returns, not when the object is destroyed.
    EXPECT_TRUE(out->commit());
    EXPECT_EQ(dir.get(NAME), "head\r\n" + big);
    EXPECT_EQ(permissions_of(dir / NAME), 0600u);

    auto in = platform::open_private_for_reading(dir / NAME);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->size(), 6u + big.size());
    char first[4];
    // Offset 2 skips "he", so the next four bytes are "ad\r\n". The array has no terminator, hence
    // the explicit length when it becomes a string.
    ASSERT_TRUE(in->seek(2));
    EXPECT_EQ(in->read(first, 4), 4u);
    EXPECT_EQ(std::string(first, 4), "ad\r\n");
}

TEST(PrivateFiles, OurOwnOldFileIsEmptiedAndMadeOwnerOnly) {
    ScratchDirectory dir;
    dir.put(NAME, "results of a crashed run");
    // Starts wider than 0600, so the mode check at the end proves that reusing an existing file
    // tightens it.
    fs::permissions(dir / NAME, fs::perms(0644));
    auto out = platform::create_private_file(dir / NAME);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->write("new"));
    EXPECT_TRUE(out->commit());
    // The new text is shorter than the old, so a file that was overwritten but not emptied would
    // show a leftover tail here.
    EXPECT_EQ(dir.get(NAME), "new");
    EXPECT_EQ(permissions_of(dir / NAME), 0600u);
}

struct Planted {
    const char* name;
    // Makes the name in the directory; false when this machine cannot (the case is skipped).
    std::function<bool(const ScratchDirectory&)> plant;
};

class PlantedNameTest : public testing::TestWithParam<Planted> {};

TEST_P(PlantedNameTest, IsNeitherFollowedNorTouched) {
    ScratchDirectory dir;
    dir.put(VICTIM, "precious");
    // GTEST_SKIP returns from the test body, so nothing below runs without a planted name.
    if (!GetParam().plant(dir)) GTEST_SKIP() << "cannot plant on this machine";
    const fs::path name = dir / NAME;
    // symlink_status looks at the name itself; status would follow the link and report a dangling
    // one as not found.
    auto type_before = fs::symlink_status(name).type();

    EXPECT_EQ(platform::create_private_file(name), nullptr);
    // An ordinary blocking open of a pipe for reading waits for a writer, and there is none here,
    // so the call has to refuse without waiting.
    EXPECT_EQ(platform::open_private_for_reading(name), nullptr);
    EXPECT_FALSE(platform::private_file_exists(name));
    EXPECT_FALSE(platform::remove_private_file(name));
    // The source is an ordinary file of our own, which leaves the planted target as the reason for
    // the refusal.
    dir.put("mine.tmp", "x");
    EXPECT_FALSE(platform::rename_private_file(dir / "mine.tmp", name));

    EXPECT_EQ(fs::symlink_status(name).type(), type_before);
    EXPECT_EQ(dir.get(VICTIM), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedNameTest,
    testing::Values(
        Planted{"SymbolicLink",
                [](const ScratchDirectory& d) {
                    fs::create_symlink(d / VICTIM, d / NAME);
                    return true;
                }},
        Planted{"DanglingLink",
                [](const ScratchDirectory& d) {
                    fs::create_symlink(d / "nothing-here", d / NAME);
                    return true;
                }},
        Planted{"HardLink",
                [](const ScratchDirectory& d) {
                    // A hard link looks like a regular file with our own owner; its link count of
                    // 2 is what sets it apart.
                    fs::create_hard_link(d / VICTIM, d / NAME);
                    return true;
                }},
        Planted{"Pipe",
                [](const ScratchDirectory& d) { return ::mkfifo((d / NAME).c_str(), 0666) == 0; }},
        Planted{"Directory",
                [](const ScratchDirectory& d) { return fs::create_directory(d / NAME); }},
        Planted{"ForeignFile",
                [](const ScratchDirectory& d) {
                    d.put(NAME, "theirs");
                    // Giving a file away normally needs privilege, so an ordinary user gets false
                    // and the case is skipped. The group argument -1 leaves the group unchanged.
                    return ::chown((d / NAME).c_str(), geteuid() + 1000, -1) == 0;
                }}),
    [](const testing::TestParamInfo<Planted>& case_info) {
        // This becomes part of the test's name, where GoogleTest accepts only letters, digits and
        // underscores, so the names in the table have no spaces.
        return std::string(case_info.param.name);
    });

TEST(PrivateFiles, RemoveAndRenameOwnFiles) {
    ScratchDirectory dir;
    dir.put("new.tmp", "new");
    dir.put("last.tmp", "old");
    EXPECT_TRUE(platform::rename_private_file(dir / "new.tmp", dir / "last.tmp"));
    EXPECT_EQ(dir.get("last.tmp"), "new");
    EXPECT_FALSE(dir.has("new.tmp"));
    // A missing source is a failure for rename, whereas remove below reports success for a missing
    // name.
    EXPECT_FALSE(platform::rename_private_file(dir / "new.tmp", dir / "last.tmp"));
    EXPECT_TRUE(platform::remove_private_file(dir / "last.tmp"));
    EXPECT_FALSE(dir.has("last.tmp"));
    EXPECT_TRUE(platform::remove_private_file(dir / "last.tmp"));  // already gone
}

TEST(PrivateFiles, ExistingDirectoryFollowsLinks) {
    ScratchDirectory dir;
    fs::create_directory(dir / "temp");
    fs::create_directory_symlink(dir / "temp", dir / "link");
    dir.put("file", "x");
    EXPECT_TRUE(platform::is_existing_directory(dir / "temp"));
    EXPECT_TRUE(platform::is_existing_directory(dir / "link"));
    EXPECT_FALSE(platform::is_existing_directory(dir / "file"));
    EXPECT_FALSE(platform::is_existing_directory(dir / "missing"));
    EXPECT_FALSE(platform::is_existing_directory(""));
}

}  // namespace
