#pragma once
// The first place of a run of bytes in a larger one: the history search's inner loop, run
// over whole blocks of the history file. The C library of each system has its own fastest
// way (memmem where there is one), so it sits beside the other twins.

#include <cstddef>
#include <string_view>

namespace platform {

// Where needle first begins in text at or after from; std::string_view::npos when nowhere.
std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from = 0);

}  // namespace platform
