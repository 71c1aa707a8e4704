// The PDF the render and pdf printer ports make, read back with poppler-utils as a person
// would see it: the page count of the raw form, the text of every line at its place
// (pdftotext -bbox), and the ruled form in a rasterised page (pdftoppm) where the printer
// would put its ink. Also the renderer as the filter DSLG runs, on a full disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_form.h"
#include "platform/files.h"
#include "print_render.h"

namespace preview {
namespace {

namespace fs = std::filesystem;

const platform::Files TEMPLATES{fs::path(DSLG_SOURCE_DIR) / "data" / "templates"};

class Scratch {
  public:
    Scratch() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("form-pdf-test-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command line; its standard output, and its exit status in status.
std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int s = ::pclose(p);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

bool have_poppler() {
    int status = 0;
    run("command -v pdftotext pdftoppm pdfinfo > /dev/null", &status);
    return status == 0;
}

// A word pdftotext found, in points from the page's top left.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

std::vector<std::vector<Word>> words_of(const fs::path& pdf) {
    std::vector<std::vector<Word>> pages;
    std::istringstream in(run("pdftotext -bbox '" + pdf.string() + "' -"));
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) pages.emplace_back();
        std::smatch m;
        if (!pages.empty() && std::regex_search(line, m, word))
            pages.back().push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return pages;
}

int page_count(const fs::path& pdf) {
    std::smatch m;
    const std::string info = run("pdfinfo '" + pdf.string() + "'");
    const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1]) : -1;
}

// A gray page from pdftoppm: one byte a pixel, 0 black.
struct Raster {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]);
    }
};

Raster rasterise_page1(const fs::path& pdf, const fs::path& prefix, int dpi) {
    run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf.string() + "' '" +
        prefix.string() + "'");
    std::istringstream in(get(prefix.string() + ".pgm"));
    Raster r;
    std::string magic;
    int max = 0;
    in >> magic >> r.width >> r.height >> max;
    in.get();
    r.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(r.pixels.size(), static_cast<std::size_t>(r.width * r.height));
    return r;
}

struct PdfCase {
    bool laser;
    int lines;
    int pages;
};

std::string name_of(const ::testing::TestParamInfo<PdfCase>& info) {
    return std::string(info.param.laser ? "Laser" : "Epson") + std::to_string(info.param.lines);
}

// Where line i of the form goes: its page, its row, and whether the page-1 layout holds.
struct Place {
    int page;
    int row;
    bool first_page;
};

Place place_of(int i) {
    if (i < 14) return {0, i, true};
    return {1 + (i - 14) / 28, (i - 14) % 28, false};
}

class FormPdf : public ::testing::TestWithParam<PdfCase> {
  protected:
    void SetUp() override {
        if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) not installed";
        const PdfCase c = GetParam();
        demo = make_demo_form(c.lines, 25);
        print::SilentReporter reporter;
        const print::FormResult r =
            c.laser ? print::format_laser_form(TEMPLATES, demo_input(*demo), reporter)
                    : print::format_dot_matrix_form(TEMPLATES, demo_input(*demo), reporter);
        ASSERT_EQ(r.pages, c.pages);
        pages = interpret(r.stream, c.laser ? Language::pcl : Language::escp);
        const auto bytes = pdf_of(pages);
        ASSERT_TRUE(bytes);
        put(pdf, *bytes);
    }

    std::unique_ptr<DemoForm> demo;
    std::vector<Page> pages;
    Scratch scratch;
    fs::path pdf = scratch / "form.pdf";
};

TEST_P(FormPdf, HasThePagesOfThePrintedForm) {
    EXPECT_EQ(page_count(pdf), GetParam().pages);
}

// The vehicle number, spare vehicle and work order of every line (each unique on the form)
// are words at their column and on their row's baseline.
TEST_P(FormPdf, EveryLineIsOnItsPageAtItsPlace) {
    const PdfCase c = GetParam();
    const auto words = words_of(pdf);
    ASSERT_EQ(static_cast<int>(words.size()), c.pages);
    const int top = print::dot_matrix_top_offset(demo->config);
    const int left = print::dot_matrix_left_offset(demo->config);
    for (int i = 0; i < c.lines; ++i) {
        const Place at = place_of(i);
        // Column X and baseline Y in points.
        auto column = [&](int field) {
            if (c.laser)
                return (60.0 + (at.first_page ? print::LASER_PAGE1_FIELD_X
                                              : print::LASER_CONTINUATION_FIELD_X)[field]) *
                       72 / 300;
            return 2.0 *
                   ((at.first_page ? print::DOT_MATRIX_PAGE1_COLUMNS
                                   : print::DOT_MATRIX_CONTINUATION_COLUMNS)[field] +
                    left) *
                   72 / 120;
        };
        double baseline;
        if (c.laser) {
            baseline = (at.first_page ? print::LASER_PAGE1_ROW_Y
                                      : print::LASER_CONTINUATION_ROW_Y)[at.row] *
                       72.0 / 300;
        } else {
            const int slot = at.first_page
                                 ? print::DOT_MATRIX_PAGE1_SLOTS[5 + at.row].position
                                 : print::DOT_MATRIX_CONTINUATION_SLOTS[1 + at.row].position;
            baseline = (slot + top + 16) * 72.0 / 180;  // 16 of the 21 rows of a character
        }
        const struct {
            int field;
            std::string text;
        } expected[] = {{2, std::to_string(1000000 + i)},
                        {4, std::to_string(2000000 + i)},
                        {5, std::to_string(1000 + i)}};
        for (const auto& e : expected) {
            bool found = false;
            for (const Word& w : words[static_cast<std::size_t>(at.page)])
                if (w.text == e.text) {
                    found = true;
                    EXPECT_NEAR(w.x0, column(e.field), 0.5) << e.text;
                    EXPECT_LT(w.y0, baseline) << e.text;
                    EXPECT_GT(w.y1, baseline) << e.text;
                }
            EXPECT_TRUE(found) << "line " << i + 1 << ": " << e.text << " not on page "
                               << at.page + 1;
        }
    }
}

