// The clock, the print progress and the "Please Wait..." box.

#include <cstdio>
#include <string>

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

constexpr int SPINNER_STEPS = 30;  // characters per shade, the last two past the line

}  // namespace

void show_clock(Tui& ui) {
    ProgressState& p = ui.progress;
    const std::uint32_t now = ui.clock.ticks();
    // Wrap-safe "now is still before the next clock tick".
    if (static_cast<std::int32_t>(now - p.next_clock_tick) < 0) return;
    {
        const TextStateScope saved(ui);
        set_text_window(ui, 1, 2, 1, 13);
        set_text_colour(ui, ui.screen.colours.status_fg);
        set_background_colour(ui, ui.screen.colours.band_bg);
        const PointerHidden hidden(ui);
        const std::tm t = ui.clock.local_time();
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d ", t.tm_hour % 100, t.tm_min % 100,
                      t.tm_sec % 100);
        write_text(ui, text);
    }
    // The next redraw is when the second shown changes, so the clock never lags the real
    // second and each second is drawn once.
    p.next_clock_tick = ui.clock.next_second_tick();
}

IdleTask clock_task() {
    return IdleTask{
        .step =
            [](Tui& ui) {
                if (!background_job_running(ui)) show_clock(ui);
            },
        .wake =
            [](Tui& ui) {
                if (background_job_running(ui)) return IdleWake{};
                return IdleWake{.tick = ui.progress.next_clock_tick};
            },
        .ask = {},
    };
}

void show_print_progress(Tui& ui, int percent, int current_page, int page_count) {
    const TextStateScope saved(ui);
    set_text_window(ui, 1, 2, 1, 18);
    set_background_colour(ui, ui.screen.colours.band_bg);
    const PointerHidden hidden(ui);
    if (percent < 0) {
        set_text_colour(ui, ui.screen.colours.band_fg);
        write_chars(ui, std::string(18, '\xDC'));
    } else {
        set_text_colour(ui, ui.screen.colours.status_fg);
        char text[64];
        std::snprintf(text, sizeof text, "Page %d of %d: %d%%", current_page, page_count, percent);
        write_text(ui, text);
    }
}

void please_wait(Tui& ui, int on) {
    ProgressState& p = ui.progress;
    if (on == 0) {
        if (!p.wait_shown) return;
        p.wait_shown = false;
        screen_pop(ui);
        set_cursor_shape(ui, p.wait_saved_cursor_shape);
        restore_text_state(ui, p.wait_saved_state);
        return;
    }
    if (!p.wait_shown) {
        p.wait_last_tick = ui.clock.ticks();
        p.wait_shown = true;
        p.wait_steps = 0;
        p.wait_saved_state = save_text_state(ui);
        p.wait_saved_cursor_shape = set_cursor_shape(ui, CURSOR_HIDDEN);
        set_text_colour(ui, BLACK);
        set_background_colour(ui, WHITE);
        open_box(ui, 11, 26, 14, 55);
        set_text_position(ui, 2, 1);
        print_centred(ui, "Please Wait...");
        set_text_window(ui, 13, 27, 13, 54);
        // Shown at once: the work that follows may take a while before its next step.
        ui.terminal.present();
        p.frame_tick = ui.clock.ticks();
        return;
    }
    const std::uint32_t now = ui.clock.ticks();
    if (now != p.wait_last_tick) {
        if (p.wait_steps++ >= SPINNER_STEPS) {
            set_text_position(ui, 1, 1);
            p.wait_steps = 0;
            p.shade_phase = (p.shade_phase + 1) % 3;
        } else {
            write_chars(ui, std::string(1, static_cast<char>(BUSY_SHADES[p.shade_phase])));
        }
        p.wait_last_tick = now;
    }
    idle_work(ui);
    // The work runs without waiting for input, so nothing else sends the screen: what the box,
    // the clock and the print progress changed goes out here, one frame a tick at most.
    if (now != p.frame_tick) {
        ui.terminal.present();
        p.frame_tick = now;
    }
    check_end_request(ui);
}

}  // namespace tui
