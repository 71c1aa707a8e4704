#pragma once
// A test-only slowing of the program's file writes, for the crash-safety harness: with
// DSLG_TEST_WRITE_DELAY_US=<n> in the environment every checked write through Files waits
// n microseconds first, so that a kill lands inside a save often instead of by luck. Off
// unless the variable is set to a positive number (at most one second a write).

#include "tui/platform/files.h"

namespace platform {

inline constexpr char WRITE_DELAY_VARIABLE[] = "DSLG_TEST_WRITE_DELAY_US";

// The delay the variable's text asks for, in microseconds; 0 for none or a bad number.
unsigned write_delay_from_text(const char* text);

// Sets files.fail_write to a hook that only waits, when the variable asks for a delay.
void install_write_delay_from_environment(Files& files);

}  // namespace platform
