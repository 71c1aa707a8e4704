#pragma once
// The render and pdf printer ports. The job's stream goes byte by byte to the form renderer
// (`dslg-print-preview --pdf laser|epson`, from the preview package), which draws it into a
// PDF in an anonymous file. Only when the whole stream is in and the renderer has ended well
// is the PDF handed on: to `lp -d QUEUE` as a normal document (render), or to the pdf
// port's file through a temporary and a rename (pdf). A cancelled or failed job stops the
// renderer, and nothing reaches the queue or the file.

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace platform {

std::unique_ptr<PrinterPort> open_render_port(const PortTarget& target,
                                              const HelperPrograms& programs, const FormJob& job,
                                              std::string* error);

}  // namespace platform
