// Lock files: one holder at a time, the holder's note for the others, the note removed at a
// normal end and left behind by a killed holder, a lock file removed under its holder, the
// creation mode, and planted names in a shared directory.

#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

TEST(FileLock, AKilledHoldersLockIsFreeAndItsNoteStays) {
    ScratchDirectory dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::LockAttempt held = platform::lock_file(dir / NAME);
        const bool ok = held.outcome == LockOutcome::locked && held.lock->write_note("pid=child");
        const char byte = ok ? '1' : '0';
        if (::write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, '1');

    EXPECT_EQ(platform::lock_file(dir / NAME).outcome, LockOutcome::held_elsewhere);
    EXPECT_TRUE(platform::process_running(child));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::process_running(child));

    platform::LockAttempt after = platform::lock_file(dir / NAME);
    ASSERT_EQ(after.outcome, LockOutcome::locked);
    EXPECT_EQ(after.lock->previous_note(), "pid=child");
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

TEST(FileLock, ANewLockFileHasExactlyTheModeAskedFor) {
    ScratchDirectory dir;
    const mode_t old_mask = ::umask(077);
    platform::LockAttempt attempt =
        platform::lock_file(dir / NAME, {platform::NewFileMode{0664, std::nullopt}, false});
    ::umask(old_mask);
    ASSERT_EQ(attempt.outcome, LockOutcome::locked);
    struct stat st {};
    ASSERT_EQ(::stat((dir / NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(FileLock, NoLockWhereNoFileCanBeMade) {
    ScratchDirectory dir;
    platform::LockAttempt attempt = platform::lock_file(dir / "missing" / NAME);
    EXPECT_EQ(attempt.outcome, LockOutcome::unavailable);
    EXPECT_EQ(attempt.error, ENOENT);
    fs::create_directory(dir / NAME);
    EXPECT_EQ(platform::lock_file(dir / NAME).outcome, LockOutcome::unavailable);
}

// In a directory others write, a planted name is never followed nor locked.
TEST(FileLock, APrivateLockFileRefusesPlantedNames) {
    ScratchDirectory dir;
    dir.put("victim", "precious");
    fs::create_symlink(dir / "victim", dir / "link.LCK");
    fs::create_hard_link(dir / "victim", dir / "hard.LCK");
    const platform::LockFileOptions private_file{platform::NewFileMode{0600, std::nullopt}, true};
    EXPECT_EQ(platform::lock_file(dir / "link.LCK", private_file).outcome,
              LockOutcome::unavailable);
    EXPECT_EQ(platform::lock_file(dir / "hard.LCK", private_file).outcome,
              LockOutcome::unavailable);
    EXPECT_EQ(dir.get("victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "link.LCK"));

    platform::LockAttempt own = platform::lock_file(dir / "own.LCK", private_file);
    ASSERT_EQ(own.outcome, LockOutcome::locked);
}

TEST(FileLock, ThisProcessIsNamedByUserHostAndId) {
    const platform::ProcessIdentity me = platform::this_process();
    EXPECT_FALSE(me.user.empty());
    EXPECT_FALSE(me.host.empty());
    EXPECT_EQ(me.process, static_cast<long>(::getpid()));
    EXPECT_TRUE(platform::process_running(me.process));
    EXPECT_FALSE(platform::process_running(0));
    EXPECT_FALSE(platform::process_running(-5));
}

}  // namespace
