// SIGINT, caught without restarting the interrupted call, so that a read waiting for a key
// returns at once.

#include <csignal>

#include "platform/interrupt_request.h"

namespace platform::interrupt_request {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) {
    interrupted = 1;
}

}  // namespace

bool catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGINT, &action, nullptr) == 0;
}

bool requested() {
    return interrupted != 0;
}

}  // namespace platform::interrupt_request
