#pragma once
// The commands carried out by the shop log's screens: add, edit, complete, restore, the two
// sorts, Adjust Days and the daily closeout, with what the main screen does around them
// (the focus rules, the pane redraw after a sort, data_saved).

#include "app/program.h"
#include "shoplog/shop_screens.h"
#include "tui/events.h"

namespace app {

void run_add_vehicle(Program& program, const tui::Event& ev);    // 202
void run_edit_line(Program& program, const tui::Event& ev);      // 203
void run_delete_line(Program& program, const tui::Event& ev);    // 204
void run_undo_deletion(Program& program, const tui::Event& ev);  // 201
void run_sort_menu(Program& program, const tui::Event& ev);      // 400
void run_sort_by_days(Program& program, const tui::Event& ev);   // 401
void run_adjust_days(Program& program, const tui::Event& ev);    // 103
void run_daily_close(Program& program, const tui::Event& ev);    // 106

}  // namespace app
