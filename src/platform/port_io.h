#pragma once
// What the printer ports share: the openers of each kind (printer_port.cpp chooses among
// them; the device, lp and render openers have a POSIX and a Windows twin); on POSIX
// systems the zero-timeout writability poll and the one-byte send to a helper program's
// socket, on Windows the text of an error code.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_port.h"
#ifndef _WIN32
#include "platform/child_process.h"
#endif

namespace platform {

// How long the end of a job waits for lp to submit it and report; an lp still busy then
// has the whole document.
inline constexpr auto LP_FINISH_LIMIT = std::chrono::seconds(3);

inline void set_error(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// A parallel, USB or serial device: only a character device opens.
std::unique_ptr<PrinterPort> open_device_port(const PortTarget& target, std::string* error);

// A queue fed through lp: the raw stream (`-o raw`) or a normal document.
std::unique_ptr<PrinterPort> open_lp_queue(const PortTarget& target, const HelperPrograms& programs,
                                           bool raw, std::string* error);

#ifndef _WIN32
// Starts `lp` (from programs.lp_directories) with args after its name, reading stdin_fd.
// Not started when lp is not there; error() then says so.
std::unique_ptr<ChildProcess> start_lp(const HelperPrograms& programs,
                                       const std::vector<std::string>& args, int stdin_fd);

// The result of a zero-timeout poll for writability; nullopt when the descriptor failed.
std::optional<bool> poll_writable(int fd);

// One byte to a socket without SIGPIPE: a peer that has gone makes it fail.
PortWrite send_byte(int fd, std::uint8_t byte);
#else
// The system's words for a Windows error code (GetLastError), for the reports.
std::string windows_error_text(unsigned long code);
#endif

}  // namespace platform
