#include "screen_png.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace screen_png {
namespace {

constexpr CellSize CELL{10, 20};

int distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// One row of four cells: a horizontal line (CP437 0xC4, not Latin-1 'Ä') in yellow on
// blue, the letter I in white on black, a full block in light red, a blinking blank on
// black.
struct KnownScreen : ::testing::Test {
    std::vector<platform::Cell> cells = {{0xC4, 0x1E}, {'I', 0x0F}, {0xDB, 0x0C}, {' ', 0x8A}};
    ScreenImage image = render_screen(cells, 1, 4, CELL);
    const std::array<Rgb, 16>& pc = pc_palette();
};

TEST_F(KnownScreen, ColoursAreThePcPalette) {
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(pc[1], (Rgb{0, 0, 170}));
    EXPECT_EQ(pc[6], (Rgb{170, 85, 0}));  // brown, not dark yellow
    EXPECT_EQ(pc[14], (Rgb{255, 255, 85}));
    EXPECT_EQ(image.at(5, 1), pc[1]);                 // the line's background, above the line
    EXPECT_EQ(image.at(25, 10), (Rgb{255, 85, 85}));  // the block fills its cell
    EXPECT_EQ(image.at(35, 10), pc[0]);               // the blink bit is no bright background
}

TEST_F(KnownScreen, LineGlyphsCrossTheirCell) {
    // The line runs from edge to edge at mid height, so boxes join up.
    EXPECT_EQ(image.at(0, 10), pc[14]);
    EXPECT_EQ(image.at(9, 10), pc[14]);
    EXPECT_EQ(image.at(0, 3), pc[1]);  // no dots of an 'Ä' above it
    EXPECT_EQ(image.at(5, 3), pc[1]);
}

TEST_F(KnownScreen, LettersComeFromTheFont) {
    // The stem of the I at mid height, near the middle of the cell; blank at the cell's edges.
    int nearest = 1000;
    for (int x = 13; x <= 17; ++x)
        nearest = std::min(nearest, distance(image.at(x, 10), pc[15]));
    EXPECT_LT(nearest, 120);
    EXPECT_EQ(image.at(10, 10), pc[0]);
    EXPECT_EQ(image.at(19, 10), pc[0]);
    EXPECT_EQ(image.at(15, 0), pc[0]);
}

TEST_F(KnownScreen, WrittenAsPng) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("screen_png_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(write_png(image, path.string()));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 40);
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(back) + 10 * cairo_image_surface_get_stride(back));
    EXPECT_EQ(row[25] & 0xFFFFFF, 0xFF5555u);
    EXPECT_EQ(row[0] & 0xFFFFFF, 0xFFFF55u);
    cairo_surface_destroy(back);
    std::filesystem::remove(path);
    EXPECT_FALSE(write_png(image, "/nonexistent-directory/x.png"));
}

// Cairo keeps its font caches for the life of the process; given back at the end so that the
// leak checker sees only what the tests themselves lose.
struct CairoCaches : ::testing::Environment {
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const caches = ::testing::AddGlobalTestEnvironment(new CairoCaches);

}  // namespace
}  // namespace screen_png
