#pragma once
// The main screen: the top band and header panel with the form date and the counts, the
// menu bar, the column heading, the separator between the panes with the selected
// completion time, and the line formatters of the two panes.

#include <string>
#include <string_view>

#include "app/program.h"
#include "kvdslg_version.h"

namespace app {

inline constexpr char MAIN_SCREEN_TITLE[] = " ****  KV DSLG  **** ";
// The title while another DSLG holds the data directory and this one only looks.
inline constexpr char MAIN_SCREEN_READ_ONLY_TITLE[] = " ****  KV DSLG  Read Only  **** ";
inline constexpr std::string_view VERSION_TITLE = " KV DSLG Version " KVDSLG_VERSION " ";
inline constexpr int HEADER_ROW = 2;
inline constexpr int LOCATION_ROW = 4;
inline constexpr int COLUMN_HEADING_ROW = 5;
inline constexpr int FIRST_PANE_ROW = 6;
// The completion time of the selected completed line sits at the right of the separator.
inline constexpr int COMPLETION_TIME_COLUMN = 64;

// The rows and colours of one pane.
struct PaneGeometry {
    std::int16_t top = 0;
    std::int16_t left = 1;
    std::int16_t bottom = 0;
    std::int16_t right = 79;
    std::int16_t text_colour = 0;
    std::int16_t background = 0;
    std::int16_t cursor_text_colour = 0;
    std::int16_t cursor_background = 0;
    friend bool operator==(const PaneGeometry&, const PaneGeometry&) = default;
};

// The two panes on a screen of that many rows (25 or more): the upper one from row 6 to c,
// the separator on c + 1, the lower one from c + 2 to the last row.
struct PaneLayout {
    PaneGeometry upper;
    PaneGeometry lower;
    int separator_row = 0;
    friend bool operator==(const PaneLayout&, const PaneLayout&) = default;
};
PaneLayout pane_layout(int screen_rows, const tui::ColourScheme& colours);

// Places both list windows and the separator on the screen as it is now.
void place_panes(Program& program);

// Row 5: the column titles separated by vertical lines (72 characters).
std::string column_heading();
// Row 2 without the last-saved stamp: form date, day label, "Listed" and "in Shop" counts.
std::string header_line(Program& program);
// "%d Vehicle%s completed Today:".
std::string completed_today_text(int completed_count);

// The line text of each pane; empty without lines.
std::string format_in_shop_line(Program& program, int index);
std::string format_completed_line(Program& program, int index);
// The vehicle and completion time of the selected completed line in the separator (after
// the lower pane's cursor line is drawn); nothing without completed lines.
void draw_selected_completion_time(Program& program);

// Rows 1 to 5, the separator and the menu bar; the panes' lines are the list windows' own.
void draw_main_screen(Program& program);

}  // namespace app
