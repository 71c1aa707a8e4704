// The system log on Windows: the Application event log, source "DSLG", as a warning. The
// event log is where Windows keeps what programs report for whoever looks after the PC
// (Event Viewer, Get-WinEvent); a debugger's output (OutputDebugString) is seen by nobody
// when no debugger runs. Without a message file registered for the source, the Event Viewer
// shows the line as the event's inserted text.

#include <windows.h>

#include <string>

#include "platform/system_log.h"

namespace platform::system_log {

void write_to_system(const std::string& line) {
    static const HANDLE source = ::RegisterEventSourceW(nullptr, L"DSLG");
    if (source == nullptr) return;
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(),
                          size);
    const wchar_t* strings[] = {text.c_str()};
    ::ReportEventW(source, EVENTLOG_WARNING_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
}

}  // namespace platform::system_log
