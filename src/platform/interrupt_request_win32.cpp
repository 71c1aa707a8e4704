// Ctrl-C and Ctrl-Break through a console control handler, which Windows runs on a thread of
// its own: it records the request and sets an event, so that a wait for a key ends too.
// Closing the console, logging off and shutting down are left to their usual handling.

#include <windows.h>

#include <atomic>

#include "platform/interrupt_request.h"

namespace platform::interrupt_request {
namespace {

std::atomic<bool> interrupted{false};

HANDLE event() {
    static const HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return made;
}

BOOL WINAPI on_control(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    interrupted = true;
    ::SetEvent(event());
    return TRUE;
}

}  // namespace

bool catch_interrupts() {
    event();
    return ::SetConsoleCtrlHandler(on_control, TRUE) != 0;
}

bool requested() {
    return interrupted;
}

void* request_event() {
    return event();
}

}  // namespace platform::interrupt_request
