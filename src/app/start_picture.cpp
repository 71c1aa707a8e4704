// The title picture and the truck animation.

#include "app/start_picture.h"

#include <array>
#include <string>

namespace app {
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

void show_title_picture(tui::Tui& ui) {
    std::string picture = "\n\n\n";
    for (std::string_view line : TITLE_LETTERS) {
        for (char c : line)
            picture += c == '#' ? '\xDB' : c;
        picture += '\n';
    }
    picture += "\n\n\n\n\n\n";  // leaves the cursor on row 19
    tui::write_text(ui, picture);
}

// The truck comes in from the left edge and drives off the right one, one step per display
// frame; a key waiting makes every frame wait end at once (the key stays to be read).
void run_truck_animation(tui::Tui& ui) {
    const std::array<std::string, 4> lines = truck_lines();
    auto draw_at = [&](int col, int from) {
        for (int i = 0; i < 4; ++i) {
            tui::set_text_position(ui, TRUCK_TOP_ROW + i, col);
            tui::write_chars(ui, std::string_view(lines[i]).substr(static_cast<std::size_t>(from)));
        }
    };
    // Nearly two seconds of frames: a request to end is acted on between them.
    for (int n = TRUCK_LENGTH - 1; n >= 0; --n) {
        ui.terminal.wait_frame();
        tui::check_end_request(ui);
        draw_at(1, n);
    }
    for (int k = 2; k <= 80; ++k) {
        ui.terminal.wait_frame();
        tui::check_end_request(ui);
        draw_at(k, 0);
    }
}

void wait_ticks(tui::Tui& ui, std::uint32_t ticks) {
    const std::uint32_t start = ui.clock.ticks();
    while (ui.clock.ticks() - start < ticks) {
        tui::sleep_until_tick(ui, start + ticks);
        tui::check_end_request(ui);
    }
}

}  // namespace

void show_start_picture(tui::Tui& ui) {
    show_title_picture(ui);
    if (ui.screen.video_mode == tui::VIDEO_MODE_MONO_TEXT) {
        wait_ticks(ui, MONOCHROME_PAUSE_TICKS);
    } else {
        run_truck_animation(ui);
    }
}

}  // namespace app
