#include <csignal>

#include "platform/end_request.h"
#include "platform/process_setup.h"

namespace platform {

void set_up_interactive_process() {
    // A Ctrl+C that still reaches the process as an interrupt (before the full screen is up)
    // is ignored; the console control handler of the end requests ignores Ctrl+Break.
    std::signal(SIGINT, SIG_IGN);
    end_request::enable();
}

}  // namespace platform
