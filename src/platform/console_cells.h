#pragma once
// The program's screen cells as Windows console cells (the fields of CHAR_INFO), and which
// parts of a row changed from one frame to the next, so that only those are written. Pure
// and portable, tested on every system.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/terminal.h"

namespace platform::console_cells {

struct ConsoleCell {
    char16_t ch = u' ';
    std::uint16_t attributes = 0x07;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The glyph of the code page 437 byte in Unicode, and the attribute as the console takes it:
// its colour bits are the PC's (blue 1, green 2, red 4, bright 8; the background above), and
// the PC's blink bit is the console's bright background, which is how the PC shows it with
// blinking switched off.
ConsoleCell console_cell(Cell cell);

// A run of changed cells in one row: row and columns from 0, last included.
struct RowSpan {
    int row = 0;
    int first = 0;
    int last = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// The runs of each row from its first to its last changed cell (a row at a time: a box
// drawn over several rows changes only their middle parts). Both frames are rows * cols.
std::vector<RowSpan> changed_spans(std::span<const Cell> shown, std::span<const Cell> next,
                                   int rows, int cols);

// The console cursor's size, in percent of the cell, for a shape; 0 when hidden.
int cursor_percent(CursorShape shape);

}  // namespace platform::console_cells
