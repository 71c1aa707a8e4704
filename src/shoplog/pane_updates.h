#pragma once
// What the shop log's screens do to the two panes after a list changed: the pane's count
// follows its list, the selection walks to a line, a notice waits for a key.

#include <string_view>

#include "shoplog/shop_log.h"
#include "shoplog/shop_screens.h"
#include "tui/list_window.h"

namespace shoplog {

// The line list a pane shows.
LineList& list_of(ShopScreens& s, const tui::ListWindow& pane);

// Moves the pane's selection one line at a time (ListOp::up, ListOp::down) until it rests on index.
void select_line(tui::Tui& ui, tui::ListWindow& pane, int index);

// The screen row of the pane's selected line.
int selected_row(const tui::ListWindow& pane);

// The selected line drawn highlighted or plain, with the text window set to the pane.
void draw_selected_line(tui::Tui& ui, tui::ListWindow& pane, bool highlighted);

// A centred box of the text's lines ('\n' separates them) and "Press any key to continue...",
// with a 440 Hz tone, until a key or a click: the notice of a refused command.
void show_notice(tui::Tui& ui, std::string_view text);

}  // namespace shoplog
