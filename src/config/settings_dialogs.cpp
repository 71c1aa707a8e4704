/*
 * Runs the Config menu and the dialogs behind its commands. A dialog works on local copies or on a
 * returned choice and touches the record only after an accepted answer, so cancelling leaves the
 * settings alone. The settings panel is an object whose lifetime spans the dialog, and the numeric
 * dialogs install their field hook the same way. Nothing here updates the checksum; that is left
 * to the save.
 */
#include "config/settings_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "config/config_text.h"
#include "config/configuration.h"
#include "config/help_texts.h"
#include "config/numeric_field_hook.h"
#include "config/settings_panel.h"
#include "tui/events.h"
#include "tui/field_editor.h"
#include "tui/input_dialog.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace config {

namespace {

// Rows stand in display order, not in command order (margins, 504, come before paper feed, 503),
// so each row carries its own command. Separators have 0, which is also the result when nothing is
// chosen.
constexpr tui::ChoiceItem CONFIG_MENU_ITEMS[] = {
    {CMD_PRINTER_PORT, "Printer `Port"}, {CMD_PRINTER_TYPE, "Printer `Type"},
    {CMD_FORM_MARGINS, "Form `Margins"}, {CMD_PAPER_FEED, "Paper `Feed"},
    {0, tui::SEPARATOR_LABEL},           {CMD_CITY_STATE_ZIP, "`City, State, Zip"},
    {CMD_GRG_LOCATION, "GRG `Location"}, {CMD_TOUR_END_TIMES, "Tour `End times"},
    {0, tui::SEPARATOR_LABEL},           {CMD_SAVE_CONFIG, "`Save configuration"},
};

// Must equal the id of "File..." in PORT_ITEMS, the one entry that asks for a name as well.
constexpr int PORT_FILE_ID = 8;
constexpr std::uint16_t NUMERIC_FIELD_FLAGS = tui::FF_DIGITS | tui::FF_PRESELECT;  // 0x18

// A text dialog on a copy of a slot: stored only when confirmed.
template <std::size_t N>
void edit_text_field(ConfigScreens& s, const tui::BoxLines& lines, char (&slot)[N], int max_len) {
    std::array<char, N> copy{};
    const std::string_view current = field_text(slot);
    std::copy(current.begin(), current.end(), copy.begin());
    // A damaged slot without terminator fills the whole copy; its last character is given up here
    // so that the editor gets a terminated text.
    copy[N - 1] = '\0';
    if (tui::text_input_dialog(s.ui, -1, -1, lines, copy.data(), max_len, 0) ==
        tui::DIALOG_CONFIRMED)
        set_field_text(slot, copy.data());
}

}  // namespace

int port_initial_index(const ConfigRecord& config) {
    // A slot with fewer than four characters matches no label and falls through to index 0. "lpt2"
    // gives 1, and "File" gives 7 because just the first four characters of "File..." are
    // compared.
    const std::string_view port = field_text(config.printer_port).substr(0, 4);
    for (std::size_t i = 0; i < std::size(PORT_ITEMS); ++i) {
        const std::string label = PORT_ITEMS[i].item_label;
        if (port.size() == 4 && label.compare(0, 4, port) == 0) return static_cast<int>(i);
    }
    return 0;
}

int config_menu(ConfigScreens& s, int top, int left) {
    // Set before the list waits for input, so that help asked for there finds the text of this
    // menu.
    s.ui.events.help_context = CONFIG_MENU_HELP;
    tui::show_title(s.ui, CONFIG_MENU_TITLE);
    const SettingsPanelShown panel(s.ui, s.config);
    return tui::choice_list(s.ui, top, left, CONFIG_MENU_ITEMS, 0);
}

void choose_port(ConfigScreens& s) {
    tui::remove_menu_bar(s.ui);
    const int initial = port_initial_index(s.config);
    const std::string title =
        " Current printer port is " + std::string(field_text(s.config.printer_port)) + " ";
    tui::show_title(s.ui, title);
    // The panel is drawn once, on construction, so it goes on showing the old port while the new
    // one is being chosen.
    const SettingsPanelShown panel(s.ui, s.config);
    const int id = tui::choice_list(s.ui, 13, 28, PORT_ITEMS, initial);
    // A cancelled list returns no valid id, and port, file name and number all stay as they were.
    if (id < 1 || id > PORT_FILE_ID) return;
    if (id == PORT_FILE_ID) {
        std::array<char, sizeof s.config.print_file_name> name{};
        const std::string_view current = field_text(s.config.print_file_name);
        std::copy(current.begin(), current.end(), name.begin());
        const tui::BoxLines lines = {"^Enter name of Print File.",
                                     "^Can include path to other directory or drive.", "", ""};
        // Leaving here comes before any store, so a cancelled name also keeps the old port. The
        // limit of 67 characters leaves room for the terminator in the 68-byte slot.
        if (tui::text_input_dialog(s.ui, -1, -1, lines, name.data(), 67, 0) !=
            tui::DIALOG_CONFIRMED)
            return;
        set_field_text(s.config.print_file_name, name.data());
    }
    // Ids run from 1 in table order, which makes id - 1 the index; a reordered table would break
    // this.
    const std::string label = PORT_ITEMS[id - 1].item_label;
    // The cut to four characters turns "File..." into "File", the very text the settings panel
    // compares with.
    set_field_text(s.config.printer_port, std::string_view(label).substr(0, 4));
    // Ids 1 to 3 are the parallel ports, so lpt2 stores 1. For a serial port or a file the
    // previous number is kept.
    if (id <= 3) s.config.printer_number.set(id - 1);
}

