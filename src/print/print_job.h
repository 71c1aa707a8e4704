#pragma once
// The print job as the clerk sees it: print_command asks for the settings, has the form
// formatted into the spool (print/job_feed.h) and starts the job; the job then feeds the
// printer as one of the toolkit's idle tasks while the user goes on working, and asks its
// questions ("Insert Paper!", a printer error) from the next wait for input. There is at
// most one job; Exit waits for it.

#include <filesystem>

#include "config/config_record.h"
#include "platform/files.h"
#include "platform/helper_programs.h"
#include "print/job_feed.h"
#include "shoplog/shop_log.h"
#include "tui/idle_tasks.h"
#include "tui/tui.h"

namespace print {

// What the job works on: references to the records the program object owns. It must live
// as long as the Tui: a running job feeds from the Tui's idle work through it.
struct PrintContext {
    tui::Tui& ui;
    const config::ConfigRecord& config;
    const shoplog::ShopLog& log;
    platform::Files& files;  // the data directory: spool, print file, templates, overrides
    PrintJob& job;
    // Empty: the writer for printer_type (templates from files' directory).
    FormWriter writer;
    // Where the default port devices live (/dev; tests use a scratch directory).
    std::filesystem::path device_root = platform::DEFAULT_DEVICE_ROOT;
    // lp and the form renderer (fixed places; tests use fakes).
    platform::HelperPrograms programs = {};
};

// Makes the job the Tui's background job: its feed becomes the first idle task (ahead of
// the clock, which it replaces while it prints) and the toolkit asks the job whether it
// runs. Once, before the first print_command.
void register_print_job(PrintContext& ctx);

// File Print / Cancel Print (command 104), the closeout's print and Exit's cancel offer.
// True when a job was started, a print file completed or a running job cancelled.
bool print_command(PrintContext& ctx);
// Opens the spool and the port and checks the printer (the body of "Initializing
// Printer."): true when feeding has begun.
bool start_printer(PrintContext& ctx);
// One step of the job, the idle work of one poll: true when a byte went out or the job
// finished. Opens no box: what the clerk must be told waits for ask_job_question.
bool feed_printer(PrintContext& ctx);
// The job's waiting question ("Insert Paper!", the printer error), asked from a wait for
// input; true when there was one.
bool ask_job_question(PrintContext& ctx);
// Ends the job in any state: closes port and spool, deletes the spool, erases the progress.
void stop_print_job(PrintContext& ctx);
// How Exit's wait for the job ended: only `printed` lets the program end.
enum class PrintWaitEnd {
    printed,    // the job ended well
    cancelled,  // a key or click called off the exit; the job goes on
    failed,     // the job ended with a printer error
};

// The body of Exit's waiting box: waits until the job ends or a key or click comes.
PrintWaitEnd wait_for_print_end(PrintContext& ctx);

// Exit's handling of a running job (command 107, after the save question): the offer to
// cancel, then "*** Waiting for Print to end. ***". True when the program may end.
bool print_wait_before_exit(PrintContext& ctx);

// The closeout's question (command 106, before daily_closeout): unless a job is running,
// "Print Form before closeout?"; Yes prints. False when the user cancelled (Esc): the
// closeout does not go on.
bool ask_print_before_closeout(PrintContext& ctx);

}  // namespace print
