#include "print/print_job.h"

#include <optional>
#include <span>
#include <string>

#include "config/settings_panel.h"
#include "platform/installed_data.h"
#include "print/help_texts.h"
#include "tui/events.h"
#include "tui/field_editor.h"
#include "tui/help_box.h"
#include "tui/input_dialog.h"
#include "tui/message_box.h"
#include "tui/progress.h"
#include "tui/screen.h"

namespace print {
namespace {

// Errors of the print job are help boxes: they stay until Esc or a click.
void show_error(tui::Tui& ui, const tui::BoxLines& lines, const tui::Tones& tones) {
    tui::help_box(ui, lines, tones);
}

void show_temporary_files_error(tui::Tui& ui) {
    show_error(ui,
               {"^Error opening or writing temporary files!",
                "Possible file name conflict or insufficient free disk space."},
               {440, 330, 440});
}

void show_connection_error(tui::Tui& ui) {
    show_error(
        ui, {"There is a problem connecting with the printer!", "^Please correct and try again."},
        {330, 660, 440});
}

// A render or pdf port without the renderer: say which package to install.
void show_renderer_missing(tui::Tui& ui) {
    show_error(ui,
               {"Printing to this port needs the print preview package!",
                std::string("^Please install ") + platform::RENDERER_PACKAGE + "."},
               {330, 660, 440});
}

void show_printer_error(tui::Tui& ui) {
    show_error(ui, {"There has been a printer error...", "Please reset printer and try again"},
               {330, 440, 320});
}

// The writers report through the toolkit: errors as help boxes, progress in the busy box.
class ToolkitReporter final : public FormReporter {
  public:
    explicit ToolkitReporter(tui::Tui& ui) : ui_(ui) {}
    void show_error(const FormMessage& message) override {
        tui::help_box(ui_, tui::BoxLines(message.lines.begin(), message.lines.end()),
                      message.tones);
    }
    void advance_busy() override { tui::please_wait(ui_, 1); }

