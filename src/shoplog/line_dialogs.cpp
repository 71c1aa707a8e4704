// Add vehicle, Edit line, Delete line and Undo deletion: the questions around the entry
// form and the completion time, over the list moves of line_operations.

#include <cstring>
#include <new>
#include <string>

#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/field_hooks.h"
#include "shoplog/help_texts.h"
#include "shoplog/line_operations.h"
#include "shoplog/pane_updates.h"
#include "shoplog/shop_screens.h"
#include "tui/events.h"
#include "tui/input_dialog.h"
#include "tui/message_box.h"
#include "tui/scopes.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

// Row of the boxes put up by ask(); the completion and undo boxes are placed from the selected
// line's row instead.
constexpr int QUESTION_ROW = 6;
constexpr char INFORMATION_OK[] = "Is Information OK?";
constexpr char REENTER[] = "   Reenter?   ";
constexpr char ADD_TITLE[] = " Adding a New Vehicle ";
constexpr char EDIT_TITLE[] = " Editing Existing Line ";
constexpr char DELETE_TITLE[] = " Delete Line ";
constexpr char UNDO_TITLE[] = " Undo a Deletion ";
// Written from column 1 of the header panel.
constexpr char ADD_MEMORY_ERROR[] = "Memory Allocation Error\n { add_veh() }";
// Upper case, digits only, and the first typed character replaces the default time.
constexpr std::uint16_t COMPLETION_TIME_FLAGS = tui::FF_UPPER | tui::FF_DIGITS | tui::FF_PRESELECT;
constexpr int COMPLETION_TIME_CHARS = 4;

// The header panel (rows 2 to 4) as the window, in its colours.
void header_panel(tui::Tui& ui) {
    // Text positions count from this window afterwards, so row 1 is screen row 2.
    tui::set_text_window(ui, 2, 2, 4, 79);
    tui::set_text_colour(ui, ui.screen.colours.header_fg);
    tui::set_background_colour(ui, ui.screen.colours.header_bg);
}

void wait_for_escape(tui::Tui& ui) {
    tui::Event ev;
    for (;;) {
        const tui::EventType type = tui::wait_event(ui, ev);
        // Quit ends the wait just as Esc does, so a closing program is not held here. Other events
        // are dropped.
        if (type == tui::EventType::quit ||
            (type == tui::EventType::key && ev.ev_code == tui::KEY_ESC))
            return;
    }
}

// The full in-shop list at Add: three centred rows in the header panel until Esc.
void refuse_101st_line(tui::Tui& ui) {
    header_panel(ui);
    tui::clear_window(ui);
    int row = 1;
    for (std::string_view text : IN_SHOP_FULL_LINES) {
        // Each row is placed by its own position, so a newline at the end of the text is cut
        // before it is centred.
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        tui::set_text_position(ui, row++, 1);
        tui::print_centred(ui, text);
    }
    wait_for_escape(ui);
}

int ask(tui::Tui& ui, tui::HelpText help, const char* question) {
    // This replaces the form's help, so the loops in add_veh and edit_line set LINE_FORM_HELP
    // again on each pass.
    ui.events.help_context = help;
    return tui::message_box(ui, QUESTION_ROW, -1, {question}, tui::YES_NO_BUTTONS);
}

// "Is Information OK?" answered No: whether to show the form again.
bool reenter(tui::Tui& ui) {
    return ask(ui, REENTER_HELP, REENTER) == 'Y';
}

}  // namespace

// Alternates between the form and its questions until the line is added or given up. The list
// stays untouched until add_line, so leaving earlier has nothing to undo but the highlight.
void add_veh(ShopScreens& s) {
    tui::Tui& ui = s.ui;
    const tui::TextStateScope saved(ui);
    header_panel(ui);
    // Room is checked before the form opens, so nobody types a line that cannot be stored.
    if (s.log.in_shop_lines.full()) {
        refuse_101st_line(ui);
        return;
    }
    tui::show_title(ui, ADD_TITLE);
    const bool had_lines = s.log.in_shop_lines.count > 0;
    // The highlight is taken off while the form is in use. An empty list has no selected line to
    // draw, hence had_lines.
    if (had_lines) draw_selected_line(ui, s.in_shop_pane, false);

    // Declared outside the loop so that a second pass shows what was typed in the first.
    VehicleLine line{};
    bool added = false;
    for (;;) {
        ui.events.help_context = LINE_FORM_HELP;
        edit_line_form(s, line);
        // A form left blank ends the work without a question.
        if (line_is_blank(line)) break;
        const int answer = ask(ui, INFORMATION_OK_HELP, INFORMATION_OK);
        if (answer == 'Y') {
            // The start value is a placeholder: when add_line throws, the handler breaks out
            // before moved.index is read, and added stays false so that the old highlight comes
            // back.
            LineMoveResult moved{LineMove::no_such_line};
            try {
                moved = add_line(s.log, line, s.clock);
            } catch (const std::bad_alloc&) {
                header_panel(ui);
                tui::set_text_position(ui, 1, 1);
                tui::write_text(ui, ADD_MEMORY_ERROR);
                tui::wait_key_or_click(ui);
                break;
            }
            // The pane is redrawn with the new line in it first, then the selection goes to the
            // index add_line reported.
            tui::list_update(ui, s.in_shop_pane, tui::ListOp::redraw);
            select_line(ui, s.in_shop_pane, moved.index);
            added = true;
            break;
        }
        // Going round again takes No here and then Yes to Reenter; closing either box without an
        // answer gives the line up.
        if (answer != 'N' || !reenter(ui)) break;
    }
    if (!added && had_lines) draw_selected_line(ui, s.in_shop_pane, true);
}

