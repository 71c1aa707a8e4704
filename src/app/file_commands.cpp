/*
 * Reloads and saves the lists and ends the program, the last through a quit event rather than by
 * exiting directly. A save asks may_write_data_files first, and that function can itself call
 * reopen_files, so the lists may be different ones when it returns false.
 */
#include "app/file_commands.h"

#include "app/directory_access.h"
#include "app/help_texts.h"
#include "app/main_screen.h"
#include "app/screen_file_reporter.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/recovery_files.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace app {
namespace {

bool save(Program& program) {
    ScreenFileReporter reporter(*program.ui);
    return shoplog::save_files(program.shop_log, program.config, program.files, reporter);
}

tui::Event quit_event() {
    tui::Event quit;
    quit.ev_type = tui::EventType::quit;
    return quit;
}

void post_quit(tui::Tui& ui) {
    tui::push_event(ui, quit_event());
}

}  // namespace

void reopen_files(Program& program) {
    const shoplog::ReadResult result = shoplog::reload_files(
        program.shop_log, program.config, program.files, program.console, program.clock);
    tui::Tui& ui = *program.ui;
    MainScreenState& s = program.main_screen;
    // Both panes are reset whatever the result, since the reload has worked on the lists they
    // show.
    tui::list_reset(ui, s.in_shop_window);
    tui::list_reset(ui, s.completed_window);
    if (result == shoplog::ReadResult::out_of_memory) {
        // As at start-up: the program cannot go on without its lines.
        s.exit_status = 1;
        post_quit(ui);
    }
}

void save_data_files(Program& program) {
    if (may_write_data_files(program)) save(program);
}

void exit_command(Program& program) {
    tui::Tui& ui = *program.ui;
    ui.events.help_context = EXIT_HELP;
    tui::show_title(ui, EXIT_TITLE);
    // A read-only DSLG has nothing of its own to save.
    if (!program.shop_log.data_saved && !program.shop_log.read_only) {
        ui.events.help_context = EXIT_UNSAVED_HELP;
        const int answer =
            tui::message_box(ui, -1, -1, {"^Data has changed!", " Save File before quitting?  "},
                             tui::YES_NO_CANCEL_BUTTONS);
        if (answer == 'Y') {
            // The order matters: save runs once the check has allowed it. If either gives false,
            // no quit is posted and the program goes on.
            if (!may_write_data_files(program) || !save(program)) return;
        } else if (answer != 'N') {
            return;
        }
    }
    // wait_for_print_end may be empty, so it is tested before the call. When it returns false the
    // exit is dropped, but a save made above stands.
    if (program.print_job.print_active && program.main_screen.wait_for_print_end &&
        !program.main_screen.wait_for_print_end()) {
        return;
    }
    post_quit(ui);
}

void end_program_now(Program& program, int exit_status) {
    // Asks nothing, unlike exit_command: the unsaved lists are kept first, then the exit status is
    // set and the quit event handed over.
    shoplog::keep_unsaved_lists(program.shop_log, program.files);
    program.main_screen.exit_status = exit_status;
    tui::unget_event(*program.ui, quit_event());
}

}  // namespace app
