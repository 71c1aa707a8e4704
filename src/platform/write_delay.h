#pragma once
// A test-only slowing of the program's file writes, for the crash-safety harness: with
// DSLG_TEST_WRITE_DELAY_US=<n> in the environment every checked write through Files waits
// n microseconds first, so that a kill lands inside a save often instead of by luck. Off
// unless the variable is set to a positive number (at most one second a write).
// DSLG_TEST_READ_DELAY_US=<n> likewise slows every read of a file opened with
// Files::open_read, as a slow network share would (the progress and end-request tests).

#include "platform/files.h"

namespace platform {

inline constexpr char WRITE_DELAY_VARIABLE[] = "DSLG_TEST_WRITE_DELAY_US";
inline constexpr char READ_DELAY_VARIABLE[] = "DSLG_TEST_READ_DELAY_US";

// The delay the variable's text asks for, in microseconds; 0 for none or a bad number.
unsigned write_delay_from_text(const char* text);

// Sets files.fail_write to a hook that only waits, and files.slow_read to a wait, when the
// variables ask for delays.
void install_write_delay_from_environment(Files& files);

}  // namespace platform
