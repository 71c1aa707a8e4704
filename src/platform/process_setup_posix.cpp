#include <csignal>

#include "platform/end_request.h"
#include "platform/process_setup.h"

namespace platform {

void set_up_interactive_process() {
    std::signal(SIGINT, SIG_IGN);
    // A write past a file size limit (ulimit -f) fails with EFBIG and is reported like a full
    // disk, instead of ending the program with unsaved changes and the full screen up.
    std::signal(SIGXFSZ, SIG_IGN);
    end_request::enable();
}

}  // namespace platform
