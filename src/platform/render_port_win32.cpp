#include "platform/render_port.h"

#include "platform/port_io.h"

namespace platform {

// The form renderer needs cairo and is not built for Windows; a render or pdf port there
// is refused with that reason, never printed somewhere else.
std::unique_ptr<PrinterPort> open_render_port(const PortTarget&, const HelperPrograms&,
                                              const FormJob&, std::string* error) {
    set_error(error, "drawing the form into a PDF is not available on Windows");
    return nullptr;
}

}  // namespace platform
