/*
 * Connects the panes to their line lists and draws what follows a change. select_line steps the
 * selection through list_update rather than setting the index itself, and draw_selected_line
 * redraws just the selected line. show_notice splits its text into box lines and adds the key
 * prompt.
 */
#include "shoplog/pane_updates.h"

#include <string>

#include "tui/message_box.h"
#include "tui/scopes.h"
#include "tui/screen.h"

namespace shoplog {

LineList& list_of(ShopScreens& s, const tui::ListWindow& pane) {
    return &pane == &s.completed_pane ? s.log.completed_lines : s.log.in_shop_lines;
}

void select_line(tui::Tui& ui, tui::ListWindow& pane, int index) {
    // The count bound ends the walk when index is too large: 12 in a five-line pane stops at 4.
    while (pane.lw_index < index && pane.lw_index < tui::list_count(pane) - 1)
        tui::list_update(ui, pane, tui::ListOp::down);
    while (pane.lw_index > index && pane.lw_index > 0)
        tui::list_update(ui, pane, tui::ListOp::up);
}

int selected_row(const tui::ListWindow& pane) {
    // The cursor row counts from 1: with the pane's top at 5, cursor row 1 is screen row 5.
    return pane.lw_top + pane.lw_cursor_row - 1;
}

void draw_selected_line(tui::Tui& ui, tui::ListWindow& pane, bool highlighted) {
    const tui::TextStateScope saved(ui);
    tui::set_text_window(ui, pane.lw_top, pane.lw_left, pane.lw_bottom, pane.lw_right);
    if (highlighted) {
        tui::draw_cursor_line(ui, pane);
    } else {
        tui::draw_list_line(ui, pane);
    }
}

void show_notice(tui::Tui& ui, std::string_view text) {
    tui::BoxLines lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // With no further newline, npos as the length takes the rest; empty text still gives one
        // empty line.
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    lines.emplace_back();
    lines.emplace_back("^Press any key to continue...");
    tui::notice_box(ui, lines, {440});  // something was refused
}

}  // namespace shoplog
