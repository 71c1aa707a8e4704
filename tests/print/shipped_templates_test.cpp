// The template files shipped in data/templates are the generator's output, and they carry
// the writers' texts: every slot of the dot-matrix pages is served.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../tools/form_templates/form_templates.h"
#include "print/dot_matrix_form.h"
#include "print/laser_form.h"
#include "print_fixture.h"
#include "shoplog/line_fixture.h"

namespace print {
namespace {

using testing::count_of;
using testing::make_config;

const std::filesystem::path SHIPPED = std::filesystem::path(DSLG_SOURCE_DIR) / "data" / "templates";

// Guards against a template that was edited by hand, or a generator that was changed without
// writing the shipped files anew.
TEST(ShippedTemplates, AreWhatTheGeneratorWritesByteForByte) {
    const platform::Files files{SHIPPED};
    for (const auto& file : form_templates::all_templates()) {
        SCOPED_TRACE(file.name);
        const auto shipped = files.read_all(file.name);
        ASSERT_TRUE(shipped.has_value());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files; the trace
        // above gives the file's name.
        EXPECT_TRUE(*shipped == file.bytes) << "differs from a fresh generation";
    }
    // Generating twice gives the same bytes.
    const auto again = form_templates::all_templates();
    // The right side is generated anew in each round, so output that varied from one call to the
    // next would show up here.
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].bytes, form_templates::all_templates()[i].bytes);
}

class ShippedDotMatrix : public ::testing::TestWithParam<int> {};

TEST_P(ShippedDotMatrix, ServeEverySlotOnEveryPageAtAnyMargin) {
    const int margin = GetParam();
    const platform::Files files{SHIPPED};
    const config::ConfigRecord config = make_config({.tour1 = "0800",
                                                     .tour2 = "1600",
                                                     .tour3 = "2300",
                                                     .top_margin = margin,
                                                     .left_margin = margin,
                                                     .city = "C",
                                                     .location = "G"});
    // refs holds plain pointers, so the lines must outlive the call to the formatter. Each line
    // has its own allocation, and its address stays the same when this vector grows.
    std::vector<std::unique_ptr<shoplog::VehicleLine>> lines;
    std::vector<const shoplog::VehicleLine*> refs;
    for (int i = 1; i <= 154; ++i) {
        // The closing slash makes each id unique as a search text: without it, L1 would also be
        // found in L10 and L154.
        lines.push_back(shoplog::testing::make_line({.station_id = "L" + std::to_string(i) + "/"}));
        refs.push_back(lines.back().get());
    }
    // make_line copies the texts, so the temporaries above are safe.
    ServiceTotals totals;
    SilentReporter reporter;
    const FormResult result =
        format_dot_matrix_form(files, {&config, "03/14/24", {}, &totals, refs}, reporter);
    // The 154 lines fill six pages exactly: 14 on page 1 and 28 on each of the five continuation
    // pages, 14 + 5 * 28 = 154. With five more slots on page 1 and one on each later page, that
    // gives the 19 + 5 * 29 = 164 slots counted below.
    ASSERT_EQ(result.pages, 6);
    for (int i = 1; i <= 154; ++i)
        EXPECT_EQ(count_of(result.stream, "L" + std::to_string(i) + "/"), 1) << i;
    // Page 1's five text slots and each continuation page's date slot were served.
    EXPECT_EQ(count_of(result.stream, "\033x\001"), 19 + 5 * 29);
}

// Each value is used for the top and the left margin together.
INSTANTIATE_TEST_SUITE_P(Margins, ShippedDotMatrix, ::testing::Values(0, 25, 100));

TEST(ShippedLaser, TemplatesAreCopiedIntoEveryPage) {
    const platform::Files files{SHIPPED};
    const config::ConfigRecord config = make_config({});
    SilentReporter reporter;
    std::vector<std::unique_ptr<shoplog::VehicleLine>> lines;
    std::vector<const shoplog::VehicleLine*> refs;
    for (int i = 0; i < 43; ++i) {
        lines.push_back(shoplog::testing::make_line({.station_id = "X"}));
        refs.push_back(lines.back().get());
    }
    const FormResult result =
        format_laser_form(files, {&config, "03/14/24", {}, nullptr, refs}, reporter);
    // Stops the test before the offsets of pages that do not exist are used.
    ASSERT_EQ(result.pages, 3);
    const std::string page1 = *files.read_all(LASER_PAGE1_TEMPLATE);
    const std::string page2 = *files.read_all(LASER_CONTINUATION_TEMPLATE);
    EXPECT_EQ(result.stream.substr(0, page1.size()), page1);
    // The offset where one page ends is where the next begins, so entry 0 finds page 2 and entry 1
    // finds page 3. Both must open with the continuation template, unchanged.
    EXPECT_EQ(result.stream.substr(result.page_end_offsets[0], page2.size()), page2);
    EXPECT_EQ(result.stream.substr(result.page_end_offsets[1], page2.size()), page2);
}

}  // namespace
}  // namespace print
