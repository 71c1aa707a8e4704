#include "print/print_job.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "config/config_text.h"
#include "config/settings_panel.h"
#include "platform/installed_data.h"
#include "platform/system_log.h"
#include "print/dot_matrix_form.h"
#include "print/help_texts.h"
#include "print/laser_form.h"
#include "print/totals.h"
#include "shoplog/dates.h"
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

// "lpt1 (/dev/usb/lp0)", "lpt1 (queue Office through lp)": the port as the system log
// names it.
std::string describe_port(std::string_view name, const platform::PortTarget& target,
                          const platform::HelperPrograms& programs) {
    std::string where;
    switch (target.device) {
        case platform::PortDevice::parallel:
        case platform::PortDevice::usb_parallel:
        case platform::PortDevice::serial:
        case platform::PortDevice::file:
            where = target.path.string();
            break;
        case platform::PortDevice::queue:
            where = "queue " + target.queue +
                    (programs.spooler ? " through the print spooler" : " through lp");
            break;
        case platform::PortDevice::render:
            where = "queue " + target.queue + " through the renderer and lp";
            break;
        case platform::PortDevice::pdf:
            where = "PDF file " + target.path.string();
            break;
        case platform::PortDevice::unusable:
            where = "unusable: " + target.problem;
            break;
    }
    return "printer port " + std::string(name) + " (" + where + ")";
}

