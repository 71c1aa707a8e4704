#pragma once
// Pictures of text screens: the cells of a display (code page 437 characters and PC
// attributes) drawn as an image with the 16 PC colours, the line-drawing and block glyphs
// drawn as shapes (so that boxes join up), every other glyph in DejaVu Sans Mono.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc_palette.h"
#include "platform/terminal.h"

namespace screen_png {

using platform::Rgb;

// The PC's 16 text colours as the VGA shows them, by colour number (0 black ... 7 light
// grey, 8 dark grey ... 15 white): the colours DSLG sends to terminals that take direct
// colour.
const std::array<Rgb, 16>& pc_palette();

struct CellSize {
    int width = 10;
    int height = 20;
};

// An image of a screen: width x height pixels, row after row.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Draws rows x cols cells (row after row). The background is attribute bits 4-6, the
// foreground bits 0-3; the blink bit is not shown.
ScreenImage render_screen(std::span<const platform::Cell> cells, int rows, int cols,
                          CellSize size = {});

// Writes the image as a PNG file; false when it cannot be written.
bool write_png(const ScreenImage& image, const std::string& path);

}  // namespace screen_png
