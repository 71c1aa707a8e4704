#pragma once
// The four template files of the form, made from its pictures: HPLJPG1.FRM and HPLJPG2.FRM
// in PCL 5 for a LaserJet (landscape letter, rules as filled rectangles, captions in
// Courier), EPLQPG1.FRM and EPLQPG2.FRM as 24-dot bit-image bands in the run-length record
// format the dot-matrix writer reads (captions as printer text in the band prefixes).
// The output depends on nothing but this code, so it is the same bytes every time.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "form_picture.h"

namespace form_templates {

inline void append_number(std::string& s, int value) {
    s += std::to_string(value);
}

// PCL: reset, landscape, no top margin; rectangles, then captions.
inline std::string laser_template(const Picture& p) {
    std::string s = "\033E\033&l1o0E";
    for (const Rect& r : p.rects) {
        s += "\033*p";
        append_number(s, r.x);
        s += "x";
        append_number(s, r.y);
        s += "Y\033*c";
        append_number(s, r.w);
        s += "a";
        append_number(s, r.h);
        s += "b0P";
    }
    CaptionStyle current = CaptionStyle::title;
    bool selected = false;
    for (const Caption& c : p.captions) {
        if (!selected || c.style != current) {
            s +=
                c.style == CaptionStyle::small ? "\033(s0p16.67h8.5v0s0b3T" : "\033(s0p8h16v0s3b3T";
            current = c.style;
            selected = true;
        }
        s += "\033*p";
        append_number(s, c.x);
        s += "x";
        append_number(s, c.y);
        s += "Y" + c.text;
    }
    return s;
}

inline constexpr int BAND = 24;
inline constexpr char BAND_MODE = 33;  // 24 pins, 120 dots an inch across

// The picture as dots, one byte a dot.
inline std::vector<unsigned char> rasterise(const Picture& p) {
    std::vector<unsigned char> dots(static_cast<std::size_t>(p.width) *
                                    static_cast<std::size_t>(p.height));
    for (const Rect& r : p.rects)
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, p.height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, p.width); ++x)
                dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                     static_cast<std::size_t>(x)] = 1;
    return dots;
}

// Bands every 24 dots, plus one starting at each caption's row; each band images the rows
// down to the next band. The first record has no feed of its own (the top margin's feed is
// inserted there) and every record positions itself, so the writer shifts it by the left
// margin.
inline std::string dot_matrix_template(const Picture& p) {
    std::vector<int> tops;
    for (int y = 0; y < p.height; y += BAND)
        tops.push_back(y);
    for (const Caption& c : p.captions) {
        if (c.y <= 0) throw std::logic_error("a caption in the first band");
        tops.push_back(c.y);
    }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    if (tops.size() > static_cast<std::size_t>(print::DOT_MATRIX_RECORDS_PER_PAGE))
        throw std::logic_error("more bands than a page may have");

    const std::vector<unsigned char> dots = rasterise(p);
    std::string s;
    for (std::size_t b = 0; b < tops.size(); ++b) {
        const int top = tops[b];
        const int next = b + 1 < tops.size() ? tops[b + 1] : p.height;
        const int rows = std::min(BAND, next - top);
        if (b > 0) {
            s += "\r\033J";
            s += static_cast<char>(top - tops[b - 1]);
        }
        for (const Caption& c : p.captions) {
            if (c.y != top) continue;
            s += "\033$";
            s += static_cast<char>((c.x / 2) & 0xFF);
            s += static_cast<char>((c.x / 2) >> 8);
            s += c.style == CaptionStyle::small ? "\x0f" + c.text + "\x12" : c.text;
        }
        s += std::string("\033$\0\0", 4);
        // Columns of this band, the blank ones at the right end left off.
        std::vector<std::array<unsigned char, 3>> columns(static_cast<std::size_t>(p.width));
        int used = 0;
        for (int x = 0; x < p.width; ++x) {
            auto& col = columns[static_cast<std::size_t>(x)];
            col = {0, 0, 0};
            for (int r = 0; r < rows; ++r)
                if (dots[static_cast<std::size_t>(top + r) * static_cast<std::size_t>(p.width) +
                         static_cast<std::size_t>(x)])
                    col[static_cast<std::size_t>(r / 8)] |=
                        static_cast<unsigned char>(0x80 >> (r % 8));
            if (col != std::array<unsigned char, 3>{0, 0, 0}) used = x + 1;
        }
        s += "\033*";
        s += BAND_MODE;
        s += static_cast<char>(used & 0xFF);
        s += static_cast<char>(used >> 8);
        std::string units;
        for (int x = 0; x < used;) {
            int run = 1;
            while (x + run < used && run < 255 &&
                   columns[static_cast<std::size_t>(x + run)] ==
                       columns[static_cast<std::size_t>(x)])
                ++run;
            units += static_cast<char>(run);
            for (unsigned char byte : columns[static_cast<std::size_t>(x)])
                units += static_cast<char>(byte);
            x += run;
        }
        if (3 * static_cast<std::size_t>(used) + 64 > print::TEMPLATE_BUFFER_SIZE)
            throw std::logic_error("a band record larger than the reader's buffer");
        s += units;
    }
    return s + "\033@";
}

struct TemplateFile {
    const char* name;
    std::string bytes;
};

inline std::vector<TemplateFile> all_templates() {
    return {{print::LASER_PAGE1_TEMPLATE, laser_template(laser_page1())},
            {print::LASER_CONTINUATION_TEMPLATE, laser_template(laser_continuation())},
            {print::DOT_MATRIX_PAGE1_TEMPLATE, dot_matrix_template(epson_page1())},
            {print::DOT_MATRIX_CONTINUATION_TEMPLATE, dot_matrix_template(epson_continuation())}};
}

}  // namespace form_templates
