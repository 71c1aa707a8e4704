/*
 * Turns a Windows error code into text for error reports, without the line break that system
 * messages end in.
 */
#include "platform/port_io.h"

#include <windows.h>

namespace platform {

std::string windows_error_text(unsigned long code) {
    char buffer[256] = {};
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    // FormatMessageA returns 0 when it fails, so text is empty and code 5 reads "error 5".
    return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace platform
