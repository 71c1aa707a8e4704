// The mouse pointer. The platform reports the pointer in screen cells; show and hide
// requests are passed on only when they change, so repeated hides count as one.

#include "tui/tui.h"

namespace tui {
namespace {

bool ready(Tui& ui) {
    if (!ui.events.mouse.initialised) pointer_init(ui);
    return ui.events.mouse.present;
}

void request_pointer(Tui& ui, bool show) {
    MouseTracking& m = ui.events.mouse;
    if (m.show_requested == show) return;
    m.show_requested = show;
    ++m.requests_passed;
}

}  // namespace

int pointer_init(Tui& ui) {
    MouseTracking& m = ui.events.mouse;
    m.initialised = true;
    m.present = ui.terminal.mouse_present();
    if (!m.present) return 0;
    m.show_requested = true;
    ++m.requests_passed;
    m.last = ui.terminal.mouse_state();
    return 1;
}

int pointer_poll(Tui& ui, int& col, int& row, unsigned& buttons) {
    if (!ready(ui)) return 0;
    const platform::MouseState now = ui.terminal.mouse_state();
    if (now == ui.events.mouse.last) return 0;
    ui.events.mouse.last = now;
    col = now.col;
    row = now.row;
    buttons = now.buttons;
    return 1;
}

int pointer_read(Tui& ui, int& col, int& row, unsigned& buttons) {
    if (!ready(ui)) return 0;
    const platform::MouseState now = ui.terminal.mouse_state();
    col = now.col;
    row = now.row;
    buttons = now.buttons;
    return 1;
}

int pointer_show(Tui& ui) {
    if (!ready(ui)) return 0;
    request_pointer(ui, true);
    return 1;
}

int pointer_hide(Tui& ui) {
    if (!ready(ui)) return 0;
    request_pointer(ui, false);
    return 1;
}

int pointer_move_to(Tui& ui, int col, int row) {
    if (!ready(ui)) return 0;
    ui.terminal.move_mouse(col, row);
    return 1;
}

}  // namespace tui
