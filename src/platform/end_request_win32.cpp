// Requests to end on Windows: the console's close button, log-off and shut-down reach the
// program as console control events, on a thread Windows starts for them. The handler records
// the request and sets an event, so that the program's wait for input ends at once; the
// program then keeps its unsaved lists and ends (end_by_signal). Windows ends the process as
// soon as the handler returns from a close, log-off or shut-down event, and in any case a few
// seconds after it came, so the handler waits until the program has ended, or for a bounded
// time just under what Windows allows.
//
// Ctrl+C reaches the program as a key (the console's processed input is off while the full
// screen runs); Ctrl+Break and a Ctrl+C while processed input is on are ignored, as on the PC.

#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/end_request.h"
#include "platform/end_request_win32.h"

namespace platform::end_request {
namespace {

struct RequestState {
    std::atomic<bool> on{false};
    std::atomic<int> signal{0};
    HANDLE wake = nullptr;   // set when a request comes: wakes the input wait
    HANDLE ended = nullptr;  // set when the program has done what it must before it ends
};
RequestState state;

// The status a console program ends with when its console is closed.
constexpr UINT CLOSED_STATUS = 0xC000013AU;  // STATUS_CONTROL_C_EXIT

bool take() noexcept {
    int none = 0;
    if (!state.signal.compare_exchange_strong(none, SIGTERM)) return false;
    ::SetEvent(state.wake);
    return true;
}

BOOL WINAPI on_control(DWORD type) {
    return handle_control_event(type, SAVE_TIME) ? TRUE : FALSE;
}

}  // namespace

bool handle_control_event(unsigned long type, std::chrono::milliseconds wait) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return true;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (!state.on) return false;
            take();
            // A second event while the first is handled waits in the same way.
            ::WaitForSingleObject(state.ended, static_cast<DWORD>(wait.count()));
            return true;
        default:
            return false;
    }
}

void report_ended() {
    if (state.ended != nullptr) ::SetEvent(state.ended);
}

bool enable() {
    if (state.on) return true;
    if (state.wake == nullptr) state.wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (state.ended == nullptr) state.ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (state.wake == nullptr || state.ended == nullptr) return false;
    ::ResetEvent(state.wake);
    ::ResetEvent(state.ended);
    state.signal = 0;
    if (!::SetConsoleCtrlHandler(on_control, TRUE)) return false;
    state.on = true;
    return true;
}

void disable() {
    if (!state.on) return;
    state.on = false;
    ::SetConsoleCtrlHandler(on_control, FALSE);
    state.signal = 0;
    ::ResetEvent(state.wake);
    // A handler still waiting lets Windows end the process now.
    ::SetEvent(state.ended);
}

bool pending() {
    return state.signal != 0;
}

int pending_signal() {
    return state.signal;
}

int wake_fd() {
    return -1;
}

void* wake_event() {
    return state.on ? state.wake : nullptr;
}

bool record_signal(int sig) noexcept {
    if (!state.on) return false;
    if (state.signal != 0) return sig == SIGTERM || sig == SIGINT;
    if (sig != SIGTERM) return false;
    take();
    return true;
}

void record_hangup() noexcept {
    if (state.on) take();
}

void end_by_signal() {
    report_ended();
    ::ExitProcess(CLOSED_STATUS);
}

}  // namespace platform::end_request
