// The console control handler of the requests to end (Windows builds). Wine does not send
// the close, log-off and shut-down events of a console, so the handler is run here as Windows
// runs it, on a thread of its own.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/end_request.h"
#include "platform/end_request_win32.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool woken() {
    return ::WaitForSingleObject(static_cast<HANDLE>(end_request::wake_event()), 0) ==
           WAIT_OBJECT_0;
}

class EndRequestWin32 : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(end_request::enable()); }
    void TearDown() override { end_request::disable(); }
};

TEST_F(EndRequestWin32, CtrlCAndCtrlBreakAreIgnored) {
    for (const DWORD type : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(end_request::handle_control_event(type, 5s)) << "handled: nothing ends";
        EXPECT_FALSE(end_request::pending());
        EXPECT_FALSE(woken());
    }
    EXPECT_FALSE(end_request::handle_control_event(99, 5s)) << "not ours";
}

// The close of the console (and a log-off, a shut-down) becomes the request and wakes the
// input wait; the handler does not return, which would let Windows end the process, until
// the program reports that it has kept its lists.
TEST_F(EndRequestWin32, ACloseWaitsUntilTheProgramHasEnded) {
    for (const DWORD type : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        SCOPED_TRACE(type);
        end_request::disable();
        ASSERT_TRUE(end_request::enable());
        auto handler = std::async(std::launch::async,
                                  [type] { return end_request::handle_control_event(type, 20s); });
        const auto deadline = Clock::now() + 10s;
        while (!end_request::pending() && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(end_request::pending());
        EXPECT_TRUE(woken());
        EXPECT_EQ(handler.wait_for(200ms), std::future_status::timeout)
            << "returned before the program ended";
        end_request::report_ended();
        ASSERT_EQ(handler.wait_for(5s), std::future_status::ready);
        EXPECT_TRUE(handler.get());
    }
}

TEST_F(EndRequestWin32, TheWaitIsBoundedWhenTheProgramDoesNotAnswer) {
    const auto start = Clock::now();
    EXPECT_TRUE(end_request::handle_control_event(CTRL_CLOSE_EVENT, 300ms));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 5s);
    EXPECT_TRUE(end_request::pending());
    EXPECT_LT(end_request::SAVE_TIME, 5s) << "Windows ends the process 5 s after the event";
}

TEST_F(EndRequestWin32, ALostConsoleIsARequestToo) {
    end_request::record_hangup();
    EXPECT_TRUE(end_request::pending());
    EXPECT_TRUE(woken());
    end_request::disable();
    EXPECT_FALSE(end_request::pending()) << "forgotten when the requests are off";
    EXPECT_EQ(end_request::wake_event(), nullptr);
}

}  // namespace
}  // namespace platform
