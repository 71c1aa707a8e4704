/*
 * Reads a binary PPM picture of a text screen and tells the colours of its character cells.
 * from_ppm checks the header and the size before it keeps any pixels, so the other methods can
 * rely on a full picture. background and foreground scan the pixel rectangle of one cell, counted
 * from 1, and foreground measures its distances from what background finds.
 */
#include "pty_support/screenshot.h"

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

namespace testing_support {
namespace {

// Skips blanks and "#" comments of a PPM header, then reads one decimal number.
std::optional<int> header_number(std::string_view bytes, std::size_t& at) {
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    int value = 0;
    const std::size_t start = at;
    // The bound stops the loop before int can overflow: the value never passes 9,999,999.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) &&
           value < 1'000'000)
        value = value * 10 + (bytes[at++] - '0');
    if (at == start) return std::nullopt;
    return value;
}

}  // namespace

// The squared distance, enough for comparing and free of roots: black to white is 3 * 255 * 255 =
// 195075.
int colour_distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

std::optional<Screenshot> Screenshot::from_ppm(std::string_view bytes, int columns, int rows) {
    if (columns < 1 || rows < 1 || !bytes.starts_with("P6")) return std::nullopt;
    std::size_t at = 2;
    const auto width = header_number(bytes, at);
    const auto height = header_number(bytes, at);
    const auto maxval = header_number(bytes, at);
    // A missing maxval also compares unequal to 255, so it is refused here too.
    if (!width || !height || maxval != 255 || at >= bytes.size()) return std::nullopt;
    ++at;  // the single blank after the header
    // The cast comes first so that the product is computed in size_t, not int.
    const std::size_t size = static_cast<std::size_t>(*width) * *height * 3;
    if (bytes.size() - at < size || *width < columns || *height < rows) return std::nullopt;
    Screenshot shot;
    shot.width_ = *width;
    shot.height_ = *height;
    shot.columns_ = columns;
    shot.rows_ = rows;
    shot.rgb_.assign(bytes.begin() + at, bytes.begin() + at + size);
    return shot;
}

// The caller keeps x and y inside the picture. At width 640, pixel (2, 1) starts at byte (640 + 2)
// * 3 = 1926.
Rgb Screenshot::pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Rgb Screenshot::background(int row, int column) const {
    std::map<std::tuple<int, int, int>, int> counts;
    const int x0 = (column - 1) * cell_width();
    const int y0 = (row - 1) * cell_height();
    for (int y = y0; y < y0 + cell_height(); ++y)
        for (int x = x0; x < x0 + cell_width(); ++x) {
            const Rgb p = pixel(x, y);
            ++counts[{p.r, p.g, p.b}];
        }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    const auto [r, g, b] = best->first;
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

Rgb Screenshot::foreground(int row, int column) const {
    const Rgb back = background(row, column);
    Rgb far = back;
    const int x0 = (column - 1) * cell_width();
    const int y0 = (row - 1) * cell_height();
    for (int y = y0; y < y0 + cell_height(); ++y)
        for (int x = x0; x < x0 + cell_width(); ++x) {
            const Rgb p = pixel(x, y);
            // Blended pixels at a glyph's edge lie nearer the background and lose to its full
            // colour. A cell of one colour returns the background itself.
            if (colour_distance(p, back) > colour_distance(far, back)) far = p;
        }
    return far;
}

bool Screenshot::save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb_.data()),
              static_cast<std::streamsize>(rgb_.size()));
    // The flush brings out write errors that buffering would hide until after the return.
    return static_cast<bool>(out.flush());
}

}  // namespace testing_support
