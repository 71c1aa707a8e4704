#include "vehicle/vehicle_lookup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "config/config_text.h"
#include "shoplog/data_files.h"
#include "tui/input_dialog.h"
#include "tui/scopes.h"
#include "vehicle/help_texts.h"
#include "vehicle/vehicle_data_text.h"
#include "vehicle/vehicle_file.h"

namespace vehicle {

namespace {

const tui::BoxLines NUMBER_PROMPT = {"\t^< GLMS Lookup >", "Vehicle Number:     "};
constexpr const char* DISPLAY_ANOTHER = "^Display another?";
constexpr std::string_view NOT_FOUND_TEMPLATE = "XXXXXXX Not Found!";

std::string_view lookup_file_name(const VehicleLookup& lookup) {
    return config::field_text(lookup.config.lookup_file_name);
}

std::string_view key_text(const LookupState& state) {
    return std::string_view(state.key, strnlen(state.key, sizeof state.key));
}

void show_file_missing(tui::Tui& ui) {
    tui::help_box(ui, LOOKUP_FILE_MISSING_LINES);
}

// The search of one pass: found or not, with the record found in `record`. Empty when the
// lookup file cannot be opened.
std::optional<bool> search_file(const VehicleLookup& lookup, VehicleMasterRecord& record) {
    std::unique_ptr<platform::InputFile> file = lookup.files.open_read(lookup_file_name(lookup));
    if (!file) return std::nullopt;
    return find_vehicle_record(*file, key_text(lookup.state), record);
}

// The vehicle's text in the data box; returns the screen row just below its last line.
int show_data(tui::Tui& ui, const VehicleMasterRecord& record) {
    tui::set_text_window(ui, DATA_WINDOW.top, DATA_WINDOW.left, DATA_WINDOW.bottom,
                         DATA_WINDOW.right);
    show_vehicle_data(ui, record);
    const tui::TextState shown = tui::save_text_state(ui);
    return shown.top + shown.cursor_row;
}

}  // namespace

std::string not_found_line(std::string_view key) {
    std::string line(NOT_FOUND_TEMPLATE);
    const std::size_t length = std::min(key.size(), VEHICLE_NUMBER_SIZE);
    line.replace(0, VEHICLE_NUMBER_SIZE, std::string(VEHICLE_NUMBER_SIZE, ' '));
    line.replace(0, length, key.substr(0, length));
    return line;
}

void show_vehicle_data(tui::Tui& ui, const VehicleMasterRecord& record) {
    const tui::Rect window = tui::get_text_window(ui);
    const auto width = static_cast<std::size_t>(window.right - window.left + 1);
    // The rows are broken here, so the text reaches the window's right edge and goes on in
    // the next row whether or not the screen wraps lines itself.
    std::vector<std::string> rows = vehicle_data_rows(record, width);
    const tui::PointerHidden hidden(ui);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) tui::write_text(ui, "\n");
        tui::write_chars(ui, rows[i]);
    }
}

int run_lookup_dialog(VehicleLookup& lookup) {
    tui::Tui& ui = lookup.ui;
    char* key = lookup.state.key;
    for (;;) {
        tui::set_text_colour(ui, tui::BLACK);
        tui::set_background_colour(ui, tui::WHITE);
        ui.events.help_context = LOOKUP_HELP;

        if (key[0] == '\0') {
            const int answer = tui::text_input_dialog(ui, -1, -1, NUMBER_PROMPT, key,
                                                      static_cast<int>(VEHICLE_NUMBER_SIZE),
                                                      tui::FF_DIGITS | tui::FF_FULL);
            if (answer != tui::DIALOG_CONFIRMED) return 1;
        }

        VehicleMasterRecord record{};
        const std::optional<bool> found = search_file(lookup, record);
        if (!found) {
            show_file_missing(ui);
            return 0;
        }

        int answer = 0;
        if (*found) {
            const tui::BoxScope box(ui, DATA_BOX);
            const int row = show_data(ui, record);
            answer = tui::message_box(ui, row, -1, {DISPLAY_ANOTHER}, tui::YES_NO_BUTTONS);
        } else {
            const std::string line = not_found_line(key_text(lookup.state));
            answer = tui::message_box(ui, -1, -1, {line, DISPLAY_ANOTHER}, tui::YES_NO_BUTTONS);
        }
        if (answer != 'Y') return 1;
        key[0] = '\0';
    }
}

void lookup_vehicle(VehicleLookup& lookup, std::string_view vehicle_number) {
    tui::Tui& ui = lookup.ui;
    const std::string_view name = lookup_file_name(lookup);
    std::optional<std::string> stamp;
    if (lookup.files.exists(name)) stamp = shoplog::file_time_stamp(lookup.files, name);
    if (!stamp) {
        show_file_missing(ui);
        return;
    }

    const tui::TextStateScope caller(ui);
    // A push refused for want of memory has sounded its tone; the title is then drawn all
    // the same, and the scope takes the empty entry off the stack again.
    const tui::SavedRegionScope title_saved(ui, TITLE_AREA);
    tui::show_title(ui, " GLMS Data Updated " + *stamp + " ");

    const std::size_t length = std::min(vehicle_number.size(), VEHICLE_NUMBER_SIZE);
    std::memset(lookup.state.key, 0, sizeof lookup.state.key);
    std::memcpy(lookup.state.key, vehicle_number.data(), length);

    run_lookup_dialog(lookup);
}

void prepare_standalone_lookup_screen(tui::Tui& ui) {
    tui::set_text_colour(ui, tui::BLACK);
    tui::set_background_colour(ui, tui::BLACK);
    ui.screen.colours.band_fg = tui::BLACK;
    ui.screen.colours.band_bg = tui::BLACK;
    tui::clear_screen(ui);
}

}  // namespace vehicle
