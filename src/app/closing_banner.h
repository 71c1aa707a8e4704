#pragma once
// The text shown on the console when the program ends normally.

#include <string>

#include "platform/console.h"

namespace app {

// Name, version and the release's date and time, then the contact blocks of the facility and its
// auxiliary facility, each line ended by "\r\n", the two blocks separated by an empty line.
std::string closing_banner_text();

// The banner in bright white, then the console's normal colour again.
void show_closing_banner(platform::Console& console);

// The notice of the history search run on its own when the history file cannot be opened.
std::string history_file_missing_text();

}  // namespace app
