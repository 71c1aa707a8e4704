#pragma once
// The causes behind the printer and template messages, for whoever looks after the office
// PC: the message box keeps the program's own text, the system log gets the device or
// queue, the command, the operating system's error, the places searched. Nothing is written
// into the data directory for it. The system log is syslog (identifier "DSLG";
// `journalctl -t DSLG`) on POSIX systems and the Application event log (source "DSLG") on
// Windows.

#include <functional>
#include <string>
#include <string_view>

namespace platform::system_log {

// One line, at warning level, facility user.
void problem(std::string_view text);

// Tests: the lines go to `sink` instead of syslog while it is set; an empty one gives
// them back to syslog.
void capture_for_tests(std::function<void(std::string_view)> sink);

// The line as it goes to the system's own log (system_log_posix.cpp, system_log_win32.cpp).
void write_to_system(const std::string& line);

}  // namespace platform::system_log
