/*
 * Connects the print commands to one shared print context, built at first use. After a command
 * that may run a form writer, the job's exit status is checked, and a nonzero one ends the program
 * through end_program_now.
 */
#include "app/print_commands.h"

#include "app/file_commands.h"
#include "print/daily_totals_box.h"

namespace app {
namespace {

// A form writer that could not obtain a buffer ends the program with its exit status.
bool writer_ended_program(Program& program) {
    const int status = program.print_job.exit_status;
    if (status == 0) return false;
    end_program_now(program, status);
    return true;
}

}  // namespace

print::PrintContext& print_context(Program& program) {
    // Built only once, because the registered job refers to this stored object. program.ui must be
    // set by then, and program must outlive the callback below, which captures it by reference.
    if (!program.print_context) {
        program.print_context.emplace(print::PrintContext{*program.ui,
                                                          program.config,
                                                          program.shop_log,
                                                          program.files,
                                                          program.print_job,
                                                          {},
                                                          program.device_root});
        print::register_print_job(*program.print_context);
        // Stays unset until printing is first used.
        program.main_screen.wait_for_print_end = [&program] {
            return print::print_wait_before_exit(*program.print_context);
        };
    }
    return *program.print_context;
}

void run_print(Program& program, const tui::Event&) {
    print::print_command(print_context(program));
    // The result is not needed: on failure the quit event is already queued.
    writer_ended_program(program);
}

void run_show_totals(Program& program, const tui::Event&) {
    print::show_daily_totals(*program.ui, program.shop_log, program.config);
}

bool print_before_closeout(Program& program) {
    // False means either that the question was not passed or that the writer failed; in both cases
    // the closeout must not go on.
    if (!print::ask_print_before_closeout(print_context(program))) return false;
    return !writer_ended_program(program);
}

}  // namespace app