// What the operating system said about the last failed call.
std::string system_error() {
    return errno != 0 ? std::strerror(errno) : "no error given";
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

// The pair of templates a form needs, from the data directory, else the pair installed with
// DSLG. When neither place has the pair the form writer shows its message; the system log
// gets the places searched.
platform::Files form_templates(const platform::Files& files, std::string_view page1,
                               std::string_view continuation) {
    const platform::Files templates = platform::shipped_file_set(files, {page1, continuation});
    if (!templates.is_regular_file(page1) || !templates.is_regular_file(continuation))
        platform::system_log::problem("printer templates " + std::string(page1) + " and " +
                                      std::string(continuation) + " are in neither " +
                                      std::filesystem::absolute(files.directory()).string() +
                                      " nor " + platform::installed_data_directory().string());
    return templates;
}

FormResult default_writer(PrintContext& ctx, platform::OutputFile& spool, const FormInput& input,
                          FormReporter& reporter) {
    if (ctx.config.printer_type.get() == 1)
        return write_laser_form(
            spool, form_templates(ctx.files, LASER_PAGE1_TEMPLATE, LASER_CONTINUATION_TEMPLATE),
            input, reporter);
    return write_dot_matrix_form(
        spool,
        form_templates(ctx.files, DOT_MATRIX_PAGE1_TEMPLATE, DOT_MATRIX_CONTINUATION_TEMPLATE),
        input, reporter);
}

int classify_port(std::string_view port) {
    if (port.substr(0, 4) == "File") return PORT_FILE;
    if (port.substr(0, 3) == "lpt") return PORT_PARALLEL;
    if (port.substr(0, 3) == "com") return PORT_SERIAL;
    return PORT_OTHER;
}

std::optional<std::uint8_t> next_spool_byte(PrintJob& job) {
    if (job.read_pos == job.read_len) {
        job.read_pos = 0;
        job.read_len =
            job.spool ? job.spool->read(job.read_buffer.data(), job.read_buffer.size()) : 0;
        if (job.read_len == 0) return std::nullopt;
    }
    return job.read_buffer[job.read_pos++];
}

void set_active(PrintContext& ctx, bool active) {
    ctx.job.print_active = active;
    ctx.ui.hooks.print_active = active;
}

// The toolkit's idle work feeds this job, and its waits sleep on this job's port.
void install_hooks(PrintContext& ctx) {
    ctx.ui.hooks.print_feed = [&ctx] { feed_printer(ctx); };
    ctx.ui.hooks.print_wait = [&ctx] {
        const PrintJob& job = ctx.job;
        // A paused job waits for the clerk alone; a port with nothing to sleep on is fed
        // again at once when it is ready (a spooler), else looked at again at the next tick
        // (a busy parallel printer).
        if (!job.port || job.print_paused) return tui::PrintWait{};
        const int fd = job.port->wait_fd();
        if (fd < 0 && job.port->ready() == true) return tui::PrintWait{-1, false, true};
        return tui::PrintWait{fd, fd < 0};
    };
}

// Cancel: "Form KV DSLG is being printed now!" Yes stops the job.
int offer_cancel(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    ui.events.help_context = CANCEL_PRINT_HELP;
    const int answer =
        tui::message_box(ui, -1, -1, {"Form KV DSLG is being printed now!", "^Cancel printing?"},
                         tui::YES_NO_BUTTONS, {440});
    if (answer != 'Y') return 0;
    stop_print_job(ctx);
    tui::notice_box(
        ui, {"Please reset the printer before using it again!", "^Press any key to continue..."},
        {330, 440, 340});
    return 1;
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

}  // namespace

int print_command(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    PrintJob& job = ctx.job;
    // Device errors already come back as failed operations (see printer_port.h): there is
    // no system prompt to suppress here.
    const bool any_completed = ctx.log.completed_lines.count > 0;

    if (job.print_active) return offer_cancel(ctx);

    const int type = ctx.config.printer_type.get();
    if (type != 1 && type != 2) {
        show_error(ui,
                   {"^Printer type not selected!", "Choose printer type from Configuration Menu"},
                   {440, 330});
        return 0;
    }

    const std::optional<bool> totals_wanted = ask_print_settings(ctx, any_completed);
    if (!totals_wanted) return 0;

    job.page_count = 0;
    job.current_page = 1;
    job.port_kind = classify_port(config::field_text(ctx.config.printer_port));
    job.spool_name = job.port_kind == PORT_FILE
                         ? std::string(config::field_text(ctx.config.print_file_name))
                         : std::string(SPOOL_NAME);

    // The spool (and a print file) is written beside its final name and put in place only
    // when the whole stream is in it, so a failed job never leaves a partial file and an
    // earlier print file survives a job that did not get written.
    // A spool left by another run is no file to keep the mode of: the new one takes the
    // data file's.
    if (job.port_kind != PORT_FILE) ctx.files.remove(job.spool_name);
    job.formatting = ctx.files.write_atomic(job.spool_name);
    if (!job.formatting) {
        show_temporary_files_error(ui);
        return 0;
    }

    TourCounts tours;
    ServiceTotals totals;
    compute_totals(ctx.log, ctx.config, tours, totals);
    std::vector<const shoplog::VehicleLine*> lines;
    lines.reserve(
        static_cast<std::size_t>(ctx.log.in_shop_lines.count + ctx.log.completed_lines.count));
    for (int i = 0; i < ctx.log.in_shop_lines.count; ++i)
        lines.push_back(&ctx.log.in_shop_lines[i]);
    for (int i = 0; i < ctx.log.completed_lines.count; ++i)
        lines.push_back(&ctx.log.completed_lines[i]);

    FormInput input;
    input.config = &ctx.config;
    input.form_date = shoplog::form_date_text(ui.clock, ctx.log.day_offset);
    input.tours = tours;
    input.totals = *totals_wanted ? &totals : nullptr;
    input.lines = lines;

    ToolkitReporter reporter(ui);
    platform::OutputFile& spool = *job.formatting;
    FormResult result = ctx.writer ? ctx.writer(spool, input, reporter)
                                   : default_writer(ctx, spool, input, reporter);
    // The spool is fed through the descriptor it was written with, never opened again by
    // name: a swap of the name meanwhile cannot put another file into the printer.
    std::unique_ptr<platform::InputFile> written = spool.read_back();
    if (result.pages > 0 && (!written || !spool.commit())) result.pages = -1;
    job.formatting.reset();  // uncommitted: the partial file is removed
    tui::please_wait(ui, 0);

    if (result.exit_status != 0) {
        job.exit_status = result.exit_status;
        return 0;
    }
    if (result.pages < 0) {
        stop_print_job(ctx);
        show_temporary_files_error(ui);
        return 0;
    }
    if (result.pages < 1) return 0;

    job.page_count = std::min(result.pages, MAX_PAGES);
    if (job.port_kind == PORT_FILE) {
        tui::beep(ui, 440);
        tui::beep(ui, 660);
        return 1;
    }

    job.print_error = false;
    job.print_paused = false;
    job.percent_countdown = 1;
    job.percent_done = 0;
    job.bytes_sent = 0;
    job.page_cursor = 0;
    job.page_end_offsets = result.page_end_offsets;
    job.page_end_offsets[static_cast<std::size_t>(job.page_count - 1)] = LAST_PAGE_END;
    job.spool = std::move(written);
    return tui::text_box(ui, -1, -1, tui::BoxLines{"^Please wait...", "Initializing Printer."},
                         [&ctx](tui::Tui&) { return start_printer(ctx); });
}

int start_printer(PrintContext& ctx) {
    PrintJob& job = ctx.job;
    if (job.print_active) return 0;

    if (!job.spool || !job.spool->seek(0)) {
        show_temporary_files_error(ctx.ui);
        return 0;
    }
    job.read_pos = job.read_len = 0;
    job.pending_byte.reset();
    job.spool_length = job.spool->size();
    job.bytes_per_percent = static_cast<std::uint32_t>(job.spool_length / 100);

    const platform::PortTarget target = platform::configured_port_target(
        config::field_text(ctx.config.printer_port), ctx.files, ctx.device_root);
    job.port_description =
        describe_port(config::field_text(ctx.config.printer_port), target, ctx.programs);
    job.failure.clear();
    if (platform::port_needs_renderer(target) && !platform::renderer_installed(ctx.programs)) {
        platform::system_log::problem(job.port_description + ": the renderer " +
                                      ctx.programs.renderer.string() + " is not installed (" +
                                      platform::RENDERER_PACKAGE + ")");
        stop_print_job(ctx);
        show_renderer_missing(ctx.ui);
        return 0;
    }
    platform::PortOptions options{ctx.programs, {}, ctx.files.new_file_mode()};
    options.form =
        platform::FormJob{ctx.config.printer_type.get() == 1 ? platform::StreamLanguage::laser
                                                             : platform::StreamLanguage::epson,
                          shoplog::form_date_iso(ctx.ui.clock, ctx.log.day_offset), &ctx.files};
    std::string open_error;
    job.port = platform::open_printer_port(target, options, &open_error);

    bool usable = job.port != nullptr;
    if (!usable)
        platform::system_log::problem(job.port_description + " cannot be opened: " +
                                      (open_error.empty() ? "no reason given" : open_error));
    if (usable) {
        install_hooks(ctx);
        set_active(ctx, true);
        const std::optional<bool> ready = job.port->ready();
        usable = ready && *ready;
        if (!usable)
            platform::system_log::problem(
                job.port_description +
                (ready ? std::string(" is not ready for output")
                       : " does not answer whether it is ready: " + system_error()));
        if (usable && job.port_kind == PORT_PARALLEL) {
            const std::optional<std::uint8_t> status = job.port->status();
            usable = status && *status == platform::PRINTER_STATUS_OK;
            if (!usable) {
                char text[64];
                std::snprintf(text, sizeof text, " reports printer status %02X, not ready",
                              status ? *status : 0);
                platform::system_log::problem(job.port_description + text);
            }
        }
    }
    if (!usable) {
        stop_print_job(ctx);
        show_connection_error(ctx.ui);
        return 0;
    }
    return 1;
}

int feed_printer(PrintContext& ctx) {
    tui::Tui& ui = ctx.ui;
    PrintJob& job = ctx.job;
    if (!job.print_active || job.print_paused) return 0;

    // A failed write is reported at the next call even if the port then says not ready.
    if (!job.print_error) {
        errno = 0;
        const std::optional<bool> ready = job.port->ready();
        if (!ready) {
            job.print_error = true;
            job.failure = "stopped answering: " + system_error();
        }
        if (ready && !*ready) return 0;  // not an error: try again at the next poll
    }
    if (job.print_error) {
        platform::system_log::problem(job.port_description + ": " + job.failure + " after " +
                                      std::to_string(job.bytes_sent) + " bytes");
        stop_print_job(ctx);
        show_printer_error(ui);
        return 0;
    }

    if (!job.pending_byte) {
        job.pending_byte = next_spool_byte(job);
        if (!job.pending_byte) {
            // The end of the spool: the job is done once the port has it all.
            const bool delivered = job.port->finish();
            job.port.reset();
            if (!delivered) job.print_error = true;
            stop_print_job(ctx);
            if (delivered) {
                tui::beep(ui, 660);
                tui::beep(ui, 440);
            } else {
                platform::system_log::problem(
                    job.port_description +
                    ": the device or the print command reported a failure at the end of the "
                    "job");
                show_printer_error(ui);
            }
            return 1;
        }
    }

    errno = 0;
    switch (job.port->write_byte(*job.pending_byte)) {
        case platform::PortWrite::not_ready:
            return 0;
        case platform::PortWrite::failed:
            job.print_error = true;  // reported at the next call
            job.failure = "a write failed: " + system_error();
            return 1;
        case platform::PortWrite::written:
            break;
    }
    job.pending_byte.reset();
    if (job.percent_countdown > 0) --job.percent_countdown;
    ++job.bytes_sent;
    if (job.page_cursor < job.page_count &&
        job.bytes_sent >= job.page_end_offsets[static_cast<std::size_t>(job.page_cursor)]) {
        ++job.page_cursor;
        ++job.current_page;
        if (ctx.config.prompt_for_paper.get() != 0) {
            job.print_paused = true;
            tui::notice_box(
                ui, {"^Insert Paper!", "When printer is ready press any key to resume printing."},
                {440, 330, 660, 440, 320, 340});
            job.print_paused = false;
        }
    }
    if (job.percent_countdown == 0) {
        job.percent_countdown = job.bytes_per_percent;
        // The share of the spool sent before this byte, so it never passes 100 whatever
        // the remainder of the division was.
        const int percent = static_cast<int>((static_cast<std::uint64_t>(job.bytes_sent) - 1) *
                                             100 / std::max<std::uint64_t>(job.spool_length, 1));
        tui::show_print_progress(ui, percent, job.current_page, job.page_count);
        job.percent_done = percent + 1;
    }
    return 1;
}

void stop_print_job(PrintContext& ctx) {
    PrintJob& job = ctx.job;
    set_active(ctx, false);
    if (job.port) {
        job.port->abandon();
        job.port.reset();
    }
    job.spool.reset();
    job.pending_byte.reset();
    // A print file is only ever put in place complete; the spool goes.
    if (job.port_kind != PORT_FILE) ctx.files.remove(job.spool_name);
    tui::show_print_progress(ctx.ui, -1, job.current_page, job.page_count);
}

int wait_for_print_end(PrintContext& ctx) {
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
        if (ev.ev_type == tui::EV_KEY) return 1;
        if (ev.ev_type == tui::EV_MOUSE && ev.ev_buttons != 0) return 1;
    }
    return ctx.job.print_error ? 1 : 0;
}

bool print_wait_before_exit(PrintContext& ctx) {
    if (!ctx.job.print_active) return true;
    print_command(ctx);  // offers to cancel the job
    const int result = tui::text_box(
        ctx.ui, -1, -1,
        tui::BoxLines{"*** Waiting for Print to end. ***", "^Press any key to cancel Exit"},
        [&ctx](tui::Tui&) { return wait_for_print_end(ctx); });
    return result == 0;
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
