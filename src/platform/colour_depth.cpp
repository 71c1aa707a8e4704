/*
 * Settles the colour depth by a chain of tests in which the first that applies wins: the user's
 * setting, what terminfo says, then hints in the environment. Variables are read through the
 * lookup passed in, so the result depends on the arguments alone. The order of the tests carries
 * the rules and must be kept.
 */
#include "platform/colour_depth.h"

#include <optional>
#include <string_view>

namespace platform {
namespace {

constexpr int DIRECT_COLOURS = 1 << 24;

// Unset and empty look alike here; where being set is what counts, as with TMUX, the lookup is
// asked directly.
std::string_view variable(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value ? std::string_view(value) : std::string_view();
}

std::optional<ColourDepth> chosen_by_user(std::string_view setting) {
    if (setting == "16") return ColourDepth::sixteen;
    if (setting == "256") return ColourDepth::palette_256;
    if (setting == "direct") return ColourDepth::direct;
    return std::nullopt;
}

bool environment_says_direct(const EnvironmentLookup& environment) {
    const std::string_view term = variable(environment, "TERM");
    // TERM can be screen-256color inside tmux too, so TMUX decides whether a screen name rules
    // direct colour out.
    const bool tmux = environment("TMUX") != nullptr || term.starts_with("tmux");
    // GNU screen passes no direct colour on; COLORTERM there is the outer terminal's.
    if (term.starts_with("screen") && !tmux) return false;
    const std::string_view colorterm = variable(environment, "COLORTERM");
    if (colorterm == "truecolor" || colorterm == "24bit") return true;
    // Must come before the terminals' own variables, which a tmux session can inherit from
    // outside.
    if (tmux) return false;
    return environment("KITTY_WINDOW_ID") != nullptr || term.starts_with("xterm-kitty") ||
           variable(environment, "TERM_PROGRAM") == "WezTerm" || term.starts_with("foot") ||
           environment("WT_SESSION") != nullptr || environment("XTERM_VERSION") != nullptr;
}

}  // namespace

const char* colour_depth_name(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::monochrome:
            return "monochrome";
        case ColourDepth::eight:
            return "8";
        case ColourDepth::sixteen:
            return "16";
        case ColourDepth::palette_256:
            return "256";
        case ColourDepth::direct:
            return "direct";
    }
    return "?";
}

ColourDepth choose_colour_depth(TerminfoColours terminfo, const EnvironmentLookup& environment) {
    if (const auto chosen = chosen_by_user(variable(environment, "DSLG_COLORS"))) return *chosen;
    if (terminfo.direct || terminfo.colours >= DIRECT_COLOURS) return ColourDepth::direct;
    // An 8-colour terminfo entry goes on to the environment, so with XTERM_VERSION set it gives
    // direct. Without such a hint 88 colours fall to sixteen.
    if (terminfo.colours < 8) return ColourDepth::monochrome;
    if (environment_says_direct(environment)) return ColourDepth::direct;
    if (terminfo.colours >= 256) return ColourDepth::palette_256;
    if (terminfo.colours >= 16) return ColourDepth::sixteen;
    return ColourDepth::eight;
}

}  // namespace platform
