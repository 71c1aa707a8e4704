// GLMSXLAT: turns the fleet system's vehicle and modification exports, named in
// GLMSDATA.CFG in the current directory, into the vehicle lookup file. No arguments; exit
// code 0 when the lookup file was written, 1 when a default GLMSDATA.CFG was created, 3
// otherwise (see xlat/translation.h).

#include <csignal>

#include "xlat/posix_console.h"
#include "xlat/translation.h"

namespace {

// Set by Ctrl-C; the run looks at it once per line or entry.
volatile std::sig_atomic_t interrupt_requested = 0;

extern "C" void on_interrupt(int) {
    interrupt_requested = 1;
}

}  // namespace

int main() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    xlat::PosixConsole console;
    return xlat::run_glmsxlat({".", console, [] { return interrupt_requested != 0; }});
}
