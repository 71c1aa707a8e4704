#pragma once
// The print job's commands on the main screen: File Print / Cancel Print, Show Totals and
// the closeout's print question. The job itself (print/print_job.h) lives in the program
// object; its view of the program is made once and kept, since a running job is fed from
// the toolkit's idle work.

#include "app/program.h"
#include "print/print_job.h"
#include "tui/events.h"

namespace app {

// The job's view of the program, made at its first use; it also becomes the main screen's
// wait_for_print_end (Exit while printing).
print::PrintContext& print_context(Program& program);

void run_print(Program& program, const tui::Event& ev);        // 104
void run_show_totals(Program& program, const tui::Event& ev);  // 105

// Before the closeout (106): "Print Form before closeout?" unless a job runs; Yes prints.
// False when the closeout must not go on: Esc, or the program is ending.
bool print_before_closeout(Program& program);

}  // namespace app
