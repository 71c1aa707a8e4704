#pragma once
// A picture of a terminal window with its character grid laid over it: the colours of a
// cell's background and of its glyph as the emulator painted them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace testing_support {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The squared distance of two colours in RGB space (0 for equal colours).
int colour_distance(Rgb a, Rgb b);

class Screenshot {
  public:
    // Reads a binary PPM (P6, 8 bits a channel) of a window that shows `columns` by `rows`
    // cells from its top left pixel; nullopt when the bytes are no such picture.
    static std::optional<Screenshot> from_ppm(std::string_view bytes, int columns, int rows);

    int width() const { return width_; }
    int height() const { return height_; }
    int cell_width() const { return width_ / columns_; }
    int cell_height() const { return height_ / rows_; }
    Rgb pixel(int x, int y) const;

    // Row and column count from 1, as on the terminal.
    // The colour most of the cell's pixels have.
    Rgb background(int row, int column) const;
    // The colour of the glyph: the cell's pixel farthest from its background (an
    // anti-aliased glyph has fully covered pixels in its strokes); the background itself
    // for a blank cell.
    Rgb foreground(int row, int column) const;

    // Writes the picture as a PPM file, to look at when a test fails.
    bool save(const std::filesystem::path& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace testing_support
