#pragma once
// The ways of sending colours a benchmark is run with: its argument 16, 256 or 24 (direct
// colour) gives the display style, and the run's label names it.

#include <benchmark/benchmark.h>

#include "platform/screen_diff.h"

namespace bench_support {

inline platform::DisplayStyle style_of_colours(benchmark::State& state, int arg_index,
                                               platform::DisplayStyle style = {}) {
    const auto arg = state.range(arg_index);
    style.colours = arg == 24    ? platform::ColourDepth::direct
                    : arg == 256 ? platform::ColourDepth::palette_256
                                 : platform::ColourDepth::sixteen;
    state.SetLabel(std::string("colours ") + platform::colour_depth_name(style.colours));
    return style;
}

}  // namespace bench_support
