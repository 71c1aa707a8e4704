// The top band of the screen: the band of half blocks, the HELP hint and the title.

#include <string>

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

constexpr char LOWER_HALF_BLOCK = '\xDC';

// The band starts further right while a background job shows its progress at the left.
int band_start_column(const Tui& ui) {
    return background_job_running(ui) ? 18 : 11;
}

}  // namespace

void draw_top_band(Tui& ui, int top, int left, int bottom, int right) {
    const TextStateScope saved(ui);
    const ColourScheme& scheme = ui.screen.colours;
    pointer_hide(ui);
    set_text_colour(ui, scheme.band_fg);
    set_background_colour(ui, scheme.band_bg);

    set_text_window(ui, top, left, top, right);
    set_text_position(ui, 1, band_start_column(ui));
    write_chars(ui, std::string(58, LOWER_HALF_BLOCK));
    set_text_colour(ui, scheme.status_fg);
    set_text_position(ui, 1, right - 11);
    write_chars(ui, " HELP: F1  ");

    set_text_colour(ui, scheme.band_fg);
    set_text_window(ui, top, left, bottom, left);
    clear_window(ui);
    set_text_window(ui, top, right, bottom, right);
    clear_window(ui);
    set_text_window(ui, bottom, left, bottom, right);
    clear_window(ui);
}

void show_title(Tui& ui, std::string_view text) {
    pointer_hide(ui);
    const TextStateScope saved(ui);
    const ColourScheme& scheme = ui.screen.colours;
    set_text_window(ui, 1, 2, 1, 68);
    set_text_colour(ui, scheme.band_fg);
    set_background_colour(ui, scheme.band_bg);
    set_text_position(ui, 1, band_start_column(ui));
    write_chars(ui, std::string(66, LOWER_HALF_BLOCK));

    set_background_colour(ui, WHITE);
    set_text_colour(ui, ui.screen.title_blink ? BLACK + BLINK : BLACK);
    // Placed by the raw length, marks included.
    set_text_position(ui, 1, (80 - static_cast<int>(text.size())) / 2);
    print_label(ui, text);

    ui.screen.title_blink = false;
}

}  // namespace tui
