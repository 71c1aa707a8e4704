#pragma once
// Small pieces the printer ports share: the zero-timeout writability poll and the one-byte
// send to a helper program's socket.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/printer_port.h"

namespace platform {

// How long the end of a job waits for lp to submit it and report; an lp still busy then
// has the whole document.
inline constexpr auto LP_FINISH_LIMIT = std::chrono::seconds(3);

inline void set_error(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// The result of a zero-timeout poll for writability; nullopt when the descriptor failed.
std::optional<bool> poll_writable(int fd);

// One byte to a socket without SIGPIPE: a peer that has gone makes it fail.
PortWrite send_byte(int fd, std::uint8_t byte);

}  // namespace platform
