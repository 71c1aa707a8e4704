#pragma once
// The vehicle lookup of DSLG: the title with the lookup file's date, the prompt for a
// vehicle number, the search of the lookup file, the data box or the not-found message, and
// "Display another?". Reached from the Search menu (Search GLMS Data), with Alt+V in a
// vehicle field of the entry form, and on its own with DSLG /V.

#include <string>
#include <string_view>

#include "config/config_record.h"
#include "platform/files.h"
#include "tui/tui.h"
#include "vehicle/vehicle_master_record.h"

namespace vehicle {

// What the lookup keeps for the whole run: the vehicle number of the current lookup, seven
// characters and a terminator. Emptied when the user asks to display another vehicle;
// every entry through lookup_vehicle overwrites it.
struct LookupState {
    char key[VEHICLE_NUMBER_SIZE + 1] = {};
};

// The lookup's view of the program.
struct VehicleLookup {
    tui::Tui& ui;
    const config::ConfigRecord& config;  // lookup_file_name
    const platform::Files& files;
    LookupState& state;
};

// The message of a missing or unreadable lookup file; it names "VEH.DAT" whatever file the
// configuration names.
inline constexpr const char* LOOKUP_FILE_MISSING_LINES[] = {
    "Cannot open file \"VEH.DAT\"",
    "File must be in current directory.",
    nullptr,
};

// The data box and the text window inside it.
inline constexpr tui::Rect DATA_BOX{5, 25, 20, 55};
inline constexpr tui::Rect DATA_WINDOW{6, 27, 20, 54};
// The title area of the top band that the lookup's title covers.
inline constexpr tui::Rect TITLE_AREA{1, 19, 1, 61};

// The whole lookup for a vehicle number (only its first seven characters count; empty asks
// for a number first). Does nothing but show LOOKUP_FILE_MISSING_LINES when the lookup file
// does not exist. The screen and the text state are as before when it returns; the
// help_context is left at the lookup's help, for the caller to put back.
void lookup_vehicle(VehicleLookup& lookup, std::string_view vehicle_number);

// The dialog loop on the key in lookup.state: asks for a number while the key is empty,
// searches, shows the vehicle or the not-found message, asks "Display another?". Returns 1
// when the user has finished (No, Esc, or a cancelled prompt) and 0 when the lookup file
// cannot be opened (after showing LOOKUP_FILE_MISSING_LINES).
int run_lookup_dialog(VehicleLookup& lookup);

// Writes the record's data text into the current text window, from its first column (where
// set_text_window leaves the cursor), breaking lines at the window's right edge and
// scrolling at its bottom, with the mouse pointer hidden meanwhile. The cursor is left after
// the last character written.
void show_vehicle_data(tui::Tui& ui, const VehicleMasterRecord& record);

// "XXXXXXX Not Found!" with the key in place of the X's: the key's first seven characters,
// padded with blanks to seven.
std::string not_found_line(std::string_view key);

// The screen of DSLG /V, after init_screen and before lookup_vehicle with an empty number:
// black text on black, the top band black on black (invisible), the whole screen cleared.
void prepare_standalone_lookup_screen(tui::Tui& ui);

}  // namespace vehicle
