#pragma once
// The PC's 16 text colours as its VGA shows them, and the entries of the 256-colour palette
// of xterm-like terminals nearest to them.

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// By colour number: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light
// grey, 8 dark grey ... 15 bright white.
inline constexpr std::array<Rgb, 16> PC_PALETTE = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Entry n (16 to 255) of the 256-colour palette: a 6 x 6 x 6 colour cube from 16, a ramp of
// 24 greys from 232.
constexpr Rgb palette_256_colour(int n) {
    if (n >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (n - 232));
        return {grey, grey, grey};
    }
    constexpr std::uint8_t levels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    const int i = n - 16;
    return {levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
}

// The entry from 16 to 255 nearest to the colour (the first 16 entries are whatever the
// terminal's own 16 colours are, so they are never taken).
constexpr int nearest_palette_256(Rgb colour) {
    int best = 16;
    long best_distance = -1;
    for (int n = 16; n < 256; ++n) {
        const Rgb p = palette_256_colour(n);
        const long dr = p.r - colour.r, dg = p.g - colour.g, db = p.b - colour.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = n;
            best_distance = distance;
        }
    }
    return best;
}

inline constexpr std::array<int, 16> PALETTE_256_OF_PC = [] {
    std::array<int, 16> entries{};
    for (std::size_t c = 0; c < entries.size(); ++c)
        entries[c] = nearest_palette_256(PC_PALETTE[c]);
    return entries;
}();

}  // namespace platform