  private:
    tui::Tui& ui_;
};

// Cancel: "Form KV DSLG is being printed now!" Yes stops the job.
bool offer_cancel(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    ui.events.help_context = CANCEL_PRINT_HELP;
    const int answer =
        tui::message_box(ui, -1, -1, {"Form KV DSLG is being printed now!", "^Cancel printing?"},
                         tui::YES_NO_BUTTONS, {440});
    if (answer != 'Y') return false;
    stop_print_job(ctx);
    tui::notice_box(
        ui, {"Please reset the printer before using it again!", "^Press any key to continue..."},
        {330, 440, 340});
    return true;
}

// The print dialog; nullopt when not confirmed, else whether totals are wanted.
std::optional<bool> ask_print_settings(PrintContext& ctx, bool totals_by_default) {
    tui::Tui& ui = ctx.ui;
    char check[2] = {totals_by_default ? 'X' : ' ', '\0'};
    int result = tui::DIALOG_CANCELLED;
    {
        const config::SettingsPanelShown panel(ui, ctx.config);
        tui::show_title(ui, " Print form KV DSLG ");
        ui.events.help_context = PRINT_DIALOG_HELP;
        tui::InputField field{"^[", check, "] Print Daily Totals", 1, tui::FF_CHECKBOX};
        result = tui::input_dialog(ui, 5, -1, {"If settings are OK press <Enter> to print."},
                                   std::span<tui::InputField>(&field, 1));
    }
    if (result != tui::DIALOG_CONFIRMED) return std::nullopt;
    return check[0] == 'X';
}

// The sources of the spool and the port in the context.
JobSources sources_of(PrintContext& ctx) {
    return JobSources{ctx.config, ctx.log,         ctx.files,   ctx.ui.clock,
                      ctx.writer, ctx.device_root, ctx.programs};
}

// The toolkit's idle task of the job: its feed, the wait for its port, its questions.
tui::IdleTask print_task(PrintContext& ctx) {
    return tui::IdleTask{
        .step = [&ctx](tui::Tui&) { feed_printer(ctx); },
        .wake =
            [&ctx](tui::Tui& ui) {
                const PrintJob& job = ctx.job;
                // A job paused for paper waits for the clerk alone; a port with nothing to
                // sleep on is fed again at once when it is ready (a spooler), else looked at
                // again at the next tick (a busy parallel printer).
                if (!job.print_active || !job.port || job.print_paused) return tui::IdleWake{};
                const int fd = job.port->wait_fd();
                if (fd < 0 && job.port->ready() == true)
                    return tui::IdleWake{.tick = ui.clock.ticks()};
                if (fd < 0) return tui::IdleWake{.tick = ui.clock.ticks() + 1};
                return tui::IdleWake{.tick = std::nullopt, .fd = fd};
            },
        .ask = [&ctx](tui::Tui&) { return ask_job_question(ctx); },
    };
}

}  // namespace

void register_print_job(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    ui.idle_tasks.insert(ui.idle_tasks.begin(), print_task(ctx));
    ui.hooks.background_job = [&job = ctx.job] { return job.print_active; };
}

bool print_command(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    PrintJob& job = ctx.job;
    // Device errors already come back as failed operations (see printer_port.h): there is
    // no system prompt to suppress here.
    const bool any_completed = ctx.log.completed_lines.count > 0;

    if (job.print_active) return offer_cancel(ctx);

    if (config::printer_type(ctx.config) == config::PrinterType::not_selected) {
        show_error(ui,
                   {"^Printer type not selected!", "Choose printer type from Configuration Menu"},
                   {440, 330});
        return false;
    }

    const std::optional<bool> totals_wanted = ask_print_settings(ctx, any_completed);
    if (!totals_wanted) return false;

    ToolkitReporter reporter(ui);
    const SpoolResult spooled = write_spool(job, sources_of(ctx), *totals_wanted, reporter);
    if (spooled == SpoolResult::cannot_create) {
        show_temporary_files_error(ui);
        return false;
    }
    tui::please_wait(ui, 0);
    switch (spooled) {
        case SpoolResult::ended:
        case SpoolResult::nothing:
        case SpoolResult::cannot_create:
            return false;
        case SpoolResult::write_error:
            stop_print_job(ctx);
            show_temporary_files_error(ui);
            return false;
        case SpoolResult::written:
            break;
    }
    if (job.port_kind == PortKind::file) {
        tui::beep(ui, 440);
        tui::beep(ui, 660);
        return true;
    }
    return tui::text_box(ui, -1, -1, tui::BoxLines{"^Please wait...", "Initializing Printer."},
                         [&ctx](tui::Tui&) { return start_printer(ctx) ? 1 : 0; }) != 0;
}

bool start_printer(PrintContext& ctx) {
    if (ctx.job.print_active) return false;
    const StartResult started = start_job(ctx.job, sources_of(ctx));
    if (started != StartResult::started && started != StartResult::spool_unreadable)
        tui::show_print_progress(ctx.ui, -1, ctx.job.current_page, ctx.job.page_count);
    switch (started) {
        case StartResult::started:
            return true;
        case StartResult::spool_unreadable:
            show_temporary_files_error(ctx.ui);
            return false;
        case StartResult::renderer_missing:
            show_renderer_missing(ctx.ui);
            return false;
        case StartResult::not_connected:
            show_connection_error(ctx.ui);
            return false;
    }
    return false;
}

bool feed_printer(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    PrintJob& job = ctx.job;
    const FeedStep step = feed_job(job, ctx.files, ctx.config.prompt_for_paper.get() != 0);
    switch (step.result) {
        case FeedResult::idle:
            break;
        case FeedResult::sent:
            if (step.progress)
                tui::show_print_progress(ui, *step.progress, job.current_page, job.page_count);
            break;
        case FeedResult::finished:
            tui::show_print_progress(ui, -1, job.current_page, job.page_count);
            tui::beep(ui, 660);
            tui::beep(ui, 440);
            break;
        case FeedResult::failed:
            tui::show_print_progress(ui, -1, job.current_page, job.page_count);
            break;
    }
    return step.worked;
}

bool ask_job_question(PrintContext& ctx) {
    PrintJob& job = ctx.job;
    const JobNotice notice = job.notice;
    job.notice = JobNotice::none;  // asked once; the box's own waits do not ask again
    switch (notice) {
        case JobNotice::none:
            return false;
        case JobNotice::insert_paper:
            tui::notice_box(
                ctx.ui,
                {"^Insert Paper!", "When printer is ready press any key to resume printing."},
                {440, 330, 660, 440, 320, 340});
            resume_job(job);
            return true;
        case JobNotice::printer_error:
            show_printer_error(ctx.ui);
            return true;
    }
    return false;
}

void stop_print_job(PrintContext& ctx) {
    stop_job(ctx.job, ctx.files);
    tui::show_print_progress(ctx.ui, -1, ctx.job.current_page, ctx.job.page_count);
}

PrintWaitEnd wait_for_print_end(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    ui.events.help_context = EXIT_PRINT_WAIT_HELP;
    tui::show_title(ui, " Printing in progress... ");
    tui::pointer_show(ui);
    while (ctx.job.print_active) {
        tui::Event ev;
        if (!tui::poll_event(ui, ev)) {
            // The poll may have fed the last byte: the exit goes on at once, not after a wait.
            if (ctx.job.print_active) tui::wait_for_input(ui);
            continue;
        }
        tui::wait_event(ui, ev);
        if (ev.ev_type == tui::EventType::key) return PrintWaitEnd::cancelled;
        if (ev.ev_type == tui::EventType::mouse && ev.ev_buttons != 0)
            return PrintWaitEnd::cancelled;
    }
    ask_job_question(ctx);  // the printer error of a job that failed at its last step
    return ctx.job.print_error ? PrintWaitEnd::failed : PrintWaitEnd::printed;
}

bool print_wait_before_exit(PrintContext& ctx) {
    if (!ctx.job.print_active) return true;
    print_command(ctx);  // offers to cancel the job
    PrintWaitEnd end = PrintWaitEnd::cancelled;
    tui::text_box(
        ctx.ui, -1, -1,
        tui::BoxLines{"*** Waiting for Print to end. ***", "^Press any key to cancel Exit"},
        [&ctx, &end](tui::Tui&) {
            end = wait_for_print_end(ctx);
            return 0;
        });
    return end == PrintWaitEnd::printed;
}

bool ask_print_before_closeout(PrintContext& ctx) {
    if (ctx.job.print_active) return true;
    tui::show_title(ctx.ui, " Print KV DSLG before closing out? ");
    ctx.ui.events.help_context = CLOSEOUT_PRINT_HELP;
    const int answer =
        tui::message_box(ctx.ui, -1, -1, {"Print Form before closeout?"}, tui::YES_NO_BUTTONS);
    if (answer == 'Y') {
        print_command(ctx);
        return true;
    }
    return answer == 'N';
}

}  // namespace print
