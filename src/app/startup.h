#pragma once
// The order in which DSLG comes up and goes down, and its exit statuses.

#include <optional>
#include <string_view>

#include "app/program.h"

namespace app {

inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_NO_MEMORY = 1;
inline constexpr int EXIT_UNSUPPORTED_DISPLAY = 3;
inline constexpr int EXIT_CONFIGURATION_REJECTED = 9;

// Runs the program from the configuration on (the console interrupt is main's to ignore)
// and returns the exit status: the configuration, then the first argument when there is
// one, else the data files, the day counts, the interactive run and the closing banner.
int run_program(Program& program, std::optional<std::string_view> first_argument);

// Loads both data files and brings the day counts up to date (computer's date, offset 0);
// a changed count clears data_saved. Returns the exit status when the program must end.
std::optional<int> load_shop_log(Program& program);

}  // namespace app
