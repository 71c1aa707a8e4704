#pragma once
// The print job: print_command formats the whole form into a spool file, then the spool
// is fed to the printer port one byte per event poll while the user goes on working
// (feed_printer is the toolkit's idle work while a job is active). There is at most one
// job; Exit waits for it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/config_record.h"
#include "platform/files.h"
#include "platform/printer_port.h"
#include "print/form_output.h"
#include "shoplog/shop_log.h"
#include "tui/tui.h"

namespace print {

inline constexpr char SPOOL_NAME[] = "~$KVDSLG.$PL";

// port_kind: by the leading characters of printer_port.
inline constexpr int PORT_PARALLEL = 0;  // "lpt"
inline constexpr int PORT_SERIAL = 1;    // "com"
inline constexpr int PORT_FILE = 2;      // "File"
inline constexpr int PORT_OTHER = 3;

inline constexpr std::uint32_t LAST_PAGE_END = 0x7FFFFFFF;

struct PrintJob {
    bool print_active = false;
    bool print_error = false;
    // For the system log: the port and where it leads, and what went wrong with it.
    std::string port_description;
    std::string failure;
    bool print_paused = false;
    int page_count = 0;
    int current_page = 1;
    int port_kind = PORT_PARALLEL;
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

// File Print / Cancel Print (command 104), the closeout's print and Exit's cancel offer.
// 1 when a job was started, a print file completed or a running job cancelled; else 0.
int print_command(PrintContext& ctx);
// Opens the spool and the port and checks the printer (the body of "Initializing
// Printer."): 1 when feeding has begun.
int start_printer(PrintContext& ctx);
// One step of the job, from the event poll: 1 when a byte went out or the job finished.
int feed_printer(PrintContext& ctx);
// Ends the job in any state: closes port and spool, deletes the spool, erases the progress.
void stop_print_job(PrintContext& ctx);
// The body of Exit's waiting box: 1 when a key or click cancels the exit (the job goes
// on), else print_error once the job has ended.
int wait_for_print_end(PrintContext& ctx);

// Exit's handling of a running job (command 107, after the save question): the offer to
// cancel, then "*** Waiting for Print to end. ***". True when the program may end.
bool print_wait_before_exit(PrintContext& ctx);

// The closeout's question (command 106, before daily_closeout): unless a job is running,
// "Print Form before closeout?"; Yes prints. False when the user cancelled (Esc): the
// closeout does not go on.
bool ask_print_before_closeout(PrintContext& ctx);

}  // namespace print
