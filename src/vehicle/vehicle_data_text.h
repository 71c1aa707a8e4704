#pragma once
// The text of one vehicle's master data as the lookup's data box shows it: fourteen labelled
// values, the labels padded to 19 columns, and "Mods Due:" with the modification codes,
// three on its own line and the rest on the next.

#include <string>
#include <vector>

#include "vehicle/vehicle_master_record.h"

namespace vehicle {

// Shown for a date field that is not a year digit and a day of that year.
inline constexpr char BAD_DATE_TEXT[] = "--/--/--";
// Shown after "Mods Due:" when the record says "MODS" but its count is not two digits.
inline constexpr char BAD_COUNT_TEXT[] = "        ?? codes";

// The whole text, lines separated by '\n', as written at once into the data box's window.
// A field's text ends at its width or at a zero byte, whichever comes first; at most 15
// codes are shown, since the record has room for no more.
std::string vehicle_data_text(const VehicleMasterRecord& record);

// The text as the rows of a window `width` columns wide: each line broken at the right
// edge. The last row is where the text ends (empty when the text ends with a line break).
std::vector<std::string> vehicle_data_rows(const VehicleMasterRecord& record, std::size_t width);

}  // namespace vehicle
