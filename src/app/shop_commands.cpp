/*
 * Runs the shop log's screens for the menu commands and does the main screen's share around them.
 * Each handler builds a short-lived ShopCommand, passes its screens to one shop log function, and
 * then settles focus, redrawing and the unsaved mark from the result or from the line counts. The
 * handlers share the program's active pane and lists, and need the toolkit to exist already.
 */
#include "app/shop_commands.h"

#include "app/directory_access.h"
#include "app/help_texts.h"
#include "app/main_loop.h"
#include "app/print_commands.h"
#include "app/screen_file_reporter.h"
#include "app/search_commands.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace app {
namespace {

// The shop screens' view of the program, for one command.
struct ShopCommand {
    explicit ShopCommand(Program& program)
        : reporter(*program.ui),
          screens{*program.ui,
                  program.shop_log,
                  program.config,
                  program.files,
                  program.clock,
                  program.main_screen.in_shop_window,
                  program.main_screen.completed_window,
                  program.main_screen.active_list,
                  reporter,
                  [&program](std::string_view vehicle_number) {
                      // The lookup and the write check run when a screen calls them, so they see
                      // the program's state at that moment.
                      lookup_vehicle(program, vehicle_number);
                  },
                  [&program] { return may_write_data_files(program); }} {}

    // Must stay declared before screens: members are initialised in declaration order, and screens
    // is built with this reporter.
    ScreenFileReporter reporter;
    shoplog::ShopScreens screens;
};

// A sort recomputes the in-shop day counts whichever pane it sorts (a new day may have
// begun), so the upper pane is drawn again too when the lower one was sorted.
void redraw_sorted_pane(Program& program, tui::ListWindow& pane) {
    tui::list_update(*program.ui, pane, tui::ListOp::redraw);
    tui::ListWindow& in_shop = program.main_screen.in_shop_window;
    if (&pane != &in_shop) tui::list_update(*program.ui, in_shop, tui::ListOp::redraw);
    // A new line order or new day counts are a change still to be saved.
    program.shop_log.data_saved = false;
}

}  // namespace

void run_add_vehicle(Program& program, const tui::Event&) {
    ShopCommand command(program);
    shoplog::add_veh(command.screens);
}

void run_edit_line(Program& program, const tui::Event&) {
    ShopCommand command(program);
    shoplog::edit_line(command.screens, *program.main_screen.active_list);
}

void run_delete_line(Program& program, const tui::Event&) {
    ShopCommand command(program);
    shoplog::complete_line(command.screens);
    // Tests the list as it now stands: when the last in-shop line is completed, the count goes
    // from 1 to 0 and the focus leaves the empty pane. The undo below mirrors this for the
    // completed pane.
    if (!program.main_screen.lower_active() && program.shop_log.in_shop_lines.count == 0) {
        switch_pane(program);
    }
}

void run_undo_deletion(Program& program, const tui::Event&) {
    ShopCommand command(program);
    shoplog::restore_line(command.screens);
    if (program.main_screen.lower_active() && program.shop_log.completed_lines.count == 0) {
        switch_pane(program);
    }
}

void run_sort_menu(Program& program, const tui::Event& ev) {
    ShopCommand command(program);
    tui::ListWindow& pane = *program.main_screen.active_list;
    // One row below the event and one column to its left: an event at row 1, column 10 gives row
    // 2, column 9.
    const tui::TextPosition below_title{ev.ev_row + 1, ev.ev_col - 1};
    if (shoplog::sort_list(command.screens, below_title, pane)) {
        redraw_sorted_pane(program, pane);
    }
}

void run_sort_by_days(Program& program, const tui::Event&) {
    ShopCommand command(program);
    tui::ListWindow& pane = *program.main_screen.active_list;
    // Set before the call, because no menu position is passed from which an order could be chosen.
    program.shop_log.current_sort_order = shoplog::SortOrder::days_in_shop;
    shoplog::sort_list(command.screens, std::nullopt, pane);
    redraw_sorted_pane(program, pane);
}

void run_adjust_days(Program& program, const tui::Event&) {
    tui::Tui& ui = *program.ui;
    ui.events.help_context = ADJUST_DAYS_HELP;
    // '+' and '-' must reach the choice list instead of adding or completing a line.
    tui::remove_menu_bar(ui);
    ShopCommand command(program);
    if (shoplog::adjust_days(command.screens)) {
        tui::list_update(ui, program.main_screen.in_shop_window, tui::ListOp::redraw);
        program.shop_log.data_saved = false;
    }
}

void run_daily_close(Program& program, const tui::Event&) {
    // Asked before anything of the closeout starts, so a false answer leaves both lists as they
    // were.
    if (!print_before_closeout(program)) return;
    ShopCommand command(program);
    // A closeout that reports success puts the focus back on the in-shop pane; otherwise it stays
    // where it was.
    if (shoplog::daily_closeout(command.screens) && program.main_screen.lower_active()) {
        switch_pane(program);
    }
}

}  // namespace app
