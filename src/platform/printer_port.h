#pragma once
// An open printer port: a parallel or USB printer, a serial line, a file, a print queue
// (a CUPS queue fed through `lp -d QUEUE -o raw`, or a Windows printer through the
// spooler, print_spooler.h), or the form renderer making a PDF for a queue or a file
// (render_port.h). Nothing here ever blocks: on POSIX systems the port is opened
// non-blocking and "ready for output" is a zero-timeout poll for writability; on Windows a
// device is written with overlapped I/O and is ready while its buffer has room. A device
// error (EIO, ENOSPC, ENXIO, a vanished peer, a failed overlapped write) becomes a failed
// operation, never a prompt or a signal.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_modes.h"
#include "platform/files.h"
#include "platform/helper_programs.h"
#include "platform/printer_port_map.h"

namespace platform {

// The parallel printer status byte as the PC BIOS reports it.
inline constexpr std::uint8_t PRINTER_NOT_BUSY = 0x80;
inline constexpr std::uint8_t PRINTER_OUT_OF_PAPER = 0x20;
inline constexpr std::uint8_t PRINTER_SELECTED = 0x10;
inline constexpr std::uint8_t PRINTER_IO_ERROR = 0x08;
inline constexpr std::uint8_t PRINTER_TIME_OUT = 0x01;
// Not busy and selected, no error: the only status a job starts on.
inline constexpr std::uint8_t PRINTER_STATUS_OK = PRINTER_NOT_BUSY | PRINTER_SELECTED;

// The BIOS status byte of a Linux LPGETSTATUS value. The parallel port's register holds
// BUSY inverted (bit 7 set means not busy) and nERROR active low (bit 3 set means no
// error); paper out (bit 5) and select (bit 4) as they are. A USB printer reports only
// select, paper empty and not-error, never busy.
std::uint8_t bios_printer_status(int lp_status, bool usb);

// What a Windows parallel port driver reports of the printer (IOCTL_PAR_QUERY_INFORMATION).
struct ParallelDriverStatus {
    bool busy = false;
    bool selected = false;
    bool paper_empty = false;
    bool off_line = false;
    bool power_off = false;
    bool not_connected = false;
};
// The BIOS status byte of it: a printer that is off line is not selected; one switched off
// or not connected is busy with an error, as the PC sees a port with all its lines low.
std::uint8_t bios_printer_status(const ParallelDriverStatus& driver);

enum class PortWrite { written, not_ready, failed };

class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // The descriptor to sleep on for writability, or -1 when there is none to sleep on: a
    // parallel printer that said busy, or a port of the Windows build (look at ready()
    // again at once when it says ready, else after a tick).
    virtual int wait_fd() const = 0;
    // Ready for output now; nullopt when the query itself failed (the device is gone).
    virtual std::optional<bool> ready() = 0;
    // The BIOS status byte; ports without a status line report PRINTER_STATUS_OK.
    virtual std::optional<std::uint8_t> status() = 0;
    virtual PortWrite write_byte(std::uint8_t byte) = 0;
    // Hands what the port has taken so far on to the printer, waiting a moment at most
    // (a page end, before the paper prompt). Ports that write every byte straight through
    // have nothing to do.
    virtual void flush() {}
    // The normal end: everything is handed over. False when the device or lp reported a
    // failure at the end.
    virtual bool finish() = 0;
    // A cancelled or failed job: let go without delivering what is still buffered (a
    // queue's lp is stopped before it submits the partial stream).
    virtual void abandon() = 0;
};

// Which printer's commands a job's stream holds: what the renderer draws it as.
enum class StreamLanguage { laser, epson };

// What a render or pdf port needs of a form job.
struct FormJob {
    StreamLanguage language = StreamLanguage::laser;
    std::string form_date;   // YYYY-MM-DD, for the %d of a pdf port's name
    Files* files = nullptr;  // writes a pdf port's file; none: a pdf port fails
};

struct PortOptions {
    HelperPrograms programs;
    // None: a plain text job (the result viewer). A render port then hands the text to lp
    // as a normal document (CUPS prints text itself); a pdf port does not open.
    std::optional<FormJob> form;
    // The mode a new file of a file port takes (Files::new_file_mode of the data
    // directory); none: the umask's.
    std::optional<NewFileMode> new_file_mode;
};

// Opens the target for raw binary writing. Null when it cannot be opened; error then says
// why (for the report, the user sees the connection message).
std::unique_ptr<PrinterPort> open_printer_port(const PortTarget& target, const PortOptions& options,
                                               std::string* error = nullptr);
inline std::unique_ptr<PrinterPort> open_printer_port(const PortTarget& target,
                                                      std::string* error = nullptr) {
    return open_printer_port(target, PortOptions{}, error);
}

// Whether the port makes a PDF with the renderer (and so needs the renderer's package).
inline bool port_needs_renderer(const PortTarget& target) {
    return target.device == PortDevice::render || target.device == PortDevice::pdf;
}

}  // namespace platform
