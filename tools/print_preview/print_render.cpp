/*
 * Replays a printer stream onto pages and draws those pages as PNG or PDF. interpret picks the PCL
 * or ESC/P reader, which walks the bytes with a print position and leaves rules and graphics as a
 * bitmap of printer dots, and text as a list of glyphs with their boxes. The PNG and PDF writers
 * share draw, which works in printer dots, and each sets the scale from dots to pixels or points
 * beforehand. Pages own their data, so the stream is no longer needed once interpret returns.
 */
#include "print_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace preview {

// The box is half open, x1 and y1 excluded, and is clipped to the page, so a part outside the
// paper counts as blank. Glyphs are not looked at, only the bitmap.
bool Page::ink_in(const Box& b) const {
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, height); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, width); ++x)
            if (ink_at(x, y)) return true;
    return false;
}

namespace {

constexpr char ESC = '\033';

// PCL pages are landscape letter at 300 dots per inch: 3300 by 2550 is 11 by 8.5 inches. ESC/P
// dots are not square: 1632 at 120 per inch is 13.6 inches across, 1980 at 180 per inch is 11
// inches down.
Page blank_page(Language language) {
    Page p;
    if (language == Language::pcl) {
        p.dots_x = p.dots_y = 300;
        p.width = 3300;
        p.height = 2550;
    } else {
        p.dots_x = 120;
        p.dots_y = 180;
        p.width = 1632;
        p.height = 1980;
    }
    p.ink.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height), 0);
    return p;
}

// Sets the dots of a half-open rectangle. The overrun is noted before clipping, so a caller can
// still tell that something fell off the paper although the lost dots are not stored.
void fill(Page& p, int x0, int y0, int x1, int y1) {
    if (x0 < 0 || y0 < 0 || x1 > p.width || y1 > p.height) p.beyond_paper = true;
    for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x)
            p.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                  static_cast<std::size_t>(x)] = 1;
}

// Blanks leave no glyph, so padding that runs past the edge does not set beyond_paper and a page
// of blanks alone has no marks. offset is the character's byte position in the stream.
void add_glyph(Page& p, char c, Box box, int colour, std::size_t offset) {
    if (c == ' ') return;
    if (box.x0 < 0 || box.y0 < 0 || box.x1 > p.width || box.y1 > p.height) p.beyond_paper = true;
    p.glyphs.push_back({c, box, colour, offset});
}

// The search for the value 1 works because ink holds just 0 and 1; add_ink relies on the same.
bool has_marks(const Page& p) {
    return !p.glyphs.empty() || std::memchr(p.ink.data(), 1, p.ink.size()) != nullptr;
}

// --- PCL -------------------------------------------------------------------------------
struct PclState {
    double x = 0, y = 0;  // PCL units (1/300 inch) on the logical page
    double pitch = 10, points = 12;
    int rect_w = 0, rect_h = 0;
};
// The logical page of landscape letter starts 60 dots in from the paper's edge.
constexpr int PCL_LOGICAL_LEFT = 60;

