#pragma once
// Gives the terminal back on every way out while the full screen is up: a signal that
// ends the program (TERM, HUP, QUIT, INT unless ignored), a crash (SEGV, BUS, FPE, ILL,
// ABRT, TRAP, SYS: restore, then the signal is raised again with its default action),
// exit() from anywhere (an atexit hook), and a suspend (TSTP restores; the resume
// re-enters the full screen and asks for a redraw). The handlers only do
// async-signal-safe work: write a prepared string and set the terminal modes.
//
// The process has one terminal, so this state is the one process-wide record of the
// platform layer; everything else lives in the terminal object.

#include <termios.h>
#include <string_view>

namespace platform::terminal_signals {

// Takes over the signals for the terminal on fd: `leave` and `original` give it back,
// `enter` and `raw` take it again after a suspend. False when the strings do not fit.
bool install(int fd, const termios& original, const termios& raw, std::string_view leave,
             std::string_view enter);
// Changes the prepared strings (after the keyboard protocol is known).
bool update(std::string_view leave, std::string_view enter);
// Puts the signal actions back as they were; nothing is restored by them any more.
void remove();

// True once after the program was resumed from a suspend: the screen must be redrawn.
bool take_resumed();
// True once after the window changed size.
bool take_resized();

}  // namespace platform::terminal_signals
