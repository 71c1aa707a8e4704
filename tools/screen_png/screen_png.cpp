/*
 * Draws a text-mode screen, given as cells of character byte and attribute, into an array of RGB
 * pixels, and writes such an array to a PNG file. For each cell the background is painted first,
 * then the character: line-drawing bytes and blocks are built from filled rectangles so that they
 * follow the cell size, and other visible bytes are drawn as font text. The helpers all paint with
 * the cairo context's current colour, so the colour has to be set before they are called.
 * Rendering and PNG writing share no state; the image passes between them as plain pixels.
 */
#include "screen_png.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/cp437.h"

namespace screen_png {
namespace {

// Arms of a line-drawing glyph: up, right, down, left; 0 none, 1 single, 2 double.
struct Arms {
    // Table rows follow this order: {1, 0, 1, 2}, the third entry, is byte 0xB5, with single arms
    // up and down and a double arm to the left.
    std::uint8_t up, right, down, left;
};

// Code page 437's box-drawing glyphs 0xB3-0xDA.
constexpr Arms BOX_ARMS[] = {
    {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 1, 2},
    {2, 0, 2, 2}, {2, 0, 2, 0}, {0, 0, 2, 2}, {2, 0, 0, 2}, {2, 0, 0, 1}, {1, 0, 0, 2},
    {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1},
    {1, 1, 1, 1}, {1, 2, 1, 0}, {2, 1, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 2, 0, 2},
    {0, 2, 2, 2}, {2, 2, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 2}, {1, 2, 0, 2}, {2, 1, 0, 1},
    {0, 2, 1, 2}, {0, 1, 2, 1}, {2, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 1, 2, 1}, {1, 2, 1, 2}, {1, 0, 0, 1}, {0, 1, 1, 0},
};
// The table is indexed by byte minus 0xB3, so it needs exactly 40 entries, the last (index 39) for
// 0xDA.
static_assert(std::size(BOX_ARMS) == 0xDA - 0xB3 + 1);

void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Filling also clears cairo's current path, so each call paints only its own rectangle.
void fill(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The lines of a box glyph: each arm runs from the cell's edge to its centre; a double arm
// is two lines either side of the centre line.
void draw_box(cairo_t* cr, Arms a, double x, double y, CellSize s) {
    // At least one pixel, so lines do not vanish in small cells. A height of 16 gives round(1.33)
    // = 1, a height of 32 gives round(2.67) = 3.
    const double t = std::max(1.0, std::round(s.height / 12.0));  // line thickness
    const double g = t * 1.5;                                     // half the double gap
    const double cx = x + std::floor(s.width / 2.0);
    const double cy = y + std::floor(s.height / 2.0);
    const double right = x + s.width;
    const double bottom = y + s.height;
    // How far a crossing arm reaches past the centre so that corners close.
    const double reach_v = (a.left == 2 || a.right == 2) ? g + t : t;
    // With no double arm crossing, the reach is t, and the half of it used below ends at the far
    // edge of a line of thickness t centred on the middle.
    const double reach_h = (a.up == 2 || a.down == 2) ? g + t : t;
    auto vertical = [&](double from, double to, int style) {
        if (style == 1) fill(cr, cx - t / 2, from, t, to - from);
        if (style == 2) {
            fill(cr, cx - g - t / 2, from, t, to - from);
            fill(cr, cx + g - t / 2, from, t, to - from);
        }
    };
    auto horizontal = [&](double from, double to, int style) {
        if (style == 1) fill(cr, from, cy - t / 2, to - from, t);
        if (style == 2) {
            fill(cr, from, cy - g - t / 2, to - from, t);
            fill(cr, from, cy + g - t / 2, to - from, t);
        }
    };
    // Opposite arms overlap around the centre, so a straight line has no gap there. An arm of
    // style 0 matches neither test in the lambdas and draws nothing.
    vertical(y, cy + reach_v / 2, a.up);
    vertical(cy - reach_v / 2, bottom, a.down);
    horizontal(x, cx + reach_h / 2, a.left);
    horizontal(cx - reach_h / 2, right, a.right);
}

// Block and shade glyphs as shapes; false when the byte is none of them.
bool draw_block(cairo_t* cr, std::uint8_t ch, double x, double y, CellSize s) {
    const double w = s.width, h = s.height;
    switch (ch) {
        case 0xDB:
            fill(cr, x, y, w, h);
            return true;
        case 0xDC:
            fill(cr, x, y + h / 2, w, h / 2);
            return true;
        case 0xDD:
            fill(cr, x, y, w / 2, h);
            return true;
        case 0xDE:
            fill(cr, x + w / 2, y, w / 2, h);
            return true;
        case 0xDF:
            fill(cr, x, y, w, h / 2);
            return true;
        case 0xB0:
        case 0xB1:
        case 0xB2: {
            // Light, medium and dark shade: a quarter, half or three quarters of the dots.
            const int level = ch - 0xB0 + 1;
            for (int py = 0; py < s.height; ++py) {
                for (int px = 0; px < s.width; ++px) {
                    // k numbers the dots of a 2 by 2 tile: 0 and 1 on top, 2 and 3 below. Light
                    // shade sets only 0, medium the diagonal 0 and 3, dark all but 3.
                    const int k = (px % 2) + 2 * (py % 2);
                    const bool on = level == 1 ? k == 0 : level == 2 ? (k == 0 || k == 3) : k != 3;
                    if (on) fill(cr, x + px, y + py, 1, 1);
                }
            }
            return true;
        }
        default:
            return false;
    }
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

}  // namespace

const std::array<Rgb, 16>& pc_palette() {
    return platform::PC_PALETTE;
}

ScreenImage render_screen(std::span<const platform::Cell> cells, int rows, int cols,
                          CellSize size) {
    ScreenImage image;
    image.width = cols * size.width;
    image.height = rows * size.height;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height),
                    cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_select_font_face(cr.get(), "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), size.height * 0.8);
    cairo_font_extents_t font;
    cairo_font_extents(cr.get(), &font);
    // Centres the font's full line height in the cell. With a height of 16, ascent 12 and descent
    // 3, the baseline lies 0.5 + 12 = 12.5 below the cell's top.
    const double baseline = (size.height - (font.ascent + font.descent)) / 2 + font.ascent;

    const auto& palette = pc_palette();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * cols + c);
            // A span shorter than rows * cols ends the drawing early; the remaining cells keep the
            // black of a new surface.
            if (i >= cells.size()) break;
            const platform::Cell cell = cells[i];
            const double x = c * size.width;
            const double y = r * size.height;
            // Bits 4-6 pick the background and bits 0-3 the foreground, so 0x1F is colour 15 on
            // colour 1. Bit 7 is ignored: 0x9F looks the same.
            set_colour(cr.get(), palette[(cell.attr >> 4) & 0x07]);
            fill(cr.get(), x, y, size.width, size.height);
            set_colour(cr.get(), palette[cell.attr & 0x0F]);
            // The range test keeps the table index within 0-39. The shades and solid blocks lie
            // just outside this range and fall to draw_block, whose false result leaves the byte
            // to the font.
            if (cell.ch >= 0xB3 && cell.ch <= 0xDA) {
                draw_box(cr.get(), BOX_ARMS[cell.ch - 0xB3], x, y, size);
            } else if (!draw_block(cr.get(), cell.ch, x, y, size)) {
                const std::string glyph = platform::cp437::to_utf8(cell.ch);
                // These bytes show only the background already painted.
                if (cell.ch == 0 || cell.ch == ' ' || cell.ch == 0xFF) continue;
                cairo_text_extents_t ext;
                cairo_text_extents(cr.get(), glyph.c_str(), &ext);
                // Centred by advance width, so a glyph narrower than its cell gets equal margins
                // left and right.
                cairo_move_to(cr.get(), x + (size.width - ext.x_advance) / 2, y + baseline);
                cairo_show_text(cr.get(), glyph.c_str());
            }
        }
    }
    // Cairo requires pending drawing to be flushed before the pixel memory is read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // The stride is in bytes and may include padding, so each row is located from it and not
        // from the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = row[x];
            // An RGB24 pixel is a native 32-bit word with red in bits 16-23, green in 8-15 and
            // blue in 0-7; the casts drop the higher bits.
            image.pixels[static_cast<std::size_t>(y * image.width + x)] = {
                static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
        }
    }
    return image;
}

bool write_png(const ScreenImage& image, const std::string& path) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height),
                    cairo_surface_destroy);
    // Cairo reports a failed creation through the surface's status, not a null pointer, so this is
    // tested before the pixel memory is used.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            row[x] = (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
        }
    }
    // Tells cairo that the pixels were changed behind its back, before it reads them for the PNG.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace screen_png
