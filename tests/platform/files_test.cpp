/*
 * Checks how a directory-bound file layer finds names without regard to case, reads them and
 * replaces them. A name is first resolved against what is on disk, and the read, write, rename and
 * remove calls then work on the spelling found. An atomic write gathers its bytes apart from the
 * target and puts them in place only at commit, so the tests look at both the contents and the
 * directory listing to catch a lost old file or a temporary left over. The fail_write hook makes
 * chosen writes fail, with no need for a full disk.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::ScratchDirectory;

TEST(FilesResolve, MatchesEachComponentWithoutRegardToCase) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / "Data");
    dir.put("Data/dslg.dat", "x");
    dir.put("VEH.DAT", "y");
    Files files(dir.path());

    struct Case {
        const char* name;
        const char* expected;  // relative to the directory
    };
    // Each component found on disk takes the disk's spelling, and the rest keep the caller's. With
    // "DATA\New\X.DAT" the first part becomes Data, while New and X.DAT stay as given. Once a
    // directory is missing nothing below it can match, so "nodir\veh.dat" keeps its lower case
    // although VEH.DAT exists one level up. Backslashes come out as path separators.
    for (const Case& c :
         {Case{"DATA\\DSLG.DAT", "Data/dslg.dat"}, Case{"data/Dslg.Dat", "Data/dslg.dat"},
          Case{"veh.dat", "VEH.DAT"}, Case{"VEH.DAT", "VEH.DAT"}, Case{"new.dat", "new.dat"},
          Case{"DATA\\New\\X.DAT", "Data/New/X.DAT"}, Case{"nodir\\veh.dat", "nodir/veh.dat"},
          Case{".\\VEH.dat", "./VEH.DAT"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.resolve(c.name), dir.path() / c.expected);
    }
    EXPECT_TRUE(files.exists("data\\DSLG.dat"));
    EXPECT_FALSE(files.exists("data\\none.dat"));
    EXPECT_EQ(files.read_all("Veh.Dat"), "y");
}

TEST(FilesResolve, AbsoluteNamesLeaveTheDirectory) {
    ScratchDirectory dir;
    ScratchDirectory other;
    other.put("HIST.DAT", "h");
    Files files(dir.path());
    // The file is HIST.DAT but the name asks for hist.dat, so case is ignored in absolute names
    // too, and the Files object's own directory plays no part.
    EXPECT_EQ(files.read_all((other.path() / "hist.dat").string()), "h");
}

TEST(FilesRead, LengthPositionsAndLimits) {
    ScratchDirectory dir;
    dir.put("F.DAT", "0123456789");
    Files files(dir.path());
    EXPECT_EQ(files.length("f.dat"), 10u);
    EXPECT_EQ(files.length("missing"), std::nullopt);
    // The second argument caps the read: a longer file is cut to its first 4 bytes and is not
    // treated as an error.
    EXPECT_EQ(files.read_all("F.DAT", 4), "0123");
    EXPECT_EQ(files.read_all("missing"), std::nullopt);
    EXPECT_EQ(files.open_read("missing"), nullptr);

    // The folder matches "sub" when case is ignored, so the null result comes from its being a
    // folder and not from a failed lookup.
    std::filesystem::create_directory(dir / "SUB");
    EXPECT_EQ(files.open_read("sub"), nullptr);
    EXPECT_FALSE(files.is_regular_file("sub"));
    EXPECT_TRUE(files.is_regular_file("f.dat"));

    auto in = files.open_read("F.DAT");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->size(), 10u);
    char buf[8] = {};
    // From position 7 of 10 only 3 bytes remain, so a request for 8 returns 3, and the next one
    // returns 0 to mark the end.
    ASSERT_TRUE(in->seek(7));
    EXPECT_EQ(in->read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(in->read(buf, sizeof buf), 0u);
}

TEST(FilesRead, ModificationTimeIsLocal) {
    ScratchDirectory dir;
    dir.put("F.DAT", "x");
    // The expected time comes from the file's own timestamp, taken from the file clock to the
    // system clock and then to local time. No second reading of the current time is involved, so
    // the test cannot fail by crossing a minute between two readings.
    const auto written = std::filesystem::last_write_time(dir / "F.DAT");
    const std::time_t when =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    const std::tm expected = local_calendar_time(when).value();
    Files files(dir.path());
    auto t = files.modification_time("f.dat");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->tm_year, expected.tm_year);
    EXPECT_EQ(t->tm_yday, expected.tm_yday);
    EXPECT_EQ(t->tm_hour, expected.tm_hour);
    EXPECT_EQ(t->tm_min, expected.tm_min);
    EXPECT_EQ(files.modification_time("missing"), std::nullopt);
}

TEST(FilesWriteAtomic, ReplacesTheFileFoundWithoutRegardToCase) {
    ScratchDirectory dir;
    dir.put("dslg.dat", "old contents");
    Files files(dir.path());
    ASSERT_TRUE(files.write_file("DSLG.DAT", std::string_view("new")));
    EXPECT_EQ(dir.listing(), "dslg.dat");  // no second file, no temporary left
    EXPECT_EQ(dir.get("dslg.dat"), "new");

    // An empty write still has to create the file.
    ASSERT_TRUE(files.write_file("Fresh.Dat", std::string_view("")));
    EXPECT_EQ(dir.listing(), "Fresh.Dat dslg.dat");  // created as spelled
}

TEST(FilesWriteAtomic, AFailureAtAnyWriteKeepsTheOldFile) {
    for (std::uint64_t failing = 0; failing < 3; ++failing) {
        ScratchDirectory dir;
        dir.put("D.DAT", "previous complete file");
        Files files(dir.path());
        // The index counts writes from 0. With failing at 1, the first write succeeds, the second
        // is refused, and the third is refused too although the hook would let index 2 through,
        // because the file remembers the failure.
        files.fail_write = [failing](std::uint64_t index) { return index == failing; };
        auto out = files.write_atomic("D.DAT");
        ASSERT_NE(out, nullptr);
        const bool first = out->write(std::string_view("one,"));
        const bool second = out->write(std::string_view("two,"));
        const bool third = out->write(std::string_view("three"));
        EXPECT_EQ(first, failing > 0);
        EXPECT_FALSE(third);  // a failure sticks
        EXPECT_EQ(second, failing > 1);
        EXPECT_FALSE(out->ok());
        EXPECT_FALSE(out->commit());
        EXPECT_EQ(dir.get("D.DAT"), "previous complete file") << failing;
        // The writer is still alive here, so the temporary must be gone by the end of the failed
        // commit and may not wait for the destructor.
        EXPECT_EQ(dir.listing(), "D.DAT") << "temporary left behind";
    }
}

TEST(FilesWriteAtomic, UncommittedFileIsDiscarded) {
    ScratchDirectory dir;
    dir.put("D.DAT", "kept");
    Files files(dir.path());
    {
        // Leaving this scope destroys the writer without a commit, which must drop the
        // half-written data and its temporary.
        auto out = files.write_atomic("D.DAT");
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->write(std::string_view("half")));
    }
    EXPECT_EQ(dir.get("D.DAT"), "kept");
    EXPECT_EQ(dir.listing(), "D.DAT");
}

TEST(FilesWriteAtomic, UnopenableTargetGivesNoFile) {
    ScratchDirectory dir;
    dir.put("PLAIN", "a file, not a directory");
    std::filesystem::create_directory(dir / "DIR.DAT");
    Files files(dir.path());
    // PLAIN is a regular file, so no path can lead through it. With "dir.dat" the name is found,
    // but as a folder, which a file may not replace. The null comes at opening, before the caller
    // has written anything.
    EXPECT_EQ(files.write_atomic("PLAIN\\D.DAT"), nullptr);
    EXPECT_EQ(files.write_atomic("dir.dat"), nullptr);
    EXPECT_EQ(files.create("PLAIN\\D.DAT"), nullptr);
    EXPECT_EQ(files.open_append("PLAIN\\D.DAT"), nullptr);
    EXPECT_EQ(dir.listing(), "DIR.DAT PLAIN");
}

// GLMSXLAT changes records of its lookup file in place before the file is put in place.
TEST(FilesWriteAtomic, BytesChangedInPlaceAndReadBackBeforeTheFileIsInPlace) {
    ScratchDirectory dir;
    dir.put("VEH.DAT", "earlier");
    Files files(dir.path());
    auto out = files.write_atomic("VEH.DAT");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->write(std::string_view("abcdef")));
    // The two bytes at offset 2 turn "abcdef" into "abXYef" without moving the append position, so
    // "gh" lands at the end and makes 8 bytes. A read of 4 from offset 1 then gives "bXYe", and
    // one from offset 6 finds only 2.
    ASSERT_TRUE(out->write_at(2, "XY", 2));
    ASSERT_TRUE(out->write(std::string_view("gh")));  // still at the end
    const auto back = out->read_back();
    ASSERT_NE(back, nullptr);
    char seen[4] = {};
    EXPECT_EQ(back->read_at(1, seen, sizeof seen), sizeof seen);
    EXPECT_EQ(std::string(seen, sizeof seen), "bXYe");
    EXPECT_EQ(back->read_at(6, seen, sizeof seen), 2u);  // up to the end
    EXPECT_EQ(dir.get("VEH.DAT"), "earlier");            // not in place before commit
    ASSERT_TRUE(out->commit());
    EXPECT_EQ(dir.get("VEH.DAT"), "abXYefgh");
    EXPECT_EQ(dir.listing(), "VEH.DAT");

    // A failed change in place fails the save like any write.
    bool full = false;
    // The hook holds the flag by reference, so the same open file can accept its first write and
    // refuse the later change in place.
    files.fail_write = [&full](std::uint64_t) { return full; };
    auto failing = files.write_atomic("VEH.DAT");
    ASSERT_NE(failing, nullptr);
    EXPECT_TRUE(failing->write(std::string_view("new")));
    full = true;
    EXPECT_FALSE(failing->write_at(0, "N", 1));
    EXPECT_FALSE(failing->commit());
    EXPECT_EQ(dir.get("VEH.DAT"), "abXYefgh");
    EXPECT_EQ(dir.listing(), "VEH.DAT");
}

TEST(FilesWriteAtomic, MayReplaceNothingOrAFileButNoFolder) {
    ScratchDirectory dir;
    dir.put("VEH.DAT", "x");
    std::filesystem::create_directory(dir / "FOLDER");
    const Files files(dir.path());
    EXPECT_TRUE(files.may_replace("veh.dat"));
    EXPECT_TRUE(files.may_replace("NEW.DAT"));
    EXPECT_FALSE(files.may_replace("FOLDER"));
}

TEST(FilesOtherWrites, AppendCreateRemoveRename) {
    ScratchDirectory dir;
    Files files(dir.path());
    // The file is closed and opened again between the two parts, so "abcd" shows that the second
    // opening went on after the existing bytes.
    for (const char* part : {"ab", "cd"}) {
        auto out = files.open_append("HIST.DAT");
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->write(std::string_view(part)));
        EXPECT_TRUE(out->commit());
    }
    EXPECT_EQ(dir.get("HIST.DAT"), "abcd");

    auto created = files.create("hist.dat");  // truncates the existing file in place
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->write(std::string_view("z")));
    EXPECT_TRUE(created->commit());
    EXPECT_EQ(dir.listing(), "HIST.DAT");
    EXPECT_EQ(dir.get("HIST.DAT"), "z");

    files.fail_write = [](std::uint64_t) { return true; };
    auto failing = files.open_append("HIST.DAT");
    ASSERT_NE(failing, nullptr);
    EXPECT_FALSE(failing->write(std::string_view("lost")));
    EXPECT_FALSE(failing->commit());
    // An empty hook lets writes through again.
    files.fail_write = nullptr;

    // The source is found without regard to case, while the new name is taken as spelled. The
    // second remove returns false because nothing is left to match.
    EXPECT_TRUE(files.rename("hist.dat", "OLD.DAT"));
    EXPECT_EQ(dir.listing(), "OLD.DAT");
    EXPECT_TRUE(files.remove("old.dat"));
    EXPECT_FALSE(files.remove("old.dat"));
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace
}  // namespace platform