std::vector<Page> interpret_pcl(std::string_view s) {
    std::vector<Page> pages;
    Page page = blank_page(Language::pcl);
    PclState st;
    // The moved-from page must be replaced before anything draws on it again. Pitch, point size
    // and rectangle size carry over to the new page; only the position returns to the origin.
    auto eject = [&] {
        pages.push_back(std::move(page));
        page = blank_page(Language::pcl);
        st.x = st.y = 0;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c != ESC) {
            // Kept as a fraction so that rounding does not add up along a line: at pitch 16 the
            // step is 18.75 dots, and only the glyph boxes are rounded.
            const double advance = 300.0 / st.pitch;
            if (c == '\f') {
                eject();
            } else if (c == '\r') {
                st.x = 0;
            } else if (c == '\n') {
                st.y += 50;
            } else if (c == '\b') {
                st.x = std::max(0.0, st.x - advance);
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                // The cursor's y is the baseline, three quarters of an em below the top of the
                // box. At 12 points the em is 50 dots, so a baseline at y 100 gives a box from 63
                // to 113.
                const double em = st.points * 300.0 / 72.0;
                const int x0 = static_cast<int>(std::lround(st.x)) + PCL_LOGICAL_LEFT;
                add_glyph(page, c,
                          {x0, static_cast<int>(std::lround(st.y - 0.75 * em)),
                           x0 + static_cast<int>(std::lround(advance)),
                           static_cast<int>(std::lround(st.y + 0.25 * em))},
                          0, i);
                st.x += advance;
            }
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) break;
        const char kind = s[i + 1];
        if (kind == 'E') {  // reset
            // A reset ends a page only if something is on it, so resets at the start of a job or
            // after a form feed add no blank page.
            if (has_marks(page)) eject();
            st = PclState{};
            i += 2;
            continue;
        }
        if (kind < '!' || kind > '/') {  // a two-character command we do not use
            i += 2;
            continue;
        }
        std::size_t j = i + 2;
        char group = 0;
        if (j < s.size() && s[j] >= '`' && s[j] <= '~') group = s[j++];
        // Value and parameter character pairs; a lower-case parameter continues the command.
        for (;;) {
            // For example ESC*p300x450Y sets x to 300, goes on because the x is lower case, then
            // sets y to 450 and stops at the capital Y. The kind and group hold for both pairs.
            std::size_t start = j;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                                    s[j] == '+' || s[j] == '-'))
                ++j;
            // The stream ended inside a command: the incomplete pair is dropped, and i = j below
            // then ends the outer loop.
            if (j >= s.size()) break;
            const double value =
                start < j ? std::atof(std::string(s.substr(start, j - start)).c_str()) : 0;
            const char param = s[j++];
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(param)));
            if (kind == '*' && group == 'p') {
                if (upper == 'X') st.x = value;
                if (upper == 'Y') st.y = value;
            } else if (kind == '*' && group == 'c') {
                if (upper == 'A') st.rect_w = static_cast<int>(value);
                if (upper == 'B') st.rect_h = static_cast<int>(value);
                // Fills the remembered size with the cursor as its top left corner. A missing
                // number reads as 0 and fills too. The cursor stays put and the size is kept for
                // the next fill.
                if (upper == 'P' && value == 0) {
                    const int x0 = static_cast<int>(std::lround(st.x)) + PCL_LOGICAL_LEFT;
                    const int y0 = static_cast<int>(std::lround(st.y));
                    fill(page, x0, y0, x0 + st.rect_w, y0 + st.rect_h);
                }
            } else if (kind == '(' && group == 0 && upper == '@') {
                st.pitch = 10;
                st.points = 12;
            } else if (kind == '(' && group == 's') {
                // Zero is refused because the pitch divides 300 to give the advance.
                if (upper == 'H' && value > 0) st.pitch = value;
                if (upper == 'V' && value > 0) st.points = value;
            }
            if (param >= '@' && param <= '^') break;  // upper case ends the command
        }
        i = j;
    }
    if (has_marks(page)) pages.push_back(std::move(page));
    return pages;
}

