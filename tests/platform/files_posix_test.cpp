// Files on POSIX systems: names that differ only in case, what a save keeps of the file it
// replaces, and a directory the user may not write.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "platform/installed_data.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::ScratchDirectory;

TEST(FilesResolve, AnExactSpellingWinsOverOtherCases) {
    ScratchDirectory dir;
    dir.put("a.dat", "lower");
    dir.put("A.DAT", "upper");
    Files files(dir.path());
    EXPECT_EQ(files.read_all("A.DAT"), "upper");
    EXPECT_EQ(files.read_all("a.dat"), "lower");
    EXPECT_EQ(files.read_all("A.dat"), "upper");  // alphabetically first of the two
}

TEST(FilesWriteAtomic, TheReplacedFilesModeIsKept) {
    ScratchDirectory dir;
    dir.put("dslg.dat", "old contents");
    ::chmod((dir / "dslg.dat").c_str(), 0640);
    Files files(dir.path());
    ASSERT_TRUE(files.write_file("DSLG.DAT", std::string_view("new")));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dslg.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FilesWriteAtomic, ReadOnlyDirectoryRefusesAndKeepsTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ScratchDirectory dir;
    dir.put("D.DAT", "kept");
    ::chmod(dir.path().c_str(), 0500);
    Files files(dir.path());
    EXPECT_EQ(files.write_atomic("D.DAT"), nullptr);
    EXPECT_FALSE(files.write_file("D.DAT", std::string_view("x")));
    EXPECT_EQ(files.create("NEW.DAT"), nullptr);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.get("D.DAT"), "kept");
}

TEST(InstalledData, TheBuildNamesTheInstalledDirectory) {
    EXPECT_EQ(installed_data_directory().filename(), "kvdslg");
}

}  // namespace
}  // namespace platform
