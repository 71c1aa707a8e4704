#pragma once
// A printer port that is a file (the `file` kind of PRINTERS.CFG, or a port name that is no
// device). It is written like the print file: to a new temporary beside it, renamed over the
// name when the whole job is in it, so an earlier file is never written in place or through
// a link (a link under the name is replaced), and a cancelled job leaves the earlier file.
// The new file keeps the mode, group and owner of the file it replaces, else takes `mode`.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_modes.h"
#include "platform/printer_port.h"

namespace platform {

std::unique_ptr<PrinterPort> open_file_port(const std::filesystem::path& target,
                                            const NewFileMode& mode, std::string* error);

}  // namespace platform
