/*
 * Raises real signals at the test process to check how a hang-up or termination becomes a pending
 * request that the program can act on later. Enabling turns catching on, the first SIGHUP or
 * SIGTERM is stored and makes a descriptor readable, and disabling clears both. Cases that must
 * kill the process run in a child through EXPECT_EXIT. The last test adds the full-screen handlers
 * on a pseudo-terminal.
 */
#include "tui/platform/end_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tui/platform/terminal_signals.h"

namespace platform {
namespace {

// The zero timeout makes this a check, not a wait, and it reads nothing, so the descriptor stays
// readable. POLLIN is tested because poll also returns 1 for an error or hang-up alone.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

struct EndRequestTest : ::testing::Test {
    // Signal actions belong to the whole process, so they are put back even when an ASSERT leaves
    // a test early. Tests that already disabled it get a second call here, which must do no harm.
    ~EndRequestTest() override { end_request::disable(); }
};

TEST_F(EndRequestTest, AHangUpOrTerminationBecomesARequestThatWakesWaits) {
    // The second pass also shows that enabling works again after a disable, with no trace of the
    // first signal.
    for (int sig : {SIGHUP, SIGTERM}) {
        ASSERT_TRUE(end_request::enable());
        EXPECT_FALSE(end_request::pending());
        EXPECT_FALSE(readable(end_request::wake_fd()));
        std::raise(sig);  // caught: the test goes on
        EXPECT_TRUE(end_request::pending()) << sig;
        EXPECT_EQ(end_request::pending_signal(), sig);
        EXPECT_TRUE(readable(end_request::wake_fd()));
        end_request::disable();
        EXPECT_FALSE(end_request::pending());
        EXPECT_EQ(end_request::wake_fd(), -1);
    }
}

TEST_F(EndRequestTest, OnlyTheFirstHangUpOrTerminationIsRecorded) {
    // The result tells a handler whether the signal was taken as a request. SIGINT and SIGQUIT are
    // refused even while enabled.
    EXPECT_FALSE(end_request::record_signal(SIGHUP));  // off
    ASSERT_TRUE(end_request::enable());
    EXPECT_FALSE(end_request::record_signal(SIGINT));
    EXPECT_FALSE(end_request::record_signal(SIGQUIT));
    EXPECT_TRUE(end_request::record_signal(SIGTERM));
    EXPECT_FALSE(end_request::record_signal(SIGHUP));  // one is pending
    EXPECT_EQ(end_request::pending_signal(), SIGTERM);
}

TEST_F(EndRequestTest, DisableGivesTheSignalsTheirEarlierActions) {
    // The keyword struct is needed because the function sigaction hides the type of that name.
    struct sigaction before {};
    ::sigaction(SIGHUP, nullptr, &before);
    ASSERT_TRUE(end_request::enable());
    end_request::disable();
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(EndRequestTest, ASecondSignalOrTheEndEndsTheProgramByThatSignal) {
    // The first signal is caught and the second kills the child, so _Exit(0) is reached only if
    // that fails, and the exit status then gives it away.
    EXPECT_EXIT(
        {
            end_request::enable();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(
        {
            end_request::enable();
            std::raise(SIGHUP);
            end_request::end_by_signal();
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

// The full screen's own handlers (terminal_signals) hand a first hang-up over as a request:
// the terminal is not given back in the handler, the program does that when it acts.
TEST_F(EndRequestTest, TheTerminalHandlersPassAFirstHangUpOn) {
    // Whatever is written to the slave side can be read from the master. O_NOCTTY keeps the pair
    // from becoming the test's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);

    ASSERT_TRUE(end_request::enable());
    ASSERT_TRUE(terminal_signals::install(slave, modes, modes, "LEAVE", "ENTER"));
    std::raise(SIGHUP);
    EXPECT_TRUE(end_request::pending());
    char buffer[64];
    // The master is non-blocking, so an empty terminal gives -1 here instead of hanging the test.
    EXPECT_LT(::read(master, buffer, sizeof buffer), 1);  // nothing written yet
    terminal_signals::remove();

    // A second one, while the first waits, gives the terminal back and ends the program.
    EXPECT_EXIT(
        {
            terminal_signals::install(slave, modes, modes, "LEAVE", "ENTER");
            std::raise(SIGHUP);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGHUP), "");
    std::string written;
    // Reads what the child wrote until the non-blocking read finds nothing more.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    EXPECT_NE(written.find("LEAVE"), std::string::npos) << written;
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace platform
