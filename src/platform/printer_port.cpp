/*
 * Picks the opener for a port target and turns a Windows parallel driver's report into the BIOS
 * status byte. The kind of device decides first, then whether a spooler or a form job is present.
 * The chosen opener's result goes straight back to the caller, while a refusal made here sets
 * error and returns null before any opener runs.
 */
#include "platform/printer_port.h"

#include "platform/file_port.h"
#include "platform/port_io.h"
#include "platform/render_port.h"
#include "platform/spooler_port.h"

namespace platform {

std::uint8_t bios_printer_status(const ParallelDriverStatus& driver) {
    const bool unpowered = driver.power_off || driver.not_connected;
    std::uint8_t s = 0;
    // A selected, idle printer with power gives 0x80 | 0x10 = 0x90, which is PRINTER_STATUS_OK;
    // one switched off gives 0x08, plus 0x20 if paper_empty is set too.
    if (!driver.busy && !unpowered) s |= PRINTER_NOT_BUSY;
    if (driver.paper_empty) s |= PRINTER_OUT_OF_PAPER;
    if (driver.selected && !driver.off_line && !unpowered) s |= PRINTER_SELECTED;
    if (unpowered) s |= PRINTER_IO_ERROR;
    return s;
}

std::unique_ptr<PrinterPort> open_printer_port(const PortTarget& target, const PortOptions& options,
                                               std::string* error) {
    switch (target.device) {
        case PortDevice::unusable:
            set_error(error, target.problem);
            return nullptr;
        case PortDevice::queue:
            if (options.programs.spooler)
                return open_spooler_port(*options.programs.spooler, target.queue, error);
            // Here true asks lp for the raw stream; the render case passes false for a normal
            // document.
            return open_lp_queue(target, options.programs, true, error);
        case PortDevice::render:
            if (!options.form) return open_lp_queue(target, options.programs, false, error);
            return open_render_port(target, options.programs, *options.form, error);
        case PortDevice::pdf:
            if (!options.form) {
                set_error(error, "a pdf port takes only the form");
                return nullptr;
            }
            return open_render_port(target, options.programs, *options.form, error);
        case PortDevice::file:
            // umask_file_mode() runs even when the options hold a mode, since value_or's argument
            // is evaluated first.
            return open_file_port(target.path, options.new_file_mode.value_or(umask_file_mode()),
                                  error);
        case PortDevice::parallel:
        case PortDevice::usb_parallel:
        case PortDevice::serial:
            break;
    }
    return open_device_port(target, error);
}

}  // namespace platform
