#include "app/screen_steps.h"

#include <cstdio>
#include <string>

#include "app/directory_access.h"
#include "app/help_texts.h"
#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/print_commands.h"
#include "app/search_commands.h"
#include "app/start_picture.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/interrupted_session.h"
#include "tui/tui.h"
#include "vehicle/vehicle_lookup.h"

namespace app {
namespace {

// At a request to end the session (a hang-up, SIGTERM) every poll keeps unsaved lists in
// the recovery files, stops a print job (a queue drops the job it was given only in part;
// the spool goes) or drops the spool being formatted, gives the data directory up, gives the
// display back and ends the program.
void install_end_request_check(Program& program) {
    program.ui->hooks.check_end_request = [&program](tui::Tui& ui) {
        shoplog::end_session_if_requested(ui, program.shop_log, program.files, [&program] {
            if (program.print_job.print_active) print::stop_print_job(print_context(program));
            program.print_job.formatting.reset();  // a spool being formatted: it goes
            program.directory = {};
        });
    };
}

// The toolkit on the program's terminal; false (after the message of an unusable display)
// when the program was given none.
bool ensure_ui(Program& program) {
    if (program.ui) return true;
    if (!program.terminal) {
        program.console.write(tui::VIDEO_MODE_NOT_SUPPORTED);
        return false;
    }
    program.ui.emplace(*program.terminal, program.clock);
    return true;
}

// The lists of a session that ended without saving, offered before the panes are set up;
// recovered in-shop lines get their day counts from today's date, as at start-up.
void offer_interrupted_session(Program& program) {
    shoplog::ShopLog& log = program.shop_log;
    if (shoplog::offer_recovery(*program.ui, log, program.files,
                                shoplog::data_file_name(program.config)) ==
            shoplog::RecoveryChoice::loaded &&
        log.in_shop_lines.count > 0) {
        shoplog::update_days_in_shop(log.in_shop_lines, program.clock, log.day_offset);
    }
}

// init_screen; when it refuses, why follows its message on standard error: the terminal's
// own reason, or the size found and needed.
bool set_up_screen(Program& program) {
    if (!ensure_ui(program)) return false;
    tui::Tui& ui = *program.ui;
    // The time of day in the top band, while the program waits for input.
    ui.idle_tasks = {tui::clock_task()};
    if (tui::init_screen(ui, program.console, show_start_picture) != 0) {
        const std::string refusal = ui.terminal.refusal();
        program.console.write_error(
            (refusal.empty() ? platform::screen_size_message(ui.terminal.cols(), ui.terminal.rows())
                             : refusal) +
            "\n");
        return false;
    }
    return true;
}

}  // namespace

void set_start_help_and_focus(Program& program) {
    if (program.terminal && !program.ui) program.ui.emplace(*program.terminal, program.clock);
    if (program.ui) {
        install_end_request_check(program);
        program.ui->events.help_context = MAIN_SCREEN_HELP;
    }
    program.main_screen.active_list = &program.main_screen.in_shop_window;
}

void set_up_list_windows(Program& program) {
    MainScreenState& s = program.main_screen;
    s.in_shop_window.lw_scroll_bar = 1;
    s.in_shop_window.lw_format = [&program](int index) {
        return format_in_shop_line(program, index);
    };
    s.in_shop_window.lw_count = [&program] { return program.shop_log.in_shop_lines.count; };
    s.completed_window.lw_scroll_bar = 1;
    s.completed_window.lw_format = [&program](int index) {
        return format_completed_line(program, index);
    };
    s.completed_window.lw_count = [&program] { return program.shop_log.completed_lines.count; };
    s.completed_window.lw_cursor_drawn = [&program](tui::Tui&, int) {
        draw_selected_completion_time(program);
    };
}

ScreenStart open_main_screen(Program& program) {
    if (!set_up_screen(program)) return ScreenStart::display_unusable;
    if (settle_directory_access(program) == DirectoryDecision::leave) return ScreenStart::left;
    // The recovery files of a held directory are its holder's.
    if (!program.shop_log.read_only) offer_interrupted_session(program);
    tui::Tui& ui = *program.ui;
    MainScreenState& s = program.main_screen;
    place_panes(program);
    tui::list_reset(ui, s.completed_window);
    tui::list_reset(ui, s.in_shop_window);
    if (program.shop_log.in_shop_lines.count == 0) switch_pane(program);
    draw_main_screen(program);
    ui.events.help_context = MAIN_SCREEN_HELP;
    return ScreenStart::opened;
}

int run_interactive(Program& program) {
    switch (open_main_screen(program)) {
        case ScreenStart::display_unusable:
            return tui::EXIT_VIDEO_MODE_NOT_SUPPORTED;
        case ScreenStart::left:
            tui::restore_video_mode(*program.ui);
            return program.main_screen.exit_status;
        case ScreenStart::opened:
            break;
    }
    main_loop(program);
    tui::restore_video_mode(*program.ui);
    return program.main_screen.exit_status;
}

StandaloneResult run_history_search_alone(Program& program) {
    if (!set_up_screen(program)) return StandaloneResult::screen_unavailable;
    const bool left = history_search(program);
    tui::restore_video_mode(*program.ui);
    return left ? StandaloneResult::finished : StandaloneResult::history_file_missing;
}

StandaloneResult run_vehicle_lookup_alone(Program& program) {
    if (!set_up_screen(program)) return StandaloneResult::screen_unavailable;
    tui::Tui& ui = *program.ui;
    vehicle::prepare_standalone_lookup_screen(ui);
    lookup_vehicle(program, "");
    tui::restore_video_mode(ui);
    return StandaloneResult::finished;
}

}  // namespace app
