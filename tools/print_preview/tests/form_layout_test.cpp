// The shipped templates with a full demo form, rendered: every character the writers put on
// a page lies in a ruled box (no rule crosses it, rules on all four sides), clear of the
// template's captions, and nothing lies beyond the paper; margins move the Epson picture.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace std::string_literals;

#include "demo_form.h"
#include "platform/files.h"
#include "print_render.h"

namespace preview {
namespace {

const platform::Files TEMPLATES{std::filesystem::path(DSLG_SOURCE_DIR) / "data" / "templates"};

std::string format(bool laser, const DemoForm& demo) {
    print::SilentReporter reporter;
    const print::FormResult r =
        laser ? print::format_laser_form(TEMPLATES, demo_input(demo), reporter)
              : print::format_dot_matrix_form(TEMPLATES, demo_input(demo), reporter);
    EXPECT_GE(r.pages, 1);
    return r.stream;
}

// The pages of the template alone (page 1 and a continuation page), at the same margins.
std::vector<Page> template_pages(bool laser, const config::ConfigRecord& config) {
    std::string stream;
    if (laser) {
        stream = *TEMPLATES.read_all(print::LASER_PAGE1_TEMPLATE) + "\f" +
                 *TEMPLATES.read_all(print::LASER_CONTINUATION_TEMPLATE) + "\f";
    } else {
        const int top = print::dot_matrix_top_offset(config),
                  left = print::dot_matrix_left_offset(config);
        print::TemplateReader reader(top, left);
        print::SilentReporter reporter;
        const print::DotMatrixSlot none[] = {{print::SLOT_LIST_END}};
        print::LineFeed lines;
        for (const char* name :
             {print::DOT_MATRIX_PAGE1_TEMPLATE, print::DOT_MATRIX_CONTINUATION_TEMPLATE}) {
            auto file = TEMPLATES.open_read(name);
            reader.open(*file);
            EXPECT_TRUE(print::merge_template_page(stream, reader, none, {}, top, lines, reporter));
            stream += "\f";
        }
    }
    return interpret(stream, laser ? Language::pcl : Language::escp);
}

using Key = std::tuple<char, int, int>;
Key key(const Glyph& g) {
    return {g.character, g.box.x0, g.box.y0};
}

bool overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether a rule lies on each side of the box before the paper's edge.
bool enclosed(const Page& p, const Box& b) {
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    auto ray = [&](int dx, int dy, int x, int y) {
        for (; x >= 0 && y >= 0 && x < p.width && y < p.height; x += dx, y += dy)
            if (p.ink_at(x, y)) return true;
        return false;
    };
    return ray(-1, 0, b.x0, cy) && ray(1, 0, b.x1, cy) && ray(0, -1, cx, b.y0) &&
           ray(0, 1, cx, b.y1);
}

struct LayoutCase {
    bool laser;
    int margin;
};

class FormLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FormLayout, EveryWrittenCharacterLiesInsideItsRuledBox) {
    const LayoutCase c = GetParam();
    const auto demo = make_demo_form(60, c.margin);
    const std::vector<Page> pages =
        interpret(format(c.laser, *demo), c.laser ? Language::pcl : Language::escp);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<Page> blank = template_pages(c.laser, demo->config);
    ASSERT_EQ(blank.size(), 2u);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const Page& page = pages[n];
        const Page& form = blank[n == 0 ? 0 : 1];
        EXPECT_FALSE(page.beyond_paper) << "page " << n + 1;
        std::set<Key> captions;
        for (const Glyph& g : form.glyphs)
            captions.insert(key(g));
        int written = 0;
        for (const Glyph& g : page.glyphs) {
            if (captions.count(key(g))) continue;
            ++written;
            EXPECT_FALSE(page.ink_in(g.box)) << "a rule crosses '" << g.character << "' at "
                                             << g.box.x0 << "," << g.box.y0 << " on page " << n + 1;
            EXPECT_TRUE(enclosed(page, g.box)) << "'" << g.character << "' at " << g.box.x0 << ","
                                               << g.box.y0 << " is in no box on page " << n + 1;
            for (const Glyph& caption : form.glyphs)
                EXPECT_FALSE(overlaps(caption.box, g.box))
                    << "'" << g.character << "' covers caption '" << caption.character << "'";
        }
        // Page 1: 14 lines of up to 72 characters and the header; later pages 28 or 18 lines.
        EXPECT_GT(written, n == 2 ? 18 * 40 : 14 * 40) << "page " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, FormLayout,
                         ::testing::Values(LayoutCase{true, 25}, LayoutCase{false, 0},
                                           LayoutCase{false, 25}, LayoutCase{false, 100}));

TEST(EpsonMargins, MoveThePictureAndItsTextTogether) {
    const auto at0 = make_demo_form(20, 0);
    const auto at25 = make_demo_form(20, 25);
    const Page p0 = interpret(format(false, *at0), Language::escp).front();
    const Page p25 = interpret(format(false, *at25), Language::escp).front();
    auto first_ink = [](const Page& p) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.ink_at(x, y)) return std::pair{x, y};
        return std::pair{-1, -1};
    };
    const auto [x0, y0] = first_ink(p0);
    const auto [x25, y25] = first_ink(p25);
    // 25/100 inch: 30 dots across (120 an inch), 45 down (180 an inch).
    EXPECT_EQ(x25 - x0, 30);
    EXPECT_EQ(y25 - y0, 45);
    // The first vehicle line moved the same way.
    auto find = [](const Page& p, char c) {
        for (const Glyph& g : p.glyphs)
            if (g.character == c && g.box.y0 > 400) return g.box;
        return Box{-1, -1, -1, -1};
    };
    const Box s0 = find(p0, 'S'), s25 = find(p25, 'S');
    EXPECT_EQ(s25.x0 - s0.x0, 30);
    EXPECT_EQ(s25.y0 - s0.y0, 45);
}

