// Two clerks on one data directory, with real DSLG processes in pseudo-terminals: the second
// is read-only and says who holds the directory (also when it reaches the directory through
// a second mount of it, as a network share would), a killed holder's lock is taken over
// after the question, and with the lock forced away the check before a save keeps both
// clerks' saved lines: nothing that either of them saved is lost.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>

#include "fault_child.h"
#include "platform/file_lock.h"
#include "pty_support/pty_terminal.h"
#include "shoplog/directory_lock.h"
#include "shoplog/recovery_files.h"
#include "support/dslg_session.h"
#include "support/scratch_directory.h"
#include "support/today.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LineFields;
using testing_support::PtyTerminal;
using testing_support::ScratchDirectory;
using testing_support::today_mm_dd;

constexpr char MAIN_SCREEN[] = "****  KV DSLG  ****";
constexpr char READ_ONLY_SCREEN[] = "****  KV DSLG  Read Only  ****";
constexpr char F2[] = "\x1bOQ";
constexpr char ALT_X[] = "\x1bx";
constexpr auto WAIT = 20s;

// A clerk's DSLG, started in a directory.
struct Clerk {
    bool start(const fs::path& dir, const char* ready) {
        const fs::path here = fs::current_path();
        fs::current_path(dir);
        const bool started = term.start(DSLG_BINARY);
        fs::current_path(here);
        return started && term.wait_for_text(ready, WAIT);
    }
    // A box that waits for a key, answered once it takes keys (a key typed during its tone
    // is dropped). Each key is given well over the tone's time to close the box, so that a
    // slow program does not get a second one, which would act on the screen under the box.
    bool dismiss(std::string_view text, const char* key = "\r") {
        for (auto until = std::chrono::steady_clock::now() + WAIT;
             std::chrono::steady_clock::now() < until;) {
            if (!shows(text)) return true;
            term.send(key);
            term.wait_until([&] { return !shows(text); }, 2s);
        }
        return !shows(text);
    }
    bool shows(std::string_view text) const {
        return term.screen_text().find(text) != std::string::npos;
    }
    // A new vehicle at the given station, entered and confirmed.
    bool add(const std::string& station) {
        term.send(F2);
        if (!term.wait_for_text(" Adding a New Vehicle ", WAIT)) return false;
        term.send(station + "\t\t" + "1234567\t\t\t\t\t" + today_mm_dd() + "\t0800\t\tbrakes\r");
        if (!term.wait_for_text("Information OK", WAIT)) return false;
        term.send("y");
        return term.wait_until([&] { return !shows(" Adding a New Vehicle "); }, WAIT);
    }
    // File, Save.
    bool save() {
        term.send(
            "\x1b"
            "f");
        if (!term.wait_for_text("ReOpen", WAIT)) return false;
        term.send("s");
        return term.wait_until([&] { return !shows("ReOpen"); }, WAIT);
    }
    int exit_status() {
        const std::optional<int> status = term.wait_exit(WAIT);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    PtyTerminal term;
};

struct ClerksOnOneDirectory : ::testing::Test {
    ClerksOnOneDirectory() {
        dir.put("DSLG.DAT",
                testing_support::in_shop_file({LineFields{"EAST", "", "200", "", "", "", "",
                                                          today_mm_dd(), "0900", "  1", "TIRES"}}));
    }
    bool has_line(const char* file, const std::string& station) const {
        return dir.get(file).find(station) != std::string::npos;
    }
    ScratchDirectory dir;
};

// The second clerk is told who holds the directory, looks read-only, is refused a change and
// leaves without a question; the first clerk's work goes on as if the second were not there.
void second_clerk_reads_only(const ScratchDirectory& dir, const fs::path& second_path) {
    Clerk first;
    ASSERT_TRUE(first.start(dir.path(), MAIN_SCREEN)) << first.term.screen_text();
    Clerk second;
    ASSERT_TRUE(second.start(second_path, "Data Directory in Use")) << second.term.screen_text();
    const platform::ProcessIdentity me = platform::this_process();
    EXPECT_TRUE(
        second.shows(me.user + " on " + me.host + ", process " + std::to_string(first.term.pid())))
        << second.term.screen_text();
    second.term.send("r");
    ASSERT_TRUE(second.term.wait_for_text(READ_ONLY_SCREEN, WAIT)) << second.term.screen_text();
    EXPECT_TRUE(second.shows("EAST"));
    second.term.send(F2);
    ASSERT_TRUE(second.term.wait_for_text("Nothing can be changed or saved here.", WAIT))
        << second.term.screen_text();
    ASSERT_TRUE(second.dismiss("Nothing can be changed or saved here."));
    second.term.send(ALT_X);
    EXPECT_EQ(second.exit_status(), 0) << second.term.screen_text();

    ASSERT_TRUE(first.add("north")) << first.term.screen_text();
    ASSERT_TRUE(first.save()) << first.term.screen_text();
    first.term.send(ALT_X);
    EXPECT_EQ(first.exit_status(), 0) << first.term.screen_text();
    EXPECT_NE(dir.get("DSLG.DAT").find("NORTH"), std::string::npos);
    EXPECT_FALSE(dir.has(shoplog::LOCK_FILE_NAME)) << "the holder's end gives the directory up";
}

TEST_F(ClerksOnOneDirectory, TheSecondClerkIsReadOnlyAndSaysWhoHoldsTheDirectory) {
    second_clerk_reads_only(dir, dir.path());
}

// The lock file reached through a second mount of the directory, as a share mounted on
// another machine reaches it: the lock is the file's, whatever the path.
TEST_F(ClerksOnOneDirectory, TheLockIsSeenThroughASecondMountOfTheDirectory) {
    if (!private_mounts()) GTEST_SKIP() << "no private mount namespace here";
    ScratchDirectory share;
    if (::mount(dir.path().c_str(), share.path().c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "bind mounts are not permitted here";
    }
    second_clerk_reads_only(dir, share.path());
    ::umount(share.path().c_str());
}

TEST_F(ClerksOnOneDirectory, AKilledHoldersDirectoryIsTakenOverAfterTheQuestion) {
    long killed = 0;
    {
        Clerk first;
        ASSERT_TRUE(first.start(dir.path(), MAIN_SCREEN)) << first.term.screen_text();
        killed = first.term.pid();
        first.term.signal(SIGKILL);
        first.term.wait_exit(WAIT);
    }
    Clerk second;
    ASSERT_TRUE(second.start(dir.path(), "Take the directory over?")) << second.term.screen_text();
    EXPECT_TRUE(second.shows("process " + std::to_string(killed) + ","));
    EXPECT_TRUE(second.shows("that DSLG no longer holds it."));
    second.term.send("t");
    ASSERT_TRUE(second.term.wait_for_text(MAIN_SCREEN, WAIT)) << second.term.screen_text();
    const auto note = shoplog::parse_lock_note(dir.get(shoplog::LOCK_FILE_NAME));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->process, second.term.pid());

    // The directory is the second clerk's now: a third DSLG finds it in use.
    Clerk third;
    ASSERT_TRUE(third.start(dir.path(), "Data Directory in Use")) << third.term.screen_text();
    third.term.send("x");
    EXPECT_EQ(third.exit_status(), 0);
    second.term.send(ALT_X);
    EXPECT_EQ(second.exit_status(), 0);
    EXPECT_FALSE(dir.has(shoplog::LOCK_FILE_NAME));
}

// The lock file removed under the first clerk: both run as holders. Each save checks the
// files first, so the second clerk's save does not overwrite the first clerk's: it reloads
// theirs and keeps its own lines in the recovery files, and the next start offers those with
// a warning that the data files were saved after them.
TEST_F(ClerksOnOneDirectory, WithTheLockForcedAwayNothingEitherClerkSavedIsLost) {
    Clerk first;
    ASSERT_TRUE(first.start(dir.path(), MAIN_SCREEN)) << first.term.screen_text();
    ASSERT_TRUE(platform::remove_lock_file(dir / shoplog::LOCK_FILE_NAME));
    Clerk second;
    ASSERT_TRUE(second.start(dir.path(), MAIN_SCREEN)) << second.term.screen_text();

    ASSERT_TRUE(first.add("alpha")) << first.term.screen_text();
    ASSERT_TRUE(first.save()) << first.term.screen_text();
    ASSERT_TRUE(has_line("DSLG.DAT", "ALPHA"));

    ASSERT_TRUE(second.add("bravo")) << second.term.screen_text();
    second.term.send(
        "\x1b"
        "f");
    ASSERT_TRUE(second.term.wait_for_text("ReOpen", WAIT));
    second.term.send("s");
    ASSERT_TRUE(second.term.wait_for_text("DSLG.DAT was saved by another program", WAIT))
        << second.term.screen_text();
    second.term.send("r");
    ASSERT_TRUE(second.term.wait_for_text("Their lists are loaded.", WAIT))
        << second.term.screen_text();
    ASSERT_TRUE(second.dismiss("Their lists are loaded."));
    ASSERT_TRUE(second.term.wait_until([&] { return second.shows("ALPHA"); }, WAIT))
        << second.term.screen_text();
    EXPECT_FALSE(second.shows("BRAVO"));
    EXPECT_TRUE(has_line(shoplog::RECOVERY_IN_SHOP_FILE_NAME, "BRAVO"));
    EXPECT_FALSE(has_line("DSLG.DAT", "BRAVO"));

    // The first clerk saves again: nobody else wrote since its last save, so no question.
    ASSERT_TRUE(first.add("charlie")) << first.term.screen_text();
    ASSERT_TRUE(first.save()) << first.term.screen_text();
    EXPECT_FALSE(first.shows("was saved by another program"));
    ASSERT_TRUE(has_line("DSLG.DAT", "CHARLIE"));
    second.term.send(ALT_X);
    EXPECT_EQ(second.exit_status(), 0) << "their lists were loaded: nothing to save";
    first.term.send(ALT_X);
    EXPECT_EQ(first.exit_status(), 0);

    Clerk next_day;
    ASSERT_TRUE(next_day.start(dir.path(), "interrupted session")) << next_day.term.screen_text();
    EXPECT_TRUE(next_day.shows("They were kept on "));
    EXPECT_TRUE(next_day.shows("Warning: the data files were saved after that,"));
    next_day.term.send("\x1b");  // decided later: the pair stays
    ASSERT_TRUE(next_day.term.wait_for_text(MAIN_SCREEN, WAIT)) << next_day.term.screen_text();
    next_day.term.send(ALT_X);
    EXPECT_EQ(next_day.exit_status(), 0);

    for (const char* station : {"EAST", "ALPHA", "CHARLIE"}) {
        EXPECT_TRUE(has_line("DSLG.DAT", station)) << station;
    }
    EXPECT_TRUE(has_line(shoplog::RECOVERY_IN_SHOP_FILE_NAME, "BRAVO"));
}

}  // namespace
}  // namespace robustness
