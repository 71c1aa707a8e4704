#pragma once
// The Windows side of the requests to end (end_request.h): what the console backend waits on
// and what the console control handler does, apart, so that tests can run it.

#include <chrono>

namespace platform::end_request {

// How long a close, log-off or shut-down event waits for the program to keep its lists and
// end: Windows ends a console process 5 s after such an event in any case.
inline constexpr std::chrono::milliseconds SAVE_TIME{4500};

// The event (a HANDLE) that is set when a request comes; null while the requests are off.
void* wake_event();

// The console control handler's work for an event of this type (CTRL_C_EVENT ...): true when
// it is handled here. Ctrl+C and Ctrl+Break are ignored; a close, log-off or shut-down becomes
// the request, and the call returns once the program has reported its end or `wait` passed.
bool handle_control_event(unsigned long type, std::chrono::milliseconds wait);

// The program has done what it must before it ends: a waiting handler returns.
void report_ended();

}  // namespace platform::end_request
