#pragma once
// The causes behind the printer and template messages, for whoever looks after the office
// PC: the message box keeps the program's own text, the system log (syslog, identifier
// "DSLG"; `journalctl -t DSLG`) gets the device or queue, the command, the operating
// system's error, the places searched. Nothing is written into the data directory for it.

#include <functional>
#include <string>
#include <string_view>

namespace platform::system_log {

// One line, at warning level, facility user.
void problem(std::string_view text);

// Tests: the lines go to `sink` instead of syslog while it is set; an empty one gives
// them back to syslog.
void capture_for_tests(std::function<void(std::string_view)> sink);

}  // namespace platform::system_log
