#pragma once
// The print job's spool and port, without any screen: the form is formatted into a spool
// file, the spool is opened for feeding and the port checked, then the spool goes to the
// port one byte per step, a page end pausing for paper when asked. Every outcome comes back
// to the caller (print/print_job.h), which shows it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/helper_programs.h"
#include "platform/printer_port.h"
#include "platform/printer_port_map.h"
#include "print/form_output.h"
#include "shoplog/shop_log.h"

namespace print {

inline constexpr char SPOOL_NAME[] = "~$KVDSLG.$PL";

// What printer_port names, by its leading characters.
enum class PortKind {
    parallel,  // "lpt"
    serial,    // "com"
    file,      // "File"
    other,
};

inline constexpr std::uint32_t LAST_PAGE_END = 0x7FFFFFFF;

// What the job has to tell the clerk, asked by the next wait for input (never from the
// step that found it, which may run inside any loop that polls).
enum class JobNotice { none, insert_paper, printer_error };

struct PrintJob {
    // The one place that knows whether a job prints: set from the moment the port is opened
    // until the job ends, fails or is cancelled.
    bool print_active = false;
    bool print_error = false;
    // For the system log: the port and where it leads, and what went wrong with it.
    std::string port_description;
    std::string failure;
    // Set at a page end while the paper question waits and is shown: feeding is suspended.
    bool print_paused = false;
    JobNotice notice = JobNotice::none;
    int page_count = 0;
    int current_page = 1;
    PortKind port_kind = PortKind::parallel;
    std::string spool_name = SPOOL_NAME;
    std::unique_ptr<platform::InputFile> spool;
    // The spool's temporary while the form is formatted into it: an end of the program
    // meanwhile drops it (its destructor removes the temporary).
    std::unique_ptr<platform::OutputFile> formatting;
    std::unique_ptr<platform::PrinterPort> port;
    PageEndOffsets page_end_offsets{};
    int page_cursor = 0;
    std::uint32_t bytes_sent = 0;
    std::uint32_t bytes_per_percent = 0;
    std::uint32_t percent_countdown = 1;
    int percent_done = 0;
    std::uint64_t spool_length = 0;

    // The spool is read a block at a time; a byte the port could not take yet waits here.
    std::array<std::uint8_t, 4096> read_buffer{};
    std::size_t read_pos = 0;
    std::size_t read_len = 0;
    std::optional<std::uint8_t> pending_byte;

    // Nonzero when a form writer could not obtain a buffer: the program must end with it.
    int exit_status = 0;
};

// Formats the form into the spool (the laser or dot-matrix writer; tests give their own).
using FormWriter = std::function<FormResult(platform::OutputFile& spool, const FormInput& input,
                                            FormReporter& reporter)>;

// What the spool and the port are made from.
struct JobSources {
    const config::ConfigRecord& config;
    const shoplog::ShopLog& log;
    platform::Files& files;  // the data directory: spool, print file, templates, overrides
    platform::Clock& clock;
    const FormWriter& writer;  // empty: the writer for printer_type
    const std::filesystem::path& device_root;
    const platform::HelperPrograms& programs;
};

PortKind classify_port(std::string_view port);
// "printer port lpt1 (/dev/usb/lp0)", "... (queue Office through lp)": as the system log
// names the port.
std::string describe_port(std::string_view name, const platform::PortTarget& target,
                          const platform::HelperPrograms& programs);

enum class SpoolResult {
    written,        // the spool is ready to feed (or a print file is in place: PortKind::file)
    nothing,        // the form had no pages (the writer showed why)
    cannot_create,  // no spool or print file could be made
    write_error,    // the spool or print file could not be written
    ended,          // a writer could not obtain a buffer: job.exit_status ends the program
};
// Formats the whole form, totals when asked, into the spool (or the print file), which is
// written beside its final name and put in place only when complete.
SpoolResult write_spool(PrintJob& job, const JobSources& sources, bool totals,
                        FormReporter& reporter);

enum class StartResult { started, spool_unreadable, renderer_missing, not_connected };
// Opens the spool and the port and checks the printer; print_active from the opening of the
// port. Anything but started has stopped the job.
StartResult start_job(PrintJob& job, const JobSources& sources);

enum class FeedResult {
    idle,      // nothing to do now: not printing, paused, or the port not ready
    sent,      // a byte went out (or a failed write, reported at the next step)
    finished,  // the port has the whole spool; the job has ended
    failed,    // the port failed; the job has ended with print_error
};
struct FeedStep {
    FeedResult result = FeedResult::idle;
    bool worked = false;          // a byte went out or the job ended
    std::optional<int> progress;  // the percent to show now, when it changed
};
// One step: at most one byte to the port. At a page end with prompt_for_paper set the job
// pauses with JobNotice::insert_paper; resume_job goes on.
FeedStep feed_job(PrintJob& job, platform::Files& files, bool prompt_for_paper);
void resume_job(PrintJob& job);
// Ends the job in any state: closes port and spool and deletes the spool; forgets a
// question not asked yet.
void stop_job(PrintJob& job, platform::Files& files);

}  // namespace print
