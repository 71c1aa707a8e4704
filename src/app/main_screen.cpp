#include "app/main_screen.h"

#include <cstdio>

#include "app/menu_tables.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/line_format.h"
#include "tui/scopes.h"

namespace app {
namespace {

constexpr char VERTICAL_LINE = '\xB3';

std::string location_text(const config::ConfigRecord& config) {
    return std::string(shoplog::slot_text(config.grg_location));
}

void draw_separator(Program& program) {
    tui::Tui& ui = *program.ui;
    const tui::ColourScheme& k = ui.screen.colours;
    const int row = ui.screen.separator_row;
    tui::set_text_window(ui, row, 1, row, 80);
    tui::set_background_colour(ui, k.band_bg);
    tui::set_text_colour(ui, k.status_fg);
    tui::clear_window(ui);
    tui::print_centred(ui, completed_today_text(program.shop_log.completed_lines.count));
}

// "%s at %4s" of the selected completed line, bright white on the band colour. The place is
// cleared first, so a shorter vehicle number leaves nothing of the previous one behind.
void draw_selected_completion_time(Program& program) {
    const shoplog::LineList& completed = program.shop_log.completed_lines;
    const int index = program.main_screen.completed_window.lw_index;
    if (completed.count == 0 || index < 0 || index >= completed.count) return;
    tui::Tui& ui = *program.ui;
    const tui::TextStateScope saved(ui);
    const int row = ui.screen.separator_row;
    tui::set_text_window(ui, row, COMPLETION_TIME_COLUMN, row, 80);
    tui::set_background_colour(ui, ui.screen.colours.band_bg);
    tui::set_text_colour(ui, tui::BRIGHT_WHITE);
    tui::clear_window(ui);
    tui::write_text(ui, shoplog::completion_time_text(completed[index]));
}

}  // namespace

int upper_pane_bottom(int screen_rows) {
    return screen_rows > 29 ? screen_rows - 12 : screen_rows - 6;
}

std::string column_heading() {
    constexpr std::string_view pieces[] = {" Location",  " Empl",   " Veh # ",
                                           "SC",         " SPARE ", "WO #, Date",
                                           "  In Shop ", "Days",    "    Reason"};
    std::string heading;
    for (std::string_view piece : pieces) {
        if (!heading.empty()) heading += VERTICAL_LINE;
        heading += piece;
    }
    return heading;
}

std::string header_line(Program& program) {
    const shoplog::ShopLog& log = program.shop_log;
    const std::string date = shoplog::form_date_text(program.clock, log.day_offset, 0);
    const std::string label = shoplog::form_date_label(log.day_offset);
    char text[128];
    std::snprintf(text, sizeof text, "%s %-12s%37d Listed, %d in Shop", date.c_str(), label.c_str(),
                  log.in_shop_lines.count + log.completed_lines.count, shoplog::count_in_shop(log));
    return text;
}

std::string completed_today_text(int completed_count) {
    char text[64];
    std::snprintf(text, sizeof text, "%d Vehicle%s completed Today:", completed_count,
                  completed_count == 1 ? "" : "s");
    return text;
}

std::string format_in_shop_line(Program& program, int index) {
    const shoplog::LineList& lines = program.shop_log.in_shop_lines;
    if (index < 0 || index >= lines.count) return {};
    return shoplog::format_line(lines[index]);
}

std::string format_completed_line(Program& program, int index) {
    const shoplog::LineList& lines = program.shop_log.completed_lines;
    if (lines.count == 0 || index < 0 || index >= lines.count) return {};
    draw_selected_completion_time(program);
    return shoplog::format_line(lines[index]);
}

void draw_main_screen(Program& program) {
    tui::Tui& ui = *program.ui;
    const tui::ColourScheme& k = ui.screen.colours;
    const tui::PointerHidden hidden(ui);
    const tui::TextStateScope saved(ui);
    tui::set_cursor_shape(ui, tui::CURSOR_HIDDEN);

    tui::draw_top_band(ui, 1, 1, FIRST_PANE_ROW - 1, 80);

    tui::set_text_window(ui, COLUMN_HEADING_ROW, 1, COLUMN_HEADING_ROW, 80);
    tui::set_background_colour(ui, k.band_bg);
    tui::set_text_colour(ui, k.heading_fg);
    tui::write_text(ui, column_heading());

    draw_separator(program);
    draw_selected_completion_time(program);

    tui::show_title(ui,
                    program.shop_log.read_only ? MAIN_SCREEN_READ_ONLY_TITLE : MAIN_SCREEN_TITLE);

    tui::set_text_window(ui, HEADER_ROW, 2, LOCATION_ROW, 79);
    tui::set_text_colour(ui, k.header_fg);
    tui::set_background_colour(ui, k.header_bg);
    tui::clear_window(ui);
    tui::write_text(ui, header_line(program));
    tui::print_centred(ui, "Last Saved " + program.shop_log.last_saved_stamp);
    tui::set_text_position(ui, LOCATION_ROW - HEADER_ROW + 1, 1);
    tui::print_centred(ui, location_text(program.config));

    tui::install_menu_bar(ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
}

void sync_pane_counts(Program& program) {
    MainScreenState& s = program.main_screen;
    s.in_shop_window.lw_count = static_cast<std::int16_t>(program.shop_log.in_shop_lines.count);
    s.completed_window.lw_count = static_cast<std::int16_t>(program.shop_log.completed_lines.count);
}

}  // namespace app