// Page 1 rasterised: where the printer would put a rule, the PDF is black; where it puts
// nothing (and no character is near), white, or nearly so.
TEST_P(FormPdf, TheRuledFormIsWhereThePrinterPutsItsInk) {
    const Page& page = pages.front();
    // Whole dots a pixel: 2 of the laser's, 2 by 3 of the Epson's.
    const int dpi = GetParam().laser ? 150 : 60;
    const Raster r = rasterise_page1(pdf, scratch / "page1", dpi);
    const int sx = page.dots_x / dpi, sy = page.dots_y / dpi;
    ASSERT_EQ(r.width, page.width / sx);
    ASSERT_EQ(r.height, page.height / sy);
    // Pixels a character may touch, with a pixel to spare around each.
    std::vector<bool> near_text(r.pixels.size());
    for (const Glyph& g : page.glyphs)
        for (int y = std::max(g.box.y0 / sy - 1, 0); y <= std::min(g.box.y1 / sy + 1, r.height - 1);
             ++y)
            for (int x = std::max(g.box.x0 / sx - 1, 0);
                 x <= std::min(g.box.x1 / sx + 1, r.width - 1); ++x)
                near_text[static_cast<std::size_t>(y * r.width + x)] = true;
    int full = 0, empty = 0, wrong = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            int ink = 0;
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                    ink += page.ink_at(x * sx + dx, y * sy + dy);
            if (ink == sx * sy) {
                ++full;
                if (r.at(x, y) > 64) {
                    ++wrong;
                    ADD_FAILURE() << "white at " << x << "," << y << ": " << r.at(x, y);
                }
            } else if (ink == 0 && !near_text[static_cast<std::size_t>(y * r.width + x)]) {
                ++empty;
                if (r.at(x, y) < 160) {  // a neighbour's edge may shade it a little
                    ++wrong;
                    ADD_FAILURE() << "ink at " << x << "," << y << ": " << r.at(x, y);
                }
            }
        }
    EXPECT_GT(full, 1000) << "the ruled form is on the page";
    EXPECT_GT(empty, r.width * r.height / 2);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, FormPdf,
                         ::testing::Values(PdfCase{.laser = true, .lines = 1, .pages = 1},
                                           PdfCase{.laser = true, .lines = 15, .pages = 2},
                                           PdfCase{.laser = true, .lines = 200, .pages = 8},
                                           PdfCase{.laser = false, .lines = 154, .pages = 6}),
                         name_of);

// The filter DSLG runs: the stream in, the PDF out, and a failure when it cannot write.
TEST(RendererFilter, WritesTheWholePdfOrFails) {
    Scratch scratch;
    const auto demo = make_demo_form(15, 25);
    print::SilentReporter reporter;
    put(scratch / "stream",
        print::format_laser_form(TEMPLATES, demo_input(*demo), reporter).stream);
    const std::string filter = std::string("'") + PREVIEW_BINARY + "' --pdf laser < '" +
                               (scratch / "stream").string() + "'";
    int status = -1;
    run(filter + " > '" + (scratch / "out.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(get(scratch / "out.pdf").starts_with("%PDF-"));
    if (have_poppler()) {
        EXPECT_EQ(page_count(scratch / "out.pdf"), 2);
    }

    run(filter + " > /dev/full 2> /dev/null", &status);
    EXPECT_EQ(status, 1) << "a full disk is a failure";
    put(scratch / "empty", "");
    run(std::string("'") + PREVIEW_BINARY + "' --pdf epson < '" + (scratch / "empty").string() +
            "' > /dev/null 2>&1",
        &status);
    EXPECT_EQ(status, 1) << "a stream without a page makes no PDF";
}

// Cairo keeps its font caches for the life of the process; given back at the end so that the
// leak checker sees only what the tests themselves lose.
struct FontCaches : ::testing::Environment {
    void TearDown() override { release_font_caches(); }
};
const auto* const caches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
}  // namespace preview