// --- ESC/P -----------------------------------------------------------------------------
std::vector<Page> interpret_escp(std::string_view s) {
    std::vector<Page> pages;
    Page page = blank_page(Language::escp);
    int x = 0, y = 0;  // x in 1/120 inch, y in 1/180 inch
    int colour = 0;
    bool condensed = false;
    // Reads past the end give 0, so a command cut off by the end of the stream needs no checks of
    // its own.
    auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = byte(i);
        // In 1/120 inch: 12 is ten characters per inch, 7 about seventeen.
        const int advance = condensed ? 7 : 12;
        if (c != 0x1B) {
            if (c == '\f') {
                pages.push_back(std::move(page));
                page = blank_page(Language::escp);
                x = y = 0;
            } else if (c == '\r') {
                x = 0;
            } else if (c == '\n') {
                y += 30;
            } else if (c == '\b') {
                x = std::max(0, x - advance);
            } else if (c == 0x0F) {
                condensed = true;
            } else if (c == 0x12) {
                condensed = false;
            } else if (c >= 0x20) {
                // Unlike in the PCL reader, y is the top of the character box here, not the
                // baseline.
                add_glyph(page, static_cast<char>(c), {x, y, x + advance, y + 21}, colour, i);
                x += advance;
            }
            ++i;
            continue;
        }
        const unsigned char k = byte(i + 1);
        switch (k) {
            case '@':
                // Unlike the PCL reset, this neither ends the page nor moves y.
                x = 0;
                colour = 0;
                condensed = false;
                i += 2;
                break;
            case 'J':
                y += static_cast<int>(byte(i + 2));
                i += 3;
                break;
            case '$':
                // The operand is low byte first and counts 1/60 inch, hence the doubling: bytes 44
                // and 1 make 300, which is x = 600, or 5 inches.
                x = 2 * static_cast<int>(byte(i + 2) | (byte(i + 3) << 8));
                i += 4;
                break;
            case 'x':
                // The operand byte is skipped too, or it would be taken for text or a control
                // code.
                i += 3;
                break;
            case 'r': {
                const unsigned n = byte(i + 2);
                // Takes the colour as a digit or as a raw number: both '4' and 4 give 4.
                colour = static_cast<int>(n >= '0' ? n - '0' : n) % 7;
                i += 3;
                break;
            }
            case 0x0F:
                condensed = true;
                i += 2;
                break;
            case '*': {
                const unsigned mode = byte(i + 2);
                const std::size_t columns = byte(i + 3) | (byte(i + 4) << 8);
                const bool pins24 = mode >= 32;
                const int dpi = mode == 32   ? 60
                                : mode == 38 ? 90
                                : mode == 39 ? 180
                                : mode == 40 ? 360
                                : mode == 0  ? 60
                                : mode == 33 ? 120
                                             : 120;
                const std::size_t bytes_per_column = pins24 ? 3 : 1;
                std::size_t p = i + 5;
                for (std::size_t col = 0; col < columns; ++col) {
                    // Scales from the head's density to page dots. At 180 columns per inch,
                    // columns 0 to 3 land on dots 0, 0, 1 and 2, so neighbours can share a dot.
                    const int cx = x + static_cast<int>(col) * 120 / dpi;
                    for (std::size_t b = 0; b < bytes_per_column; ++b) {
                        const unsigned v = byte(p + b);
                        for (int bit = 0; bit < 8; ++bit)
                            if (v & (0x80u >> bit)) {
                                const int row = static_cast<int>(b) * 8 + bit;
                                const int dy = pins24 ? row : row * 3;  // 8 pins are 1/60 apart
                                fill(page, cx, y + dy, cx + 1, y + dy + (pins24 ? 1 : 3));
                            }
                    }
                    p += bytes_per_column;
                }
                x += static_cast<int>(columns) * 120 / dpi;
                // The image data is passed over by its count, so bytes in it that look like a form
                // feed or ESC are not obeyed.
                i = p;
                break;
            }
            default:
                i += 2;
        }
    }
    // A form feed pushes its page even when blank, but what follows the last one counts only if it
    // has marks.
    if (has_marks(page)) pages.push_back(std::move(page));
    return pages;
}

// ESC/P colours 0-6: black, magenta, cyan, violet, yellow, orange, green.
void set_colour(cairo_t* cr, int colour) {
    static const double rgb[7][3] = {{0, 0, 0},     {0.8, 0, 0.6}, {0, 0.6, 0.8}, {0.5, 0, 0.8},
                                     {0.8, 0.7, 0}, {1, 0.5, 0},   {0, 0.6, 0}};
    const auto& c = rgb[std::clamp(colour, 0, 6)];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
}

// The ink of a page as rectangles: the runs of each row, and a run that continues the same
// run of the row above grows that rectangle. Ruled forms become a few hundred rectangles
// instead of one per dot row, which keeps the PDF small and quick to write.
void add_ink(cairo_t* cr, const Page& page) {
    struct Run {
        int x0, x1, y0;
    };
    std::vector<Run> open, next;
    const auto* ink = page.ink.data();
    const auto width = static_cast<std::size_t>(page.width);
    auto close = [&](const Run& r, int y) {
        cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, y - r.y0);
    };
    // Runs one row past the bottom: that pass finds no runs and so closes the rectangles that
    // reach the page's last row.
    for (int y = 0; y <= page.height; ++y) {
        next.clear();
        std::size_t k = 0;  // the open rectangles are in order of x0, as the runs are
        if (y < page.height) {
            const std::uint8_t* row = ink + static_cast<std::size_t>(y) * width;
            const std::uint8_t* end = row + width;
            for (const std::uint8_t* p = row; p < end;) {
                p = static_cast<const std::uint8_t*>(
                    std::memchr(p, 1, static_cast<std::size_t>(end - p)));
                if (!p) break;
                const std::uint8_t* q = p;
                while (q < end && *q)
                    ++q;
                const int x0 = static_cast<int>(p - row), x1 = static_cast<int>(q - row);
                // Runs come from left to right, so an open rectangle that starts left of this run
                // can match no later one and ends at this row.
                while (k < open.size() && open[k].x0 < x0)
                    close(open[k++], y);
                // Both ends must agree. A run of another width starts a new rectangle, and the
                // open one is closed by the next run or after the row. A rule over rows 5 to 7 is
                // closed at y = 8 with height 3.
                if (k < open.size() && open[k].x0 == x0 && open[k].x1 == x1) {
                    next.push_back(open[k++]);
                } else {
                    next.push_back({x0, x1, y});
                }
                p = q;
            }
        }
        while (k < open.size())
            close(open[k++], y);
        open.swap(next);
    }
}

