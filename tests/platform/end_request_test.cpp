#include "platform/end_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "platform/terminal_signals.h"
#include "pty_support/pseudo_terminal.h"

namespace platform {
namespace {

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

struct EndRequestTest : ::testing::Test {
    ~EndRequestTest() override { end_request::disable(); }
};

TEST_F(EndRequestTest, AHangUpOrTerminationBecomesARequestThatWakesWaits) {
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

TEST_F(EndRequestTest, TheFirstHangUpOrTerminationIsTheRequestAndLaterOnesAreAbsorbed) {
    EXPECT_FALSE(end_request::record_signal(SIGHUP));  // off
    ASSERT_TRUE(end_request::enable());
    EXPECT_FALSE(end_request::record_signal(SIGINT));  // no request of its own
    EXPECT_FALSE(end_request::record_signal(SIGQUIT));
    EXPECT_TRUE(end_request::record_signal(SIGTERM));
    // A closing terminal sends more: they wait for the end the first one asked for.
    for (int sig : {SIGHUP, SIGTERM, SIGINT})
        EXPECT_TRUE(end_request::record_signal(sig)) << sig;
    EXPECT_FALSE(end_request::record_signal(SIGQUIT));
    EXPECT_EQ(end_request::pending_signal(), SIGTERM);
}

// Input that ends is the terminal's end: a request as for a hang-up, unless one is pending.
TEST_F(EndRequestTest, AHangUpWithoutASignalIsARequestToo) {
    end_request::record_hangup();  // off: nothing
    ASSERT_TRUE(end_request::enable());
    EXPECT_FALSE(end_request::pending());
    end_request::record_hangup();
    EXPECT_EQ(end_request::pending_signal(), SIGHUP);
    EXPECT_TRUE(readable(end_request::wake_fd()));
    end_request::disable();
    ASSERT_TRUE(end_request::enable());
    ASSERT_TRUE(end_request::record_signal(SIGTERM));
    end_request::record_hangup();
    EXPECT_EQ(end_request::pending_signal(), SIGTERM);
}

// Once a request is taken, a write to a terminal that takes nothing more returns (after
// about a tick; the bound is far above it, for a loaded machine) instead of blocking, and a write
// to a pipe nobody reads fails instead of ending the program.
TEST_F(EndRequestTest, ARequestKeepsWritesToAGoneTerminalFromBlockingOrEndingTheProgram) {
    testing_support::PseudoTerminal terminal;  // nobody reads it
    ASSERT_TRUE(terminal.ok());
    const int slave = ::open(terminal.slave().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ::close(pipe_fds[0]);
    ASSERT_TRUE(end_request::enable());
    ASSERT_TRUE(end_request::record_signal(SIGHUP));

    const std::string screens(1 << 20, 'x');  // far more than the terminal holds
    const auto start = std::chrono::steady_clock::now();
    const ssize_t written = ::write(slave, screens.data(), screens.size());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(written, static_cast<ssize_t>(screens.size()));
    EXPECT_LT(took, 100 * end_request::TICK);
    errno = 0;
    EXPECT_EQ(::write(pipe_fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);

    end_request::disable();
    struct sigaction pipe_action {};
    ::sigaction(SIGPIPE, nullptr, &pipe_action);
    EXPECT_EQ(pipe_action.sa_handler, SIG_DFL) << "disable() puts SIGPIPE back";
    ::close(pipe_fds[1]);
    ::close(slave);
}

TEST_F(EndRequestTest, DisableGivesTheSignalsTheirEarlierActions) {
    struct sigaction before {};
    ::sigaction(SIGHUP, nullptr, &before);
    ASSERT_TRUE(end_request::enable());
    end_request::disable();
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(EndRequestTest, TheEndEndsTheProgramByTheFirstSignalWhateverCameAfterIt) {
    EXPECT_EXIT(
        {
            end_request::enable();
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            std::raise(SIGTERM);
            end_request::end_by_signal();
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
    EXPECT_LT(::read(master, buffer, sizeof buffer), 1);  // nothing written yet
    terminal_signals::remove();

    // A second one, while the first waits, is absorbed: the terminal is still not given back
    // in a handler, and the program goes on to its end.
    ASSERT_TRUE(terminal_signals::install(slave, modes, modes, "LEAVE", "ENTER"));
    std::raise(SIGHUP);
    EXPECT_EQ(end_request::pending_signal(), SIGHUP);
    EXPECT_LT(::read(master, buffer, sizeof buffer), 1);
    terminal_signals::remove();
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace platform
