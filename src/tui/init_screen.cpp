// Taking over the display at start-up: the display check, the cleared screen, the colour
// scheme, and the caller's start-up picture.

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {

int init_screen(Tui& ui, platform::Console& console, const StartPicture& start_picture) {
    const bool usable = ui.terminal.open();
    ui.screen.size_known = false;  // the terminal knows its size from open() on
    ensure_screen_size(ui);
    if (!usable || ui.screen.screen_cols < 80) {
        console.write(VIDEO_MODE_NOT_SUPPORTED);
        return EXIT_VIDEO_MODE_NOT_SUPPORTED;
    }

    set_cursor_shape(ui, CURSOR_HIDDEN);
    set_text_colour(ui, WHITE);
    set_background_colour(ui, BLACK);
    clear_screen(ui);
    wrap_off(ui);
    {
        const PointerHidden hidden(ui);
        if (start_picture) start_picture(ui);
        if (ui.screen.video_mode == VIDEO_MODE_MONO_TEXT) ui.screen.colours = MONOCHROME_SCHEME;
        pointer_move_to(ui, 1, 1);
    }
    return 0;
}

}  // namespace tui
