#pragma once
// Ctrl-C (and Ctrl-Break on Windows) at a console program that acts on it itself, as
// GLMSXLAT does: the request is only recorded, and the program looks at it between steps
// of its work. A wait for a key at the console (console.h) ends when it comes.

namespace platform::interrupt_request {

// Catches the interrupt from now on; false when it cannot be caught.
bool catch_interrupts();
// True once Ctrl-C came.
bool requested();

#ifdef _WIN32
// The event (a HANDLE) that is set with the request, for a wait on console input beside it.
void* request_event();
#endif

}  // namespace platform::interrupt_request
