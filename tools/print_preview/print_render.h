#pragma once
// A preview of the printer streams the form writers make: interprets the part of PCL 5
// (LaserJet) and ESC/P (Epson LQ) that the templates and the writers use and turns each
// page into a picture: the ink of rules and bit images as a bitmap in the printer's own
// dots, and every printed character with the box it occupies. Pages are drawn with cairo
// (DejaVu Sans Mono for the text) into PNG files or one PDF.
//
// PCL: ESC E, ESC & l # O (orientation), ESC * p # X / # Y, ESC * c # A / # B / # P
// (rectangles), ESC ( 3 @ and ESC ( s ... (fixed-pitch font: pitch and height), CR, BS, FF.
// ESC/P: ESC @, ESC J n, ESC $ nL nH, ESC * m nL nH (24-pin bit images), ESC x n, ESC r n,
// SI / DC2 (condensed), CR, LF, BS, FF.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

enum class Language { pcl, escp };

struct Box {
    int x0, y0, x1, y1;  // device dots, [x0, x1) x [y0, y1), from the paper's top left
};

struct Glyph {
    char character;
    Box box;
    int colour;          // ESC/P colour 0-6; 0 black
    std::size_t offset;  // where in the stream it was printed
};

struct Page {
    int dots_x = 0, dots_y = 0;     // dots per inch across and down
    int width = 0, height = 0;      // the paper in dots
    std::vector<std::uint8_t> ink;  // width x height, nonzero where a rule or image dot is
    std::vector<Glyph> glyphs;
    bool beyond_paper = false;  // something was placed outside the paper

    bool ink_at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] != 0;
    }
    // Whether any ink lies inside the box.
    bool ink_in(const Box& b) const;
};

// Landscape letter for the LaserJet (300 dots an inch); 13.6 by 11 inches for the
// wide-carriage LQ (120 across, 180 down).
std::vector<Page> interpret(std::string_view stream, Language language);

// Draws a page at the given resolution (dots an inch) into a PNG file; false on failure.
bool write_png(const Page& page, const std::string& path, double dpi);
// All pages into one PDF file; false on failure.
bool write_pdf(const std::vector<Page>& pages, const std::string& path);
// The same PDF in memory; nullopt when there is no page or cairo fails.
std::optional<std::string> pdf_of(const std::vector<Page>& pages);

// Gives back the font caches cairo and fontconfig keep for the life of the process, so that
// a leak checker sees only what is really lost. Nothing may be drawn afterwards.
void release_font_caches();

}  // namespace preview
