#include "print/job_feed.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/config_text.h"
#include "platform/installed_data.h"
#include "platform/system_log.h"
#include "print/dot_matrix_form.h"
#include "print/laser_form.h"
#include "print/totals.h"
#include "shoplog/dates.h"

namespace print {
namespace {

// What the operating system said about the last failed call.
std::string system_error() {
    return errno != 0 ? std::strerror(errno) : "no error given";
}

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

FormResult default_writer(const JobSources& sources, platform::OutputFile& spool,
                          const FormInput& input, FormReporter& reporter) {
    if (config::printer_type(sources.config) == config::PrinterType::laser)
        return write_laser_form(
            spool, form_templates(sources.files, LASER_PAGE1_TEMPLATE, LASER_CONTINUATION_TEMPLATE),
            input, reporter);
    return write_dot_matrix_form(
        spool,
        form_templates(sources.files, DOT_MATRIX_PAGE1_TEMPLATE, DOT_MATRIX_CONTINUATION_TEMPLATE),
        input, reporter);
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

// The end of a job that failed at the port: logged, stopped, to be told at the next wait.
FeedStep fail_job(PrintJob& job, platform::Files& files, bool worked) {
    stop_job(job, files);
    job.notice = JobNotice::printer_error;
    return FeedStep{FeedResult::failed, worked, std::nullopt};
}

}  // namespace

PortKind classify_port(std::string_view port) {
    if (port.substr(0, 4) == "File") return PortKind::file;
    if (port.substr(0, 3) == "lpt") return PortKind::parallel;
    if (port.substr(0, 3) == "com") return PortKind::serial;
    return PortKind::other;
}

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

SpoolResult write_spool(PrintJob& job, const JobSources& sources, bool totals_wanted,
                        FormReporter& reporter) {
    const shoplog::ShopLog& log = sources.log;
    job.page_count = 0;
    job.current_page = 1;
    job.port_kind = classify_port(config::field_text(sources.config.printer_port));
    job.spool_name = job.port_kind == PortKind::file
                         ? std::string(config::field_text(sources.config.print_file_name))
                         : std::string(SPOOL_NAME);

    // The spool (and a print file) is written beside its final name and put in place only
    // when the whole stream is in it, so a failed job never leaves a partial file and an
    // earlier print file survives a job that did not get written.
    // A spool left by another run is no file to keep the mode of: the new one takes the
    // data file's.
    if (job.port_kind != PortKind::file) sources.files.remove(job.spool_name);
    job.formatting = sources.files.write_atomic(job.spool_name);
    if (!job.formatting) return SpoolResult::cannot_create;

    TourCounts tours;
    ServiceTotals totals;
    compute_totals(log, sources.config, tours, totals);
    std::vector<const shoplog::VehicleLine*> lines;
    lines.reserve(static_cast<std::size_t>(log.in_shop_lines.count + log.completed_lines.count));
    for (int i = 0; i < log.in_shop_lines.count; ++i)
        lines.push_back(&log.in_shop_lines[i]);
    for (int i = 0; i < log.completed_lines.count; ++i)
        lines.push_back(&log.completed_lines[i]);

    FormInput input;
    input.config = &sources.config;
    input.form_date = shoplog::form_date_text(sources.clock, log.day_offset);
    input.tours = tours;
    input.totals = totals_wanted ? &totals : nullptr;
    input.lines = lines;

    platform::OutputFile& spool = *job.formatting;
    FormResult result = sources.writer ? sources.writer(spool, input, reporter)
                                       : default_writer(sources, spool, input, reporter);
    // The spool is fed through the descriptor it was written with, never opened again by
    // name: a swap of the name meanwhile cannot put another file into the printer.
    std::unique_ptr<platform::InputFile> written = spool.read_back();
    if (result.pages > 0 && (!written || !spool.commit())) result.pages = -1;
    job.formatting.reset();  // uncommitted: the partial file is removed

    if (result.exit_status != 0) {
        job.exit_status = result.exit_status;
        return SpoolResult::ended;
    }
    if (result.pages < 0) return SpoolResult::write_error;
    if (result.pages < 1) return SpoolResult::nothing;

    job.page_count = std::min(result.pages, MAX_PAGES);
    if (job.port_kind == PortKind::file) return SpoolResult::written;

    job.print_error = false;
    job.print_paused = false;
    job.notice = JobNotice::none;
    job.percent_countdown = 1;
    job.percent_done = 0;
    job.bytes_sent = 0;
    job.page_cursor = 0;
    job.page_end_offsets = result.page_end_offsets;
    job.page_end_offsets[static_cast<std::size_t>(job.page_count - 1)] = LAST_PAGE_END;
    job.spool = std::move(written);
    return SpoolResult::written;
}

StartResult start_job(PrintJob& job, const JobSources& sources) {
    if (!job.spool || !job.spool->seek(0)) return StartResult::spool_unreadable;
    job.read_pos = job.read_len = 0;
    job.pending_byte.reset();
    job.spool_length = job.spool->size();
    job.bytes_per_percent = static_cast<std::uint32_t>(job.spool_length / 100);

    const std::string_view port_name = config::field_text(sources.config.printer_port);
    const platform::PortTarget target =
        platform::configured_port_target(port_name, sources.files, sources.device_root);
    job.port_description = describe_port(port_name, target, sources.programs);
    job.failure.clear();
    if (platform::port_needs_renderer(target) && !platform::renderer_installed(sources.programs)) {
        platform::system_log::problem(job.port_description + ": the renderer " +
                                      sources.programs.renderer.string() + " is not installed (" +
                                      platform::RENDERER_PACKAGE + ")");
        stop_job(job, sources.files);
        return StartResult::renderer_missing;
    }
    platform::PortOptions options{sources.programs, {}, sources.files.new_file_mode()};
    options.form = platform::FormJob{
        config::printer_type(sources.config) == config::PrinterType::laser
            ? platform::StreamLanguage::laser
            : platform::StreamLanguage::epson,
        shoplog::form_date_iso(sources.clock, sources.log.day_offset), &sources.files};
    std::string open_error;
    job.port = platform::open_printer_port(target, options, &open_error);

    bool usable = job.port != nullptr;
    if (!usable)
        platform::system_log::problem(job.port_description + " cannot be opened: " +
                                      (open_error.empty() ? "no reason given" : open_error));
    if (usable) {
        job.print_active = true;
        const std::optional<bool> ready = job.port->ready();
        usable = ready && *ready;
        if (!usable)
            platform::system_log::problem(
                job.port_description +
                (ready ? std::string(" is not ready for output")
                       : " does not answer whether it is ready: " + system_error()));
        if (usable && job.port_kind == PortKind::parallel) {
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
        stop_job(job, sources.files);
        return StartResult::not_connected;
    }
    return StartResult::started;
}

FeedStep feed_job(PrintJob& job, platform::Files& files, bool prompt_for_paper) {
    if (!job.print_active || job.print_paused) return {};

    // A failed write is reported at the next call even if the port then says not ready.
    if (!job.print_error) {
        errno = 0;
        const std::optional<bool> ready = job.port->ready();
        if (!ready) {
            job.print_error = true;
            job.failure = "stopped answering: " + system_error();
        }
        if (ready && !*ready) return {};  // not an error: try again at the next poll
    }
    if (job.print_error) {
        platform::system_log::problem(job.port_description + ": " + job.failure + " after " +
                                      std::to_string(job.bytes_sent) + " bytes");
        return fail_job(job, files, false);
    }

    if (!job.pending_byte) {
        job.pending_byte = next_spool_byte(job);
        if (!job.pending_byte) {
            // The end of the spool: the job is done once the port has it all.
            const bool delivered = job.port->finish();
            job.port.reset();
            if (delivered) {
                stop_job(job, files);
                return FeedStep{FeedResult::finished, true, std::nullopt};
            }
            job.print_error = true;
            platform::system_log::problem(
                job.port_description +
                ": the device or the print command reported a failure at the end of the job");
            return fail_job(job, files, true);
        }
    }

    errno = 0;
    switch (job.port->write_byte(*job.pending_byte)) {
        case platform::PortWrite::not_ready:
            return {};
        case platform::PortWrite::failed:
            job.print_error = true;  // reported at the next call
            job.failure = "a write failed: " + system_error();
            return FeedStep{FeedResult::sent, true, std::nullopt};
        case platform::PortWrite::written:
            break;
    }
    FeedStep step{FeedResult::sent, true, std::nullopt};
    job.pending_byte.reset();
    if (job.percent_countdown > 0) --job.percent_countdown;
    ++job.bytes_sent;
    if (job.page_cursor < job.page_count &&
        job.bytes_sent >= job.page_end_offsets[static_cast<std::size_t>(job.page_cursor)]) {
        ++job.page_cursor;
        ++job.current_page;
        if (prompt_for_paper) {
            job.print_paused = true;
            job.port->flush();  // the page is out before the clerk is asked for paper
            job.notice = JobNotice::insert_paper;
        }
    }
    if (job.percent_countdown == 0) {
        job.percent_countdown = job.bytes_per_percent;
        // The share of the spool sent before this byte, so it never passes 100 whatever
        // the remainder of the division was.
        const int percent = static_cast<int>((static_cast<std::uint64_t>(job.bytes_sent) - 1) *
                                             100 / std::max<std::uint64_t>(job.spool_length, 1));
        step.progress = percent;
        job.percent_done = percent + 1;
    }
    return step;
}

void resume_job(PrintJob& job) {
    job.print_paused = false;
}

void stop_job(PrintJob& job, platform::Files& files) {
    job.print_active = false;
    job.print_paused = false;
    job.notice = JobNotice::none;
    if (job.port) {
        job.port->abandon();
        job.port.reset();
    }
    job.spool.reset();
    job.pending_byte.reset();
    // A print file is only ever put in place complete; the spool goes.
    if (job.port_kind != PortKind::file) files.remove(job.spool_name);
}

}  // namespace print
