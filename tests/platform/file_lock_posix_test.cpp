// Lock files on POSIX systems: a killed holder's lock, the creation mode, and planted names
// in a shared directory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_lock.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::LockOutcome;
using testing_support::ScratchDirectory;

// The tests share this lock file name, and each makes it in a scratch directory of its own, so one
// test's lock is never in another's way.
constexpr char NAME[] = "DSLG.LCK";

TEST(FileLock, AKilledHoldersLockIsFreeAndItsNoteStays) {
    ScratchDirectory dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The attempt stays in scope during the endless loop below, so its destructor never runs
        // and only the parent's SIGKILL ends the hold.
        platform::LockAttempt held = platform::lock_file(dir / NAME);
        const bool ok = held.outcome == LockOutcome::locked && held.lock->write_note("pid=child");
        const char byte = ok ? '1' : '0';
        if (::write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that ends before writing gives end of
    // file here and the assertion fails, where an open end would leave the read waiting for ever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, '1');

    EXPECT_EQ(platform::lock_file(dir / NAME).outcome, LockOutcome::held_elsewhere);
    EXPECT_TRUE(platform::process_running(child));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Asked only after waitpid has reaped the child, since a killed child keeps its process id
    // until then.
    EXPECT_FALSE(platform::process_running(child));

    platform::LockAttempt after = platform::lock_file(dir / NAME);
    ASSERT_EQ(after.outcome, LockOutcome::locked);
    // SIGKILL runs no destructors, so the removal that goes with a normal release did not happen
    // and the child's note is still in the file.
    EXPECT_EQ(after.lock->previous_note(), "pid=child");
}

TEST(FileLock, ANewLockFileHasExactlyTheModeAskedFor) {
    ScratchDirectory dir;
    // Under this mask a file opened with 0664 would come out as 0600 (0664 without the 077 bits),
    // so the test passes only if the mode is set regardless of the mask. The old mask is put back
    // before the first assertion, which could otherwise leave the test early with the mask still
    // changed.
    const mode_t old_mask = ::umask(077);
    platform::LockAttempt attempt =
        platform::lock_file(dir / NAME, {platform::NewFileMode{0664, std::nullopt}, false});
    ::umask(old_mask);
    ASSERT_EQ(attempt.outcome, LockOutcome::locked);
    struct stat st {};
    ASSERT_EQ(::stat((dir / NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(FileLock, NoLockInAMissingDirectorySaysWhy) {
    ScratchDirectory dir;
    EXPECT_EQ(platform::lock_file(dir / "missing" / NAME).error, ENOENT);
}

// In a directory others write, a planted name is never followed nor locked.
TEST(FileLock, APrivateLockFileRefusesPlantedNames) {
    ScratchDirectory dir;
    dir.put("victim", "precious");
    // Both planted names lead to the same victim file, one through a path and one through a second
    // directory entry. A refusal must leave the contents and the link itself as they were.
    fs::create_symlink(dir / "victim", dir / "link.LCK");
    fs::create_hard_link(dir / "victim", dir / "hard.LCK");
    const platform::LockFileOptions private_file{platform::NewFileMode{0600, std::nullopt}, true};
    EXPECT_EQ(platform::lock_file(dir / "link.LCK", private_file).outcome,
              LockOutcome::unavailable);
    EXPECT_EQ(platform::lock_file(dir / "hard.LCK", private_file).outcome,
              LockOutcome::unavailable);
    EXPECT_EQ(dir.get("victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "link.LCK"));

    // The same options still lock a name nobody planted, so the refusals above come from the links
    // and not from the options.
    platform::LockAttempt own = platform::lock_file(dir / "own.LCK", private_file);
    ASSERT_EQ(own.outcome, LockOutcome::locked);
}

}  // namespace
