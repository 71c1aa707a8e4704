// The data directory's lock: the holder's note, a second DSLG finding the directory in use,
// a holder that is gone (its lock free, or standing for a process that no longer runs)
// taken over, and a directory where no lock can be had.

#include "shoplog/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/configuration.h"
#include "platform/file_lock.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

using testing_support::ScratchDirectory;

// A process id that is certainly not running: a child that has ended and been reaped.
long ended_process() {
    const pid_t child = ::fork();
    if (child == 0) _exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct DirectoryLockTest : ::testing::Test {
    DirectoryLockTest() : files(dir.path()) {
        config::set_default_configuration(config);
        dir.put("DSLG.DAT", "");
    }

    LockHolder me() const {
        const platform::ProcessIdentity p = platform::this_process();
        return {p.user, p.host, p.process, "12/26/2026 04:30:00"};
    }

    ScratchDirectory dir;
    platform::Files files;
    config::ConfigRecord config;
};

TEST(LockNote, NamesTheHolderInKeyValueLinesAndReadsBack) {
    const LockHolder ann{"ann", "shop-pc", 4242, "12/26/2026 04:30:00"};
    const std::string note = lock_note(ann);
    EXPECT_EQ(note,
              "DSLG data directory lock\r\nuser=ann\r\nhost=shop-pc\r\nprocess=4242\r\n"
              "since=12/26/2026 04:30:00\r\n");
    const std::optional<LockHolder> back = parse_lock_note(note);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user, "ann");
    EXPECT_EQ(back->host, "shop-pc");
    EXPECT_EQ(back->process, 4242);
    EXPECT_EQ(back->since, "12/26/2026 04:30:00");
    EXPECT_EQ(holder_name_text(back), "ann on shop-pc, process 4242");

    // Line ends of either kind; a process that is no number is unknown.
    const auto lf = parse_lock_note("host=bay2\nprocess=12x\n");
    ASSERT_TRUE(lf);
    EXPECT_EQ(lf->process, 0);
    EXPECT_EQ(holder_name_text(lf), "someone on bay2");
    for (const char* nobody : {"", "garbage", "user=\r\n"}) {
        EXPECT_FALSE(parse_lock_note(nobody)) << nobody;
    }
    EXPECT_EQ(holder_name_text(std::nullopt), "another DSLG");
}

TEST_F(DirectoryLockTest, TheFirstHoldsASecondFindsItInUse) {
    ::chmod((dir / "DSLG.DAT").c_str(), 0660);
    DirectoryLock first = lock_data_directory(files, config, me());
    ASSERT_EQ(first.state, DirectoryState::ours);
    EXPECT_EQ(dir.get(LOCK_FILE_NAME), lock_note(me()));
    struct stat st {};
    ASSERT_EQ(::stat((dir / LOCK_FILE_NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u) << "the data file's permission bits";

    DirectoryLock second = lock_data_directory(files, config, me());
    EXPECT_EQ(second.state, DirectoryState::in_use);
    EXPECT_EQ(second.lock, nullptr);
    ASSERT_TRUE(second.holder);
    EXPECT_EQ(second.holder->process, me().process);

    first = DirectoryLock{};
    EXPECT_FALSE(dir.has(LOCK_FILE_NAME)) << "a normal end leaves nothing";
}

TEST_F(DirectoryLockTest, AHolderOnAnotherMachineIsInUseWhateverItsProcessNumber) {
    platform::LockAttempt other = platform::lock_file(dir / LOCK_FILE_NAME);
    ASSERT_EQ(other.outcome, platform::LockOutcome::locked);
    other.lock->write_note(lock_note({"bob", "front-desk", ended_process(), "x"}));
    EXPECT_EQ(lock_data_directory(files, config, me()).state, DirectoryState::in_use);
}

TEST_F(DirectoryLockTest, ANoteLeftBehindWithTheLockFreeIsTakenOver) {
    const LockHolder killed{"bob", "front-desk", 77, "12/25/2026 08:00:00"};
    dir.put(LOCK_FILE_NAME, lock_note(killed));
    DirectoryLock found = lock_data_directory(files, config, me());
    ASSERT_EQ(found.state, DirectoryState::holder_gone);
    ASSERT_TRUE(found.holder);
    EXPECT_EQ(found.holder->user, "bob");
    EXPECT_EQ(dir.get(LOCK_FILE_NAME), lock_note(killed)) << "unchanged until taken over";

    ASSERT_TRUE(take_over_directory(found, files, config, me()));
    EXPECT_EQ(found.state, DirectoryState::ours);
    EXPECT_EQ(dir.get(LOCK_FILE_NAME), lock_note(me()));
}

// A lock that still stands for a process of this machine that no longer runs (a server that
// kept it): the file goes, a fresh one is locked, and the stale lock's file is not ours.
TEST_F(DirectoryLockTest, AStandingLockOfAProcessThatIsGoneIsBrokenAfterTheQuestion) {
    platform::LockAttempt stale = platform::lock_file(dir / LOCK_FILE_NAME);
    ASSERT_EQ(stale.outcome, platform::LockOutcome::locked);
    LockHolder gone = me();
    gone.process = ended_process();
    stale.lock->write_note(lock_note(gone));

    DirectoryLock found = lock_data_directory(files, config, me());
    ASSERT_EQ(found.state, DirectoryState::holder_gone);
    EXPECT_EQ(found.lock, nullptr);
    ASSERT_TRUE(take_over_directory(found, files, config, me()));
    EXPECT_EQ(dir.get(LOCK_FILE_NAME), lock_note(me()));
    EXPECT_FALSE(stale.lock->still_in_place());
    stale.lock.reset();
    EXPECT_EQ(dir.get(LOCK_FILE_NAME), lock_note(me())) << "the stale lock's end takes nothing";
}

TEST_F(DirectoryLockTest, WhereNoLockCanBeHadTheDirectoryIsUnlocked) {
    std::filesystem::create_directory(dir / LOCK_FILE_NAME);
    const DirectoryLock found = lock_data_directory(files, config, me());
    EXPECT_EQ(found.state, DirectoryState::unlocked);
    EXPECT_EQ(found.lock, nullptr);
}

}  // namespace
}  // namespace shoplog
