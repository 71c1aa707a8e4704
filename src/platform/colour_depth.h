#pragma once
// How the terminal is told colours: the PC's 16 colours exactly (direct colour), their
// nearest entries of the 256-colour palette, the terminal's own 16 (or 8) ANSI colours, or
// none (the monochrome scheme). Chosen from terminfo and the environment:
//
// - DSLG_COLORS=16, 256 or direct decides (any other value is ignored);
// - terminfo's RGB or Tc flag, or colors of 2^24: direct colour;
// - fewer than 8 colors: monochrome (the environment is not asked);
// - COLORTERM=truecolor or 24bit, or a terminal known to take direct colour (kitty:
//   KITTY_WINDOW_ID or TERM xterm-kitty; WezTerm: TERM_PROGRAM; foot: TERM foot*; Windows
//   Terminal: WT_SESSION; xterm, whose TERM is often plain "xterm" of 8 colours:
//   XTERM_VERSION): direct colour. Inside tmux (TMUX set, or TERM tmux*) only COLORTERM
//   counts, as tmux turns direct colour into what the terminal outside takes; inside GNU
//   screen (TERM screen* without TMUX) nothing does, as screen passes no direct colour on;
// - 256 colors or more: the 256-colour palette; 16 or more: 16; else 8.

#include <functional>

namespace platform {

enum class ColourDepth { monochrome, eight, sixteen, palette_256, direct };

// "monochrome", "8", "16", "256" or "direct".
const char* colour_depth_name(ColourDepth depth);

struct TerminfoColours {
    int colours = 8;      // colors; 0 when it has none
    bool direct = false;  // the RGB or Tc flag
};

// The value of an environment variable, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

ColourDepth choose_colour_depth(TerminfoColours terminfo, const EnvironmentLookup& environment);

}  // namespace platform
