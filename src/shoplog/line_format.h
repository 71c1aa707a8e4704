#pragma once
// The text of a line as the panes, the entry form and the history file show it.

#include <cstddef>
#include <string>

#include "shoplog/vehicle_line.h"

namespace shoplog {

// Columns of the line text: every field cut and padded to its width, one blank between.
inline constexpr std::size_t LINE_TEXT_WIDTH = 77;

// The 77-character text of a line. The days column is right-aligned: blank for a count of
// zero or less (or none), "***" for DAYS_OVERFLOW or more, else the stored text.
std::string format_line(const VehicleLine& line);

// The separator line's text for the selected completed line: "%s at %4s" of the vehicle
// number and the completion time.
std::string completion_time_text(const VehicleLine& line);

}  // namespace shoplog
