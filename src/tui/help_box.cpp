// The help box and its wait for Esc or a click.

#include "tui/help_box.h"

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

// Columns 61 to 79 are 19 cells, exactly the length of HELP_CLOSE_HINT; a new wording needs a new
// HINT_LEFT.
constexpr int HINT_ROW = 1;
constexpr int HINT_LEFT = 61;
constexpr int HINT_RIGHT = 79;

template <typename Lines>
void show_help(Tui& ui, const Lines& lines) {
    // The wait inside the box polls for events, and F1 there asks for help again. The flag turns
    // that nested request into nothing.
    if (ui.help.help_open) return;
    ui.help.help_open = true;
    text_box(ui, -1, -1, lines, help_wait);
    ui.help.help_open = false;
}

}  // namespace

int help_wait(Tui& ui) {
    const Rect hint{HINT_ROW, HINT_LEFT, HINT_ROW, HINT_RIGHT};
    // Puts the covered cells back when the wait returns.
    const SavedRegionScope hint_saved(ui, hint);
    {
        const PointerHidden hidden(ui);
        set_text_window(ui, hint.top, hint.left, hint.bottom, hint.right);
        set_text_colour(ui, BLACK);
        set_background_colour(ui, WHITE);
        write_chars(ui, HELP_CLOSE_HINT);
    }

    // The click that opened the help (on the HELP hint) must be seen released first.
    int col = 0;
    int row = 0;
    unsigned buttons = 0;
    // Armed at once if the button is already up. Otherwise the held press is ignored until a mouse
    // event reports a release, or the opening click would close the box.
    bool click_armed = pointer_read(ui, col, row, buttons) && !(buttons & platform::MOUSE_LEFT);

    Event ev;
    for (;;) {
        const EventType type = wait_event(ui, ev);
        if (type == EventType::key && ev.ev_code == KEY_ESC) break;
        if (type == EventType::mouse) {
            if (!(ev.ev_buttons & platform::MOUSE_LEFT)) {
                click_armed = true;
            } else if (click_armed) {
                break;
            }
        }
    }
    return 0;
}

void help_box(Tui& ui, HelpText lines) {
    show_help(ui, lines);
}

void help_box(Tui& ui, const BoxLines& lines, const Tones& tones) {
    show_help(ui, parse_box_lines(lines, tones));
}

// Without a help context nothing opens.
void open_context_help(Tui& ui) {
    if (ui.events.help_context) help_box(ui, ui.events.help_context);
}

}  // namespace tui
