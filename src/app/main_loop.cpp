/*
 * Takes events from the queue one at a time and turns them into selection moves, focus changes and
 * commands. The menu bar sees each dispatched event first, and what it leaves goes to the key,
 * click, command or Shift handling. Clicks on lines can post command events, which come back
 * through the queue instead of running inside the click. The handlers share the active list
 * pointer in the main screen state, so focus has to move before a click acts on the other pane.
 */
#include "app/main_loop.h"

#include "app/commands.h"
#include "app/main_screen.h"
#include "app/menu_tables.h"
#include "tui/auto_repeat.h"
#include "tui/list_window.h"
#include "tui/scopes.h"
#include "tui/tui.h"

namespace app {
namespace {

// The pane whose rows hold a screen row, or none.
tui::ListWindow* pane_at_row(MainScreenState& s, int row) {
    // The separator row and the rows above the upper pane belong to neither window, so a click
    // there gives null.
    for (tui::ListWindow* w : {&s.in_shop_window, &s.completed_window}) {
        if (row >= w->lw_top && row <= w->lw_bottom) return w;
    }
    return nullptr;
}

// Thumb rows count from the arrow at the top as 0: with the top at row 6, thumb row 1 is screen
// row 7.
int thumb_screen_row(const tui::ListWindow& w) {
    return w.lw_thumb_row + w.lw_top;
}

// Cursor rows count from 1, hence the -1: with the top at row 6, cursor row 1 is screen row 6.
int cursor_screen_row(const tui::ListWindow& w) {
    return w.lw_top + w.lw_cursor_row - 1;
}

// Also true for an empty list, where the index is compared with -1, so a move down then beeps.
bool at_last_line(const tui::ListWindow& w) {
    return w.lw_index >= tui::list_count(w) - 1;
}

// The arrows repeat while the button is held; the other rows of the track differ between the
// panes: the upper pane jumps to its ends or walks its thumb to the row, the lower pages.
void scroll_bar_click(Program& program, tui::ListWindow& w, int row, bool upper) {
    tui::Tui& ui = *program.ui;
    const bool second_row = row == w.lw_top + 1;
    const bool second_to_last_row = row == w.lw_bottom - 1;
    // The arrow rows are tested first, then their neighbours. On a 25-row screen the lower pane
    // has rows 21 to 25: 21 and 25 are arrows, 22 pages up, 24 pages down, and only 23 is compared
    // with the thumb.
    if (row == w.lw_top || row == w.lw_bottom) {
        const tui::ListOp op = row == w.lw_top ? tui::ListOp::up : tui::ListOp::down;
        while (auto_repeat_step(program))
            tui::list_update(ui, w, op);
    } else if (second_row) {
        tui::list_update(ui, w, upper ? tui::ListOp::home : tui::ListOp::page_up);
    } else if (second_to_last_row) {
        tui::list_update(ui, w, upper ? tui::ListOp::end : tui::ListOp::page_down);
    } else if (!upper) {
        // A click on the thumb itself does nothing.
        if (row > thumb_screen_row(w)) {
            tui::list_update(ui, w, tui::ListOp::page_down);
        } else if (row < thumb_screen_row(w)) {
            tui::list_update(ui, w, tui::ListOp::page_up);
        }
    } else if (tui::list_count(w) > 0) {
        // One line down can move the thumb past several rows in a short list. The loop then stops
        // beyond the clicked row and the next one steps back up. The index tests end both walks
        // when the thumb cannot reach the row.
        while (row > thumb_screen_row(w) && !at_last_line(w))
            tui::list_update(ui, w, tui::ListOp::down);
        while (row < thumb_screen_row(w) && w.lw_index > 0)
            tui::list_update(ui, w, tui::ListOp::up);
    }
}

void post_command(tui::Tui& ui, std::uint16_t command) {
    tui::Event ev;
    ev.ev_type = tui::EventType::command;
    ev.ev_code = command;
    tui::push_event(ui, ev);
}

// A key that moves the selection, or a 200 Hz tone when it would move past that end.
void move_or_beep(Program& program, tui::ListOp op, bool at_end) {
    // The caller works out at_end from the active list, the same list that is moved here.
    tui::Tui& ui = *program.ui;
    if (at_end) {
        tui::beep(ui, PANE_END_HZ);
    } else {
        tui::list_update(ui, *program.main_screen.active_list, op);
    }
}

}  // namespace

void main_loop(Program& program) {
    tui::Tui& ui = *program.ui;
    tui::Event ev;
    for (;;) {
        // Each turn expects a region depth of 0, so a handler must have closed the regions it
        // opened before it returns.
        tui::check_region_depth(ui, 0);
        // Set for this wait alone; a wait inside a handler, such as the one after the version
        // title, runs with the flag false.
        ui.events.main_loop_waiting = true;
        const tui::EventType type = tui::wait_event(ui, ev);
        ui.events.main_loop_waiting = false;
        if (type == tui::EventType::quit) return;
        dispatch_event(program, ev);
    }
}

void dispatch_event(Program& program, tui::Event& ev) {
    // A nonzero result means the bar has used the event, so a key it takes never reaches the
    // unknown-key tone below.
    if (tui::menu_bar_event(*program.ui, ev) != 0) return;
    switch (ev.ev_type) {
        case tui::EventType::key:
            handle_main_key(program, ev);
            break;
        case tui::EventType::mouse:
            handle_pane_click(program, ev);
            break;
        case tui::EventType::command:
            run_command(program, ev);
            break;
        case tui::EventType::shift:
            if (ev.ev_shift & (platform::SHIFT_RIGHT | platform::SHIFT_LEFT)) switch_pane(program);
            break;
        default:
            break;
    }
}

void handle_main_key(Program& program, const tui::Event& ev) {
    tui::Tui& ui = *program.ui;
    // Stays bound to the pane that was active on entry, even after switch_pane, so the Tab case
    // must not use it afterwards.
    const tui::ListWindow& w = *program.main_screen.active_list;
    switch (ev.ev_code) {
        case tui::KEY_TAB:
        case tui::KEY_SHIFT_TAB:
            switch_pane(program);
            break;
        case platform::KEY_CTRL_V:
            tui::show_title(ui, VERSION_TITLE);
            tui::wait_key_or_click(ui);
            break;
        case tui::KEY_HOME:
            tui::list_update(ui, *program.main_screen.active_list, tui::ListOp::home);
            break;
        case tui::KEY_END:
            tui::list_update(ui, *program.main_screen.active_list, tui::ListOp::end);
            break;
        case tui::KEY_UP:
            move_or_beep(program, tui::ListOp::up, w.lw_index == 0);
            break;
        case tui::KEY_PGUP:
            move_or_beep(program, tui::ListOp::page_up, w.lw_index == 0);
            break;
        case tui::KEY_DOWN:
            move_or_beep(program, tui::ListOp::down, at_last_line(w));
            break;
        case tui::KEY_PGDN:
            move_or_beep(program, tui::ListOp::page_down, at_last_line(w));
            break;
        // Code 0 stands for no key and passes without a tone.
        case 0:
            break;
        default:
            tui::beep(ui, UNKNOWN_KEY_HZ);
            break;
    }
}

void handle_pane_click(Program& program, const tui::Event& ev) {
    if (ev.ev_type != tui::EventType::mouse || !(ev.ev_buttons & platform::MOUSE_LEFT)) return;
    MainScreenState& s = program.main_screen;
    tui::ListWindow* pane = pane_at_row(s, ev.ev_row);
    if (!pane) return;
    // The focus stays put if the clicked pane is empty. For a pane with lines it moves now, so
    // that a command posted below finds the clicked pane active when it runs.
    if (pane != s.active_list) switch_pane(program);
    const bool upper = pane == &s.in_shop_window;

    if (ev.ev_col == tui::SCROLL_BAR_COLUMN) {
        scroll_bar_click(program, *pane, ev.ev_row, upper);
        return;
    }
    if (tui::list_count(*pane) == 0) return;
    tui::Tui& ui = *program.ui;
    if (ev.ev_code == 1) {
        // The command is posted before any move to the clicked row, so it works on the selection
        // as it stands.
        post_command(ui, CMD_EDIT_LINE);
    } else if (ev.ev_buttons & platform::MOUSE_RIGHT) {
        // Reached only with the left button down too, because the first test turns away events
        // without it.
        post_command(ui, upper ? CMD_DELETE_LINE : CMD_UNDO_DELETION);
    } else {
        // Walks line by line until the cursor meets the clicked row; a click below the last line
        // ends on the last line.
        while (ev.ev_row > cursor_screen_row(*pane) && !at_last_line(*pane))
            tui::list_update(ui, *pane, tui::ListOp::down);
        while (ev.ev_row < cursor_screen_row(*pane) && pane->lw_index > 0)
            tui::list_update(ui, *pane, tui::ListOp::up);
    }
}

bool auto_repeat_step(Program& program) {
    return tui::auto_repeat_step(*program.ui, program.main_screen.repeat);
}

void switch_pane(Program& program) {
    MainScreenState& s = program.main_screen;
    // An empty target pane refuses the focus before any colour or screen state is touched.
    if (!s.lower_active()) {
        if (program.shop_log.completed_lines.count == 0) return;
        s.active_list = &s.completed_window;
    } else {
        if (program.shop_log.in_shop_lines.count == 0) return;
        s.active_list = &s.in_shop_window;
    }
    tui::Tui& ui = *program.ui;
    const tui::ColourScheme& k = ui.screen.colours;
    // Focus shows in the text colour of the cursor line alone, so both colours are set and both
    // lines redrawn.
    s.in_shop_window.lw_cursor_fg = s.lower_active() ? k.list_fg : k.cursor_fg;
    s.completed_window.lw_cursor_fg = s.lower_active() ? k.cursor_fg : k.list_fg;
    // Both guards need names: an unnamed one would end at once instead of lasting through the
    // drawing.
    const tui::PointerHidden hidden(ui);
    const tui::TextStateScope saved(ui);
    tui::draw_cursor_line(ui, s.completed_window);
    tui::draw_cursor_line(ui, s.in_shop_window);
}

}  // namespace app