void choose_printer_type(ConfigScreens& s) {
    tui::remove_menu_bar(s.ui);
    const std::string title =
        " Current printer type is " + std::string(printer_type_name(s.config));
    tui::show_title(s.ui, title);
    const SettingsPanelShown panel(s.ui, s.config);
    // With no printer selected the list also opens on the first entry, but the type changes only
    // if an entry is chosen.
    const int initial = printer_type(s.config) == PrinterType::dot_matrix ? 1 : 0;
    const int id = tui::choice_list(s.ui, 14, 33, PRINTER_TYPE_ITEMS, initial);
    if (id == 1) set_printer_type(s.config, PrinterType::laser);
    if (id == 2) set_printer_type(s.config, PrinterType::dot_matrix);
}

void ask_paper_prompt(ConfigScreens& s) {
    const SettingsPanelShown panel(s.ui, s.config);
    const int answer = tui::message_box(s.ui, -1, -1, {"^Prompt to insert", "paper for each page?"},
                                        tui::YES_NO_BUTTONS);
    // Any answer other than the two letters leaves the setting unchanged.
    if (answer == 'Y') s.config.prompt_for_paper.set(1);
    if (answer == 'N') s.config.prompt_for_paper.set(0);
}

void edit_margins(ConfigScreens& s) {
    // A margin outside 0 to 100 (only a damaged file holds one) is shown clamped, so that
    // its text fits the 3-character field.
    char top[8];
    char left[8];
    std::snprintf(top, sizeof top, "%3d", std::clamp<int>(s.config.top_margin.get(), 0, 100));
    std::snprintf(left, sizeof left, "%3d", std::clamp<int>(s.config.left_margin.get(), 0, 100));
    const SettingsPanelShown panel(s.ui, s.config);
    // Installed for this dialog only; the scope ends with the function, on the early return too.
    const tui::FieldKeyHookScope hook(s.ui, make_numeric_field_hook(MARGIN_FORMAT));
    std::array<tui::InputField, 2> fields{{
        {"^TOP margin:  [", top, "]", 3, NUMERIC_FIELD_FLAGS},
        {"^LEFT margin: [", left, "]", 3, NUMERIC_FIELD_FLAGS},
    }};
    if (tui::input_dialog(s.ui, 17, 11, {"Margins, 1/100 inch, 0 to 100"}, fields) !=
        tui::DIALOG_CONFIRMED)
        return;
    // A value confirmed with a click on OK has not passed the hook: clamp it here too.
    normalise_numeric_text(top, MARGIN_FORMAT);
    normalise_numeric_text(left, MARGIN_FORMAT);
    // A field left empty is not filled in by the normalising step, and atoi reads it as 0, so it
    // is stored as a margin of 0. The leading blank of " 25" is skipped.
    s.config.top_margin.set(std::atoi(top));
    s.config.left_margin.set(std::atoi(left));
}

void edit_tour_end_times(ConfigScreens& s) {
    // Zeroed, so a tour without a stored time opens as an empty field instead of "0000".
    char times[3][8] = {};
    for (int t = 0; t < 3; ++t) {
        const std::string_view text = field_text(s.config.tour_end_times[t]);
        if (text.empty()) continue;
        // "%04d" of its value; a damaged text is read as far as it is a number.
        const std::string digits(text.substr(0, 4));
        std::snprintf(times[t], sizeof times[t], "%s", digits.c_str());
        // The limit here is 9999 rather than 2400, so a stored "2500" is first shown as it is and
        // is lowered to "2400" when the field is left by key or the dialog is confirmed. A damaged
        // "7x" shows as "0007".
        normalise_numeric_text(times[t], {"%0*d", 9999, 4});
    }
    const SettingsPanelShown panel(s.ui, s.config);
    const tui::FieldKeyHookScope hook(s.ui, make_numeric_field_hook(TOUR_TIME_FORMAT));
    std::array<tui::InputField, 3> fields{{
        {"^Tour 1: [", times[0], "]", 4, NUMERIC_FIELD_FLAGS},
        {"^Tour 2: [", times[1], "]", 4, NUMERIC_FIELD_FLAGS},
        {"^Tour 3: [", times[2], "]", 4, NUMERIC_FIELD_FLAGS},
    }};
    if (tui::input_dialog(s.ui, -1, -1, {"^Enter ENDING times:"}, fields) != tui::DIALOG_CONFIRMED)
        return;
    for (int t = 0; t < 3; ++t) {
        // Stored as four digits, 0000 to 2400, also when OK was clicked without a key.
        normalise_numeric_text(times[t], TOUR_TIME_FORMAT);
        // Four digits and the terminator fill the 5-byte slot exactly. A field left empty clears
        // its slot.
        set_field_text(s.config.tour_end_times[t], times[t]);
    }
}

void edit_city(ConfigScreens& s) {
    const SettingsPanelShown panel(s.ui, s.config);
    tui::show_title(s.ui, " Printed in top left block, page 1 of form KV DSLG ");
    // 39 characters and the terminator fill the 40-byte slot.
    edit_text_field(s, {"City, State, & ZIP code to appear on form DSLG:", "^ "},
                    s.config.city_state_zip, 39);
}

void edit_location(ConfigScreens& s) {
    const SettingsPanelShown panel(s.ui, s.config);
    tui::show_title(s.ui, " Printed in top middle block, page 1 of KV DSLG ");
    edit_text_field(s, {"Enter Location information for form DSLG:", ""}, s.config.grg_location,
                    39);
}

void save_configuration_command(ConfigScreens& s) {
    save_configuration(s.config, s.files);  // a failed save is not reported
}

}  // namespace config
