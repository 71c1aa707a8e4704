#pragma once
// A queue port that hands the raw stream to a print spooler (print_spooler.h) as one
// document of the datatype "RAW". Bytes are gathered and written in blocks; the spooler
// writes them to its own spool file, so the port is always ready and never waited on. The
// document is ended only when the whole stream is in; a cancelled or failed job deletes it.

#include <memory>
#include <string>

#include "platform/print_spooler.h"
#include "platform/printer_port.h"

namespace platform {

std::unique_ptr<PrinterPort> open_spooler_port(PrintSpooler& spooler, const std::string& printer,
                                               std::string* error);

}  // namespace platform
