#pragma once
// The terminal's descriptors and modes: which descriptors reach the terminal, its window
// size, raw input, and the sequences that take the display over and give it back.

#include <termios.h>

#include <optional>
#include <string>

#include "platform/keyboard_protocols.h"
#include "platform/terminal_abilities.h"

namespace platform {

struct TerminalDescriptors {
    int in = -1;
    int out = -1;
    bool owned = false;  // /dev/tty opened for the program, closed again with close()
};

// Standard input and output when both are the terminal; else the process's controlling
// terminal (/dev/tty); nullopt without one.
std::optional<TerminalDescriptors> open_terminal_descriptors();
void close_terminal_descriptors(TerminalDescriptors& descriptors);

// The window's size in rows and columns; false when the terminal does not say.
bool read_window_size(int fd, int& rows, int& cols);

// Raw input: no echo, no line editing, no signals from keys (Ctrl+C is a key), no flow
// control (Ctrl+S and Ctrl+Q are keys), no CR to LF; 8-bit characters, one byte a read.
termios raw_terminal_modes(const termios& original);
// Whether Ctrl+Z is the terminal's suspend character under its own modes.
bool ctrl_z_suspends(const termios& original);

// What takes the display over (the alternate screen, no autowrap, hidden cursor, keypad,
// mouse reports, Alt as ESC, the keyboard protocol) and what gives it back as it was.
std::string enter_sequence(const TerminalAbilities& abilities, ShiftSource source);
std::string leave_sequence(const TerminalAbilities& abilities, ShiftSource source);

}  // namespace platform
