#pragma once
// How each PC colour reaches a terminal for each way of sending colours: the terminal's
// ANSI colour (16 colours), the entry of the 256-colour palette, the VGA colour itself
// (direct colour). Written out here, apart from the program's tables, as the terminal
// should receive them.

#include "platform/colour_depth.h"

namespace testing_support {

struct ShownColour {
    int ansi;
    int entry_256;
    int rgb;
};

inline constexpr ShownColour SHOWN_COLOURS[16] = {
    {0, 16, 0x000000},  {4, 19, 0x0000AA},   {2, 34, 0x00AA00},   {6, 37, 0x00AAAA},
    {1, 124, 0xAA0000}, {5, 127, 0xAA00AA},  {3, 130, 0xAA5500},  {7, 248, 0xAAAAAA},
    {8, 240, 0x555555}, {12, 63, 0x5555FF},  {10, 83, 0x55FF55},  {14, 87, 0x55FFFF},
    {9, 203, 0xFF5555}, {13, 207, 0xFF55FF}, {11, 227, 0xFFFF55}, {15, 231, 0xFFFFFF},
};

// Whether a colour of a cell (its palette index and direct value) is PC colour `pc` as
// sent at that depth.
inline bool shows_pc_colour(int index, int rgb, platform::ColourDepth depth, int pc) {
    const ShownColour& c = SHOWN_COLOURS[pc];
    switch (depth) {
        case platform::ColourDepth::direct:
            return index == -2 && rgb == c.rgb;
        case platform::ColourDepth::palette_256:
            return index == c.entry_256;
        default:
            return index == c.ansi;
    }
}

}  // namespace testing_support
