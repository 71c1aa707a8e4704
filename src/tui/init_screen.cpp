// The start-up screen: display check, title picture, truck animation, colour scheme and
// the geometry of the two panes of the main screen.

#include <array>
#include <string>

#include "tui/tui.h"

namespace tui {
namespace {

// The form's designation in block letters, '#' standing for a full block; the letters
// start at column 13 of rows 4 to 12.
constexpr std::array<std::string_view, 9> TITLE_LETTERS = {
    "            #########      ########    ##             ########",
    "            ##      ##    ##      ##   ##            ##      ##",
    "            ##       ##   ##           ##           ##",
    "            ##       ##    ##          ##           ##",
    "            ##       ##     ######     ##           ##    #####",
    "            ##       ##          ##    ##           ##       ##",
    "            ##       ##           ##   ##           ##       ##",
    "            ##      ##    ##      ##   ##            ##      ##",
    "            #########      ########    ###########    ########",
};

constexpr int TRUCK_TOP_ROW = 19;
constexpr int TRUCK_LENGTH = 32;
constexpr std::uint32_t MONOCHROME_PAUSE_TICKS = 18;

// The truck's picture lines; in the patterns 'F' is a full block, 'L' a lower-half block,
// '=' a double horizontal line, '-' a single one and '+' an upper-right corner.
std::array<std::string, 4> truck_lines() {
    constexpr std::array<std::string_view, 4> patterns = {
        " LLLLLLLLLLLLLLLLLLLLLLLLL      ",
        " FFFFFFFF K V S A FFFFFFFF  LL-+",
        " FFFFFFFFFFFFFFFFFFFFFFFFF  FFFF",
        " ==/0 0=============/0 0 ===== 0",
    };
    std::array<std::string, 4> lines;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        for (char c : patterns[i]) {
            switch (c) {
                case 'F':
                    lines[i] += '\xDB';
                    break;
                case 'L':
                    lines[i] += '\xDC';
                    break;
                case '=':
                    lines[i] += '\xCD';
                    break;
                case '-':
                    lines[i] += '\xC4';
                    break;
                case '+':
                    lines[i] += '\xBF';
                    break;
                default:
                    lines[i] += c;
            }
        }
    }
    return lines;
}

void show_title_picture(Tui& ui) {
    std::string picture = "\n\n\n";
    for (std::string_view line : TITLE_LETTERS) {
        for (char c : line)
            picture += c == '#' ? '\xDB' : c;
        picture += '\n';
    }
    picture += "\n\n\n\n\n\n";  // leaves the cursor on row 19
    write_text(ui, picture);
}

// The truck comes in from the left edge and drives off the right one, one step per display
// frame; a key waiting makes every frame wait end at once (the key stays to be read).
void run_truck_animation(Tui& ui) {
    const std::array<std::string, 4> lines = truck_lines();
    auto draw_at = [&](int col, int from) {
        for (int i = 0; i < 4; ++i) {
            set_text_position(ui, TRUCK_TOP_ROW + i, col);
            write_chars(ui, std::string_view(lines[i]).substr(static_cast<std::size_t>(from)));
        }
    };
    // Nearly two seconds of frames: a request to end is acted on between them.
    for (int n = TRUCK_LENGTH - 1; n >= 0; --n) {
        ui.terminal.wait_frame();
        check_end_request(ui);
        draw_at(1, n);
    }
    for (int k = 2; k <= 80; ++k) {
        ui.terminal.wait_frame();
        check_end_request(ui);
        draw_at(k, 0);
    }
}

void wait_ticks(Tui& ui, std::uint32_t ticks) {
    const std::uint32_t start = ui.clock.ticks();
    while (ui.clock.ticks() - start < ticks) {
        sleep_until_tick(ui, start + ticks);
        check_end_request(ui);
    }
}

void set_pane_geometry(Tui& ui) {
    ScreenState& s = ui.screen;
    const ColourScheme& k = s.colours;
    const int rows = s.screen_rows;
    const int c = rows > 29 ? rows - 12 : rows - 6;
    s.upper_pane = PaneGeometry{
        6, 1, static_cast<std::int16_t>(c), 79, k.list_fg, k.list_bg, k.cursor_fg, k.cursor_bg};
    s.lower_pane = PaneGeometry{static_cast<std::int16_t>(c + 2),
                                1,
                                static_cast<std::int16_t>(rows),
                                79,
                                k.completed_fg,
                                k.list_bg,
                                k.list_fg,
                                k.cursor_bg};
    s.separator_row = static_cast<std::int16_t>(c + 1);
}

}  // namespace

int init_screen(Tui& ui, platform::Console& console) {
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
    show_title_picture(ui);
    pointer_hide(ui);

    if (ui.screen.video_mode == VIDEO_MODE_MONO_TEXT) {
        wait_ticks(ui, MONOCHROME_PAUSE_TICKS);
        ui.screen.colours = MONOCHROME_SCHEME;
    } else {
        run_truck_animation(ui);
    }
    set_pane_geometry(ui);

    pointer_move_to(ui, 1, 1);
    pointer_show(ui);
    return 0;
}

}  // namespace tui