// Draws a page with one unit of the context being one printer dot.
void draw(cairo_t* cr, const Page& page) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // This only adds rectangles to the path; the one fill below paints them all. Ink carries no
    // colour, so it is black.
    add_ink(cr, page);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    for (const Glyph& g : page.glyphs) {
        const double h = g.box.y1 - g.box.y0;
        // The box is one em tall in dots down; the font is scaled to it and to the dots across.
        cairo_save(cr);
        cairo_translate(cr, g.box.x0, g.box.y0 + 0.78 * h);
        // Undoes the uneven dots: on ESC/P pages a font size of 21 becomes 14 units across, and
        // 14/120 inch equals 21/180 inch.
        cairo_scale(cr, static_cast<double>(page.dots_x) / page.dots_y, 1.0);
        cairo_set_font_size(cr, h);
        set_colour(cr, g.colour);
        const char text[2] = {g.character, 0};
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, text);
        cairo_restore(cr);
    }
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Every page onto a PDF surface; false when cairo reports a failure.
bool draw_pdf(cairo_surface_t* surface, const std::vector<Page>& pages) {
    // Takes over the surface and destroys it, whatever the outcome.
    cairo_t* cr = cairo_create(surface);
    for (const Page& page : pages) {
        // Cairo wants the size set before anything is drawn on the page. It is in points, so a PCL
        // page is 792 by 612.
        cairo_pdf_surface_set_size(surface, page.width * 72.0 / page.dots_x,
                                   page.height * 72.0 / page.dots_y);
        cairo_save(cr);
        cairo_scale(cr, 72.0 / page.dots_x, 72.0 / page.dots_y);
        draw(cr, page);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is read only afterwards. Cairo keeps
    // the first error on a surface, which lets this one check cover its creation and output as
    // well.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

double pdf_width(const Page& p) {
    return p.width * 72.0 / p.dots_x;
}
double pdf_height(const Page& p) {
    return p.height * 72.0 / p.dots_y;
}

}  // namespace

std::vector<Page> interpret(std::string_view stream, Language language) {
    return language == Language::pcl ? interpret_pcl(stream) : interpret_escp(stream);
}

bool write_png(const Page& page, const std::string& path, double dpi) {
    // Each axis uses its own density, so the picture has the paper's proportions: at 100 dpi an
    // ESC/P page becomes 1360 by 1100 pixels.
    const int w = static_cast<int>(std::lround(page.width * dpi / page.dots_x));
    const int h = static_cast<int>(std::lround(page.height * dpi / page.dots_y));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, dpi / page.dots_x, dpi / page.dots_y);
    draw(cr, page);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool write_pdf(const std::vector<Page>& pages, const std::string& path) {
    // The surface is created with the first page's size, so there must be one.
    if (pages.empty()) return false;
    return draw_pdf(
        cairo_pdf_surface_create(path.c_str(), pdf_width(pages.front()), pdf_height(pages.front())),
        pages);
}

std::optional<std::string> pdf_of(const std::vector<Page>& pages) {
    if (pages.empty()) return std::nullopt;
    std::string pdf;
    if (!draw_pdf(cairo_pdf_surface_create_for_stream(
                      append_to_string, &pdf, pdf_width(pages.front()), pdf_height(pages.front())),
                  pages))
        return std::nullopt;
    // Complete by now, because draw_pdf has finished the surface; after a failure the partial
    // bytes are dropped.
    return pdf;
}

// Call this only when no cairo object is left alive. Cairo goes first because its cached fonts
// still hold fontconfig data, which FcFini frees.
void release_font_caches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace preview
