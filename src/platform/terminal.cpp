/*
 * Formats the given screen size and the smallest one accepted, columns before rows, into one
 * sentence.
 */
#include "platform/terminal.h"

#include <cstdio>

namespace platform {

std::string screen_size_message(int cols, int rows) {
    char line[160];
    std::snprintf(line, sizeof line, "Screen size %dx%d; at least %dx%d is needed.", cols, rows,
                  SMALLEST_COLUMNS, SMALLEST_ROWS);
    return line;
}

}  // namespace platform
