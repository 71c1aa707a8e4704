/*
 * Draws the current settings into a box and leaves that box open. The values come straight from
 * the record at the time of the call, so a later change does not show until the panel is drawn
 * again. A caller that does not go through SettingsPanelShown has to close the region itself.
 */
#include "config/settings_panel.h"

#include <string>

#include "config/config_text.h"
#include "tui/events.h"
#include "tui/screen.h"

namespace config {

std::string_view printer_type_name(const ConfigRecord& config) {
    switch (printer_type(config)) {
        case PrinterType::laser:
            return "HP LaserJet";
        case PrinterType::dot_matrix:
            return "Epson LQ";
        case PrinterType::not_selected:
            break;
    }
    return "Not Selected";
}

void show_settings_panel(tui::Tui& ui, const ConfigRecord& config) {
    const tui::TextStateScope saved(ui);
    const tui::ColourScheme& colours = ui.screen.colours;
    tui::set_text_colour(ui, colours.list_fg);
    tui::set_background_colour(ui, colours.header_bg);
    tui::open_box(ui, 13, 5, 23, 48);
    // The window starts on the frame's own top row, which puts the heading into the frame. The
    // nine newlines written below then lead from row 13 to row 22, the last row of the window, so
    // another line needs a taller box.
    tui::set_text_window(ui, 13, 7, 22, 46);
    tui::print_centred(ui, "< Current Settings >");

    auto label = [&](std::string_view text) {
        tui::set_text_colour(ui, colours.list_fg);
        tui::write_text(ui, text);
    };
    auto value = [&](std::string_view text) {
        tui::set_text_colour(ui, colours.header_fg);
        tui::write_text(ui, text);
    };

    const std::string_view port = field_text(config.printer_port);
    label("\nPrinter Port: ");
    value(port);
    // choose_port stores this four-character form; the file name matters for no other port.
    if (port == "File") {
        value(": ");
        value(field_text(config.print_file_name));
    }
    label("\nPrinter Type: ");
    value(printer_type_name(config));
    label("\nMargins, 1/100 inch, Top: ");
    value(std::to_string(config.top_margin.get()));
    label("  Left: ");
    value(std::to_string(config.left_margin.get()));
    label("\nPrompt for page? ");
    value(config.prompt_for_paper.get() != 0 ? "Yes" : "No");
    label("\nCity, State, Zip:\n ");
    value(field_text(config.city_state_zip));
    label("\nGRG Location:\n ");
    value(field_text(config.grg_location));
    label("\nTour End times: 1) ");
    value(field_text(config.tour_end_times[0]));
    label(" 2) ");
    value(field_text(config.tour_end_times[1]));
    label(" 3) ");
    value(field_text(config.tour_end_times[2]));

    tui::pointer_show(ui);
}

}  // namespace config
