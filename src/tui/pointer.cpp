// The mouse pointer. The platform reports the pointer in screen cells; show and hide
// requests are passed on only when they change, so repeated hides count as one.

#include "tui/tui.h"

namespace tui {
namespace {

// Initialises on first use. A missing mouse is not asked for again, as pointer_init sets
// initialised before it checks.
bool ready(Tui& ui) {
    if (!ui.events.mouse.initialised) pointer_init(ui);
    return ui.events.mouse.present;
}

// Hide, hide, show on a visible pointer adds two to requests_passed, not three.
void request_pointer(Tui& ui, bool show) {
    MouseTracking& m = ui.events.mouse;
    if (m.show_requested == show) return;
    m.show_requested = show;
    ++m.requests_passed;
}

}  // namespace

bool pointer_init(Tui& ui) {
    MouseTracking& m = ui.events.mouse;
    m.initialised = true;
    m.present = ui.terminal.mouse_present();
    if (!m.present) return false;
    m.show_requested = true;
    ++m.requests_passed;
    // This baseline makes the first pointer_poll report only what changed since initialisation.
    m.last = ui.terminal.mouse_state();
    return true;
}

// The outputs are written only when it returns true; an unchanged state leaves the caller's
// variables as they were.
bool pointer_poll(Tui& ui, int& col, int& row, unsigned& buttons) {
    if (!ready(ui)) return false;
    const platform::MouseState now = ui.terminal.mouse_state();
    if (now == ui.events.mouse.last) return false;
    ui.events.mouse.last = now;
    col = now.col;
    row = now.row;
    buttons = now.buttons;
    return true;
}

// Leaves mouse.last alone, unlike pointer_poll, so reading here does not use up a change that the
// next poll would report.
bool pointer_read(Tui& ui, int& col, int& row, unsigned& buttons) {
    if (!ready(ui)) return false;
    const platform::MouseState now = ui.terminal.mouse_state();
    col = now.col;
    row = now.row;
    buttons = now.buttons;
    return true;
}

bool pointer_show(Tui& ui) {
    if (!ready(ui)) return false;
    request_pointer(ui, true);
    return true;
}

bool pointer_hide(Tui& ui) {
    if (!ready(ui)) return false;
    request_pointer(ui, false);
    return true;
}

bool pointer_move_to(Tui& ui, int col, int row) {
    if (!ready(ui)) return false;
    ui.terminal.move_mouse(col, row);
    return true;
}

}  // namespace tui