// Works on either list, whichever the pane shows. The form edits a copy, and the stored line
// changes in apply_line_edit after a Yes.
void edit_line(ShopScreens& s, tui::ListWindow& pane) {
    tui::Tui& ui = s.ui;
    LineList& list = list_of(s, pane);
    // The upper test also covers an empty list, where index 0 is not below count 0.
    if (pane.lw_index < 0 || pane.lw_index >= list.count) return;
    VehicleLine& line = list[pane.lw_index];
    const tui::TextStateScope saved(ui);
    tui::show_title(ui, EDIT_TITLE);
    header_panel(ui);

    VehicleLine working = line;
    for (;;) {
        ui.events.help_context = LINE_FORM_HELP;
        edit_line_form(s, working);
        // Compared with the stored line on each pass, so an edit that has been typed back to the
        // old values ends without a question.
        if (!line_edit_changed(line, working)) return;
        const int answer = ask(ui, INFORMATION_OK_HELP, INFORMATION_OK);
        if (answer == 'Y') {
            apply_line_edit(s.log, line, working);
            break;
        }
        if (answer != 'N') return;
        if (!reenter(ui)) break;
    }
    if (list.count == 1) {
        tui::list_update(ui, pane, tui::ListOp::redraw);
    } else {
        draw_selected_line(ui, pane, true);
    }
}

// Asks for the completion time, then leaves the move itself to the complete_line overload that
// takes the log.
void complete_line(ShopScreens& s) {
    tui::Tui& ui = s.ui;
    const int index = s.in_shop_pane.lw_index;
    if (index < 0 || index >= s.log.in_shop_lines.count) return;
    ui.events.help_context = COMPLETE_LINE_HELP;
    tui::show_title(ui, DELETE_TITLE);
    // This refers into the in-shop list, so it must not be used once the move below has taken the
    // line out.
    const VehicleLine& line = s.log.in_shop_lines[index];
    // A full completed list stops a line with content; a blank one still goes on to the dialog.
    if (s.log.completed_lines.full() && !line_is_blank(line)) {
        show_notice(ui, COMPLETE_LIST_FULL_NOTICE);
        return;
    }

    char answer[COMPLETION_TIME_CHARS + 1] = {};
    const std::string now = tkds_time_now(s.clock);
    // strncpy adds no null when the time fills all four characters; the zeroed fifth byte of
    // answer ends the text.
    std::strncpy(answer, now.c_str(), COMPLETION_TIME_CHARS);
    // The hook must be in place before the dialog runs, so that F9 and keypad + put in the time
    // there as in the form. It lasts until the function returns.
    const tui::FieldKeyHookScope hook(ui, time_field_hook(s.clock));
    const int result =
        tui::text_input_dialog(ui, selected_row(s.in_shop_pane) + 1, -1, {complete_prompt(line)},
                               answer, COMPLETION_TIME_CHARS, COMPLETION_TIME_FLAGS);
    if (result == tui::DIALOG_CONFIRMED) {
        complete_line(s.log, index, answer);
        // The in-shop pane is refitted because its list may now be shorter, and the completed pane
        // goes to its end.
        tui::list_update(ui, s.in_shop_pane, tui::ListOp::refit);
        tui::list_update(ui, s.completed_pane, tui::ListOp::end);
    }
}

// The reverse of complete_line: the selected completed line goes back to the in-shop list, once
// room there and a Yes are certain.
void restore_line(ShopScreens& s) {
    tui::Tui& ui = s.ui;
    const int index = s.completed_pane.lw_index;
    if (index < 0 || index >= s.log.completed_lines.count) return;
    ui.events.help_context = UNDO_HELP;
    tui::show_title(ui, UNDO_TITLE);
    if (s.log.in_shop_lines.full()) {
        show_notice(ui, RESTORE_LIST_FULL_NOTICE);
        return;
    }
    // The question is built from the line while it is still in the completed list; the move comes
    // after the answer.
    const std::string question = restore_question(s.log.completed_lines[index]);
    if (tui::message_box(ui, selected_row(s.completed_pane) - 6, -1, {question},
                         tui::YES_NO_BUTTONS) != 'Y')
        return;
    const LineMoveResult moved = restore_line(s.log, index, s.clock);
    tui::list_update(ui, s.in_shop_pane, tui::ListOp::redraw);
    // The selection follows the line to the index where the move put it, which is known after the
    // move alone.
    select_line(ui, s.in_shop_pane, moved.index);
    tui::list_update(ui, s.completed_pane, tui::ListOp::refit);
}

}  // namespace shoplog
