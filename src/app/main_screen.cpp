/*
 * Works out where the two panes and the separator go, builds the texts around them and paints the
 * frame of the main screen. pane_layout is pure arithmetic on the row count; place_panes copies
 * its result into the list windows and stores the separator row. That row must be set before
 * anything is drawn, since both separator routines read it. The counts, dates and lines come from
 * the shop log at each call, so a redraw shows its current state.
 */
#include "app/main_screen.h"

#include <cstdio>

#include "app/menu_tables.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/line_format.h"
#include "tui/scopes.h"

namespace app {
namespace {

// A single byte, not a UTF-8 sequence, so it adds exactly one column to the heading.
constexpr char VERTICAL_LINE = '\xB3';

std::string location_text(const config::ConfigRecord& config) {
    return std::string(shoplog::slot_text(config.grg_location));
}

// Changes window and colours without restoring them; the caller's TextStateScope does that.
void draw_separator(Program& program) {
    tui::Tui& ui = *program.ui;
    const tui::ColourScheme& k = ui.screen.colours;
    const int row = program.main_screen.separator_row;
    tui::set_text_window(ui, row, 1, row, 80);
    tui::set_background_colour(ui, k.band_bg);
    tui::set_text_colour(ui, k.status_fg);
    tui::clear_window(ui);
    tui::print_centred(ui, completed_today_text(program.shop_log.completed_lines.count));
}

}  // namespace

// "%s at %4s" of the selected completed line, bright white on the band colour. The place is
// cleared first, so a shorter vehicle number leaves nothing of the previous one behind.
void draw_selected_completion_time(Program& program) {
    const shoplog::LineList& completed = program.shop_log.completed_lines;
    const int index = program.main_screen.completed_window.lw_index;
    // The window's index is checked against the list itself, so an index left over from a longer
    // list cannot read past the end.
    if (completed.count == 0 || index < 0 || index >= completed.count) return;
    tui::Tui& ui = *program.ui;
    const tui::TextStateScope saved(ui);
    const int row = program.main_screen.separator_row;
    tui::set_text_window(ui, row, COMPLETION_TIME_COLUMN, row, 80);
    tui::set_background_colour(ui, ui.screen.colours.band_bg);
    tui::set_text_colour(ui, tui::BRIGHT_WHITE);
    tui::clear_window(ui);
    tui::write_text(ui, shoplog::completion_time_text(completed[index]));
}

PaneLayout pane_layout(int screen_rows, const tui::ColourScheme& k) {
    // The lower pane has a fixed height and the upper one takes the rest. With 25 rows c is 19:
    // upper 6 to 19, separator 20, lower 21 to 25, five rows. With 30 rows c is 18: upper 6 to 18,
    // separator 19, lower 20 to 30, eleven rows.
    const auto c = static_cast<std::int16_t>(screen_rows > 29 ? screen_rows - 12 : screen_rows - 6);
    PaneLayout layout;
    // Left and right are not named, so both panes keep the defaults 1 and 79 and column 80 stays
    // outside them.
    layout.upper = {.top = FIRST_PANE_ROW,
                    .bottom = c,
                    .text_colour = k.list_fg,
                    .background = k.list_bg,
                    .cursor_text_colour = k.cursor_fg,
                    .cursor_background = k.cursor_bg};
    // The cursor line starts in list_fg, the colour of a pane without focus; the upper pane starts
    // with cursor_fg. switch_pane exchanges the two later.
    layout.lower = {.top = static_cast<std::int16_t>(c + 2),
                    .bottom = static_cast<std::int16_t>(screen_rows),
                    .text_colour = k.completed_fg,
                    .background = k.list_bg,
                    .cursor_text_colour = k.list_fg,
                    .cursor_background = k.cursor_bg};
    layout.separator_row = c + 1;
    return layout;
}

void place_panes(Program& program) {
    tui::Tui& ui = *program.ui;
    const PaneLayout layout = pane_layout(tui::screen_rows(ui), ui.screen.colours);
    // Sets position and colours only; the selected index and the rest of the window stay as they
    // were.
    auto place = [](tui::ListWindow& w, const PaneGeometry& g) {
        w.lw_top = g.top;
        w.lw_left = g.left;
        w.lw_bottom = g.bottom;
        w.lw_right = g.right;
        w.lw_fg = g.text_colour;
        w.lw_bg = g.background;
        w.lw_cursor_fg = g.cursor_text_colour;
        w.lw_cursor_bg = g.cursor_background;
    };
    place(program.main_screen.in_shop_window, layout.upper);
    place(program.main_screen.completed_window, layout.lower);
    program.main_screen.separator_row = layout.separator_row;
}

std::string column_heading() {
    // The spaces inside the pieces set the column widths: nine pieces make 64 characters, and
    // eight lines between them bring the heading to 72. A changed width shifts every title after
    // it.
    constexpr std::string_view pieces[] = {" Location",  " Empl",   " Veh # ",
                                           "SC",         " SPARE ", "WO #, Date",
                                           "  In Shop ", "Days",    "    Reason"};
    std::string heading;
    for (std::string_view piece : pieces) {
        // Puts a line before each piece but the first, which works because the first piece is not
        // empty.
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
    // The label is padded to 12 characters and the total right-aligned in 37, which pushes the
    // counts to the right. Listed adds both lists, 12 and 3 giving 15, while the shop count comes
    // from count_in_shop. A longer text would be cut at 127 characters.
    std::snprintf(text, sizeof text, "%s %-12s%37d Listed, %d in Shop", date.c_str(), label.c_str(),
                  log.in_shop_lines.count + log.completed_lines.count, shoplog::count_in_shop(log));
    return text;
}

std::string completed_today_text(int completed_count) {
    char text[64];
    // Only 1 takes the singular: "0 Vehicles", "1 Vehicle", "2 Vehicles".
    std::snprintf(text, sizeof text, "%d Vehicle%s completed Today:", completed_count,
                  completed_count == 1 ? "" : "s");
    return text;
}

std::string format_in_shop_line(Program& program, int index) {
    const shoplog::LineList& lines = program.shop_log.in_shop_lines;
    // An index outside the list gives an empty text instead of an invalid read.
    if (index < 0 || index >= lines.count) return {};
    return shoplog::format_line(lines[index]);
}

std::string format_completed_line(Program& program, int index) {
    const shoplog::LineList& lines = program.shop_log.completed_lines;
    if (lines.count == 0 || index < 0 || index >= lines.count) return {};
    return shoplog::format_line(lines[index]);
}

void draw_main_screen(Program& program) {
    tui::Tui& ui = *program.ui;
    const tui::ColourScheme& k = ui.screen.colours;
    const tui::PointerHidden hidden(ui);
    const tui::TextStateScope saved(ui);
    tui::set_cursor_shape(ui, tui::CURSOR_HIDDEN);

    // The band covers rows 1 to 5 and goes first, because the heading and the header panel are
    // painted over it.
    tui::draw_top_band(ui, 1, 1, FIRST_PANE_ROW - 1, 80);

    tui::set_text_window(ui, COLUMN_HEADING_ROW, 1, COLUMN_HEADING_ROW, 80);
    tui::set_background_colour(ui, k.band_bg);
    tui::set_text_colour(ui, k.heading_fg);
    tui::write_text(ui, column_heading());

    // The separator clears its whole row, so the completion time at column 64 has to follow it.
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
    // Positions count from 1 within the window, so screen row 4 in a window starting at row 2 is 4
    // - 2 + 1 = 3.
    tui::set_text_position(ui, LOCATION_ROW - HEADER_ROW + 1, 1);
    tui::print_centred(ui, location_text(program.config));

    // Comes last because the bar's row 3 lies inside the header panel, which was cleared above.
    tui::install_menu_bar(ui, MENU_BAR_ROW, -1, MAIN_MENU_BAR, MAIN_SHORTCUTS);
}

}  // namespace app
