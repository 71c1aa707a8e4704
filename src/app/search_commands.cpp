/*
 * Connects the main screen to the searches and the vehicle lookup by handing each the parts of the
 * program it works on. The history search and lookup handlers are thin layers over functions the
 * stand-alone modes call too, so each caller reports a missing history file in its own way.
 */
#include "app/search_commands.h"

#include "app/main_loop.h"
#include "search/form_search.h"
#include "search/history_search.h"
#include "search/search_screen.h"
#include "search/standard_printer.h"
#include "tui/tui.h"
#include "vehicle/vehicle_lookup.h"

namespace app {

void run_find_current(Program& program, const tui::Event&) {
    MainScreenState& s = program.main_screen;
    // The callback lets the search move the focus through switch_pane, as the other commands do.
    search::FormPanes panes{s.in_shop_window, s.completed_window, s.active_list,
                            [&program] { switch_pane(program); }};
    search::search_current_form(*program.ui, program.shop_log, panes, program.form_search);
}

bool history_search(Program& program) {
    search::PortStandardPrinter printer(*program.ui, program.files, program.device_root);
    return search::search_history(*program.ui, program.files, program.config, &printer);
}

void run_search_past(Program& program, const tui::Event&) {
    if (history_search(program)) return;
    const auto& lines = search::SEARCH_FILE_MISSING_LINES;
    tui::help_box(*program.ui, tui::BoxLines(lines.begin(), lines.end()));
}

std::string_view selected_vehicle_number(const Program& program) {
    const MainScreenState& s = program.main_screen;
    const tui::ListWindow& pane = *s.active_list;
    const shoplog::LineList& lines =
        s.lower_active() ? program.shop_log.completed_lines : program.shop_log.in_shop_lines;
    // The index is checked against the line list itself before it is used: with 3 lines, 0 to 2
    // pass, while -1 or 3 gives the empty text that makes the lookup ask for a number.
    if (tui::list_count(pane) == 0 || pane.lw_index < 0 || pane.lw_index >= lines.count) return {};
    return shoplog::slot_text(lines[pane.lw_index].vehicle_number);
}

void lookup_vehicle(Program& program, std::string_view vehicle_number) {
    vehicle::VehicleLookup lookup{*program.ui, program.config, program.files, program.lookup};
    vehicle::lookup_vehicle(lookup, vehicle_number);
}

void run_vehicle_lookup(Program& program, const tui::Event&) {
    lookup_vehicle(program, selected_vehicle_number(program));
}

}  // namespace app
