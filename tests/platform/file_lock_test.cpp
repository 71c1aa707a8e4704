// Lock files: one holder at a time, the holder's note for the others (readable while the
// lock is held), the note removed at a normal end, a lock file removed under its holder.

#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::LockOutcome;
using testing_support::ScratchDirectory;

constexpr char NAME[] = "DSLG.LCK";

TEST(FileLock, OneHolderAtATimeAndTheOthersReadItsNote) {
    ScratchDirectory dir;
    platform::LockAttempt first = platform::lock_file(dir / NAME);
    ASSERT_EQ(first.outcome, LockOutcome::locked);
    EXPECT_EQ(first.lock->previous_note(), "");
    ASSERT_TRUE(first.lock->write_note("user=ann\r\n"));

    platform::LockAttempt second = platform::lock_file(dir / NAME);
    EXPECT_EQ(second.outcome, LockOutcome::held_elsewhere);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_EQ(second.holder_note, "user=ann\r\n");

    // Given up normally: the file and its note go, and the next holder starts afresh.
    first.lock.reset();
    EXPECT_FALSE(dir.has(NAME));
    platform::LockAttempt third = platform::lock_file(dir / NAME);
    ASSERT_EQ(third.outcome, LockOutcome::locked);
    EXPECT_EQ(third.lock->previous_note(), "");
}

TEST(FileLock, ALockGivenUpWithoutANoteLeavesTheFileAsItWas) {
    ScratchDirectory dir;
    dir.put(NAME, "user=old\r\n");
    {
        platform::LockAttempt attempt = platform::lock_file(dir / NAME);
        ASSERT_EQ(attempt.outcome, LockOutcome::locked);
        EXPECT_EQ(attempt.lock->previous_note(), "user=old\r\n");
    }
    EXPECT_EQ(dir.get(NAME), "user=old\r\n");
}

TEST(FileLock, ALockFileRemovedUnderItsHolderIsNoLongerInPlace) {
    ScratchDirectory dir;
    platform::LockAttempt first = platform::lock_file(dir / NAME);
    ASSERT_EQ(first.outcome, LockOutcome::locked);
    ASSERT_TRUE(first.lock->write_note("first"));
    EXPECT_TRUE(first.lock->still_in_place());

    ASSERT_TRUE(platform::remove_lock_file(dir / NAME));
    EXPECT_FALSE(first.lock->still_in_place());
    platform::LockAttempt second = platform::lock_file(dir / NAME);
    ASSERT_EQ(second.outcome, LockOutcome::locked);
    ASSERT_TRUE(second.lock->write_note("second"));

    // The first holder's end does not take the second holder's file with it.
    first.lock.reset();
    EXPECT_EQ(dir.get(NAME), "second");
    EXPECT_TRUE(platform::remove_lock_file(dir / "never there"));
}

TEST(FileLock, NoLockWhereNoFileCanBeMade) {
    ScratchDirectory dir;
    platform::LockAttempt attempt = platform::lock_file(dir / "missing" / NAME);
    EXPECT_EQ(attempt.outcome, LockOutcome::unavailable);
    EXPECT_NE(attempt.error, 0);
    fs::create_directory(dir / NAME);
    EXPECT_EQ(platform::lock_file(dir / NAME).outcome, LockOutcome::unavailable);
}

TEST(FileLock, ThisProcessIsNamedByUserHostAndId) {
    const platform::ProcessIdentity me = platform::this_process();
    EXPECT_FALSE(me.user.empty());
    EXPECT_FALSE(me.host.empty());
    EXPECT_GT(me.process, 0);
    EXPECT_EQ(me.process, platform::current_process_id());
    EXPECT_TRUE(platform::process_running(me.process));
    EXPECT_FALSE(platform::process_running(0));
    EXPECT_FALSE(platform::process_running(-5));
}

}  // namespace
