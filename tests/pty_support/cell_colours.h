#pragma once
// Whether a cell of the rebuilt screen shows a PC colour in front or behind, as sent at a
// colour depth.

#include "platform/colour_depth.h"
#include "pty_support/pty_terminal.h"
#include "support/shown_colours.h"

namespace testing_support {

inline bool foreground_is(const PtyCell& cell, platform::ColourDepth depth, int pc) {
    return shows_pc_colour(cell.fg, cell.fg_rgb, depth, pc);
}
inline bool background_is(const PtyCell& cell, platform::ColourDepth depth, int pc) {
    return shows_pc_colour(cell.bg, cell.bg_rgb, depth, pc);
}

}  // namespace testing_support