TEST(Interpreter, PclRectanglesTextBackspaceAndPages) {
    const std::string stream =
        "\033E\033&l1o0E\033*p100x200Y\033*c30a6b0P\033(3@\033*p100X\033*p300YAB\b_\f";
    const auto pages = interpret(stream, Language::pcl);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.ink_at(160, 200));  // 100 + the logical page's 60
    EXPECT_TRUE(p.ink_at(189, 205));
    EXPECT_FALSE(p.ink_at(190, 205));
    EXPECT_FALSE(p.ink_at(160, 206));
    ASSERT_EQ(p.glyphs.size(), 3u);
    EXPECT_EQ(p.glyphs[0].box.x0, 160);
    EXPECT_EQ(p.glyphs[1].box.x0, 190);
    EXPECT_EQ(p.glyphs[2].character, '_');
    EXPECT_EQ(p.glyphs[2].box.x0, 190);  // under the B
    EXPECT_LT(p.glyphs[0].box.y0, 300);
    EXPECT_GT(p.glyphs[0].box.y1, 300);
}

TEST(Interpreter, EscpBitImageFeedsPositionsAndColours) {
    const std::string stream =
        "\033J\x0a\033$\x05\x00\033*\x21\x02\x00\x80\x00\x01\x00\x00\x00\r\033r1X\033r0\f"s;
    const auto pages = interpret(stream, Language::escp);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.ink_at(10, 10));   // position 5/60 inch = 10 dots; top pin at the feed
    EXPECT_TRUE(p.ink_at(10, 33));   // bottom pin
    EXPECT_FALSE(p.ink_at(11, 10));  // the second column is empty
    ASSERT_EQ(p.glyphs.size(), 1u);
    EXPECT_EQ(p.glyphs[0].box.x0, 0);  // CR went back to the left edge
    EXPECT_EQ(p.glyphs[0].box.y0, 10);
    EXPECT_EQ(p.glyphs[0].colour, 1);
}

}  // namespace
}  // namespace preview
