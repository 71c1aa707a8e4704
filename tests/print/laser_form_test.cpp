/*
 * Checks the laser form's printer stream byte for byte, using small templates in a scratch
 * directory. A test picks line fields or numbered lines, the format helper builds a FormInput from
 * them and runs the formatter, and the test compares the stream, page count and page end offsets,
 * or searches the stream for the part it cares about. Two tests call write_laser_form with an
 * in-memory spool instead, to see what a missing template or a failed write reports.
 * Configuration, tour counts and reporter belong to the fixture, so a test that changes config
 * must do so before formatting.
 */
#include "print/laser_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"

namespace print {
namespace {

using namespace std::string_literals;
using shoplog::testing::LineFields;
using testing::count_of;
using testing::make_config;
using testing::MemorySpool;
using testing::RecordingReporter;

// Two tiny templates stand for the ruled pages; they are copied byte for byte.
class LaserForm : public testing::FormFixture {
  protected:
    // Tours 1 and 3 have end times and tour 2 has none, so the expected streams go from the row at
    // Y500 straight to the one at Y640. The empty suffix keeps numbered station texts plain, as in
    // "L15", which the searches below rely on.
    LaserForm()
        : FormFixture(make_config({.tour1 = "0800",
                                   .tour3 = "2300",
                                   .city = "CITY, ST 12345",
                                   .location = "GRG 7"}),
                      "") {
        dir.put(LASER_PAGE1_TEMPLATE, "<T1>");
        dir.put(LASER_CONTINUATION_TEMPLATE, "<T2>");
    }

    // input() refills the fixture's lines, so a FormInput from an earlier call must not be used
    // after this one.
    FormResult format(const std::vector<LineFields>& fields, const ServiceTotals* totals) {
        return format_laser_form(files, input(fields, totals), reporter);
    }
};

// Without a completion time the date column at X1856 gets five blanks and the time column at X2016
// stays empty.
const LineFields IN_SHOP = {.station_id = "ST1",
                            .employee = "BOB",
                            .vehicle_number = "1234567",
                            .service_code = "SM",
                            .spare_vehicle = "7654321",
                            .work_order_number = "1234",
                            .work_order_date = "03/01",
                            .date_in_shop = "03/13",
                            .time_in_shop = "0830",
                            .days_in_shop = "  2",
                            .reason = "BRAKES"};
// The completion time is filled, so X1856 shows 03/14, the first five characters of the form date.
// Fields left out here still get their column moves, with no text after them.
const LineFields COMPLETED = {.station_id = "ST2",
                              .vehicle_number = "7777777",
                              .time_in_shop = "1400",
                              .days_in_shop = "  1",
                              .reason = "TIRE",
                              .completion_time = "1500"};

// Counts 1 to 12 of a service row, each six or seven characters wide. Count 0 is three wide and
// stands in front, as in "  1" + ZERO_COUNTS.
const std::string ZERO_COUNTS =
    "      0      0      0     0     0      0     0     0      0      0     0      0";

// The tour counts {4, 5, 5, 5, 5, 6} print as pairs: 4 and 5 for tour 1, and the last two, 5 and
// 6, for tour 3. Service row 0 comes first in the stream although it sits lowest, at Y710. Vehicle
// lines start at Y1000 and step down by 75.
TEST_F(LaserForm, PageOneCarriesHeaderTotalsOfTheSetToursAndTheLines) {
    ServiceTotals totals;
    totals.rows[0][0] = 1;
    totals.rows[1][0] = 1;
    const FormResult result = format({IN_SHOP, COMPLETED}, &totals);

    const std::string expected =
        "<T1>\033(3@"
        "\033*p60X\033*p312YCITY, ST 12345\033*p1300X\033*p312YGRG 7\033*p2735X\033*p310Y03/14/24"
        "\033*p130X\033*p500Y  4\033*p400X  5"
        "\033*p130X\033*p640Y  5\033*p400X  6"
        "\033*p620X\033*p710Y  1" +
        ZERO_COUNTS + "\033*p620X\033*p500Y  1" + ZERO_COUNTS + "\033*p620X\033*p640Y  0" +
        ZERO_COUNTS +
        "\033*p60X\033*p1000YST1\033*p350XBOB\033*p565X1234567\033*p810XSM\033*p930X7654321"
        "\033*p1190X1234\033*p1350X03/01\033*p1545X03/13\033*p1720X0830\033*p1856X     "
        "\033*p2016X\033*p2455X  2\033*p2600XBRAKES"
        "\033*p60X\033*p1075YST2\033*p350X\033*p565X7777777\033*p810X\033*p930X\033*p1190X"
        "\033*p1350X\033*p1545X\033*p1720X1400\033*p1856X03/14\033*p2016X1500\033*p2455X  1"
        "\033*p2600XTIRE"
        "\f\033E";
    EXPECT_EQ(result.stream, expected);
    EXPECT_EQ(result.pages, 1);
    // An end offset lies one past the page's last byte, so with a single page it equals the stream
    // length.
    EXPECT_EQ(result.page_end_offsets[0], expected.size());
    EXPECT_TRUE(reporter.errors.empty());
}

TEST_F(LaserForm, WithoutTotalsOnlyTheStartOfDayCountIsPrinted) {
    const FormResult result = format({}, nullptr);
    EXPECT_EQ(result.stream,
              "<T1>\033(3@"
              "\033*p60X\033*p312YCITY, ST 12345\033*p1300X\033*p312YGRG 7"
              "\033*p2735X\033*p310Y03/14/24"
              "\033*p130X\033*p500Y  4"
              "\f\033E");
}

TEST_F(LaserForm, WithTotalsAndNoTourTimesOnlyServiceRowZeroIsPrinted) {
    // The input holds the address of config, so replacing the record here takes effect in the
    // format call. With no tour times even the start-of-day count disappears.
    config = make_config({});
    ServiceTotals totals;
    totals.rows[0][12] = 3;
    const FormResult result = format({}, &totals);
    EXPECT_EQ(result.stream,
              "<T1>\033(3@\033*p60X\033*p312Y\033*p1300X\033*p312Y\033*p2735X\033*p310Y03/14/24"
              "\033*p620X\033*p710Y  0      0      0      0     0     0      0     0     0"
              "      0      0     0      3"
              "\f\033E");
}

TEST_F(LaserForm, FifteenthLineOpensPageTwoAtItsFirstRow) {
    const FormResult result = format(numbered_lines(15), nullptr);
    ASSERT_EQ(result.pages, 2);
    const std::string page2 =
        "<T2>\033(3@\033*p2600X\033*p150Y03/14/24"
        "\033*p54X\033*p427YL15\033*p350X\033*p545X\033*p810X\033*p910X\033*p1143X\033*p1296X"
        "\033*p1500X\033*p1674X\033*p1820X     \033*p2000X\033*p2468X   \033*p2600X"
        "\033*p2590X\033*p2410Y2\b_\f\033E";
    // Guards the subtraction below, which is unsigned and would wrap if the stream were shorter
    // than the expected page.
    ASSERT_GE(result.stream.size(), page2.size());
    EXPECT_EQ(result.stream.substr(result.stream.size() - page2.size()), page2);
    EXPECT_EQ(result.page_end_offsets[0], result.stream.size() - page2.size());
    EXPECT_EQ(result.page_end_offsets[1], result.stream.size());
    // The 14th line is the last row of page 1.
    EXPECT_NE(result.stream.find("\033*p60X\033*p1975YL14\033*p350X"), std::string::npos);
}

// Worked example: 200 lines leave 186 after the first 14, and 186 / 28 rounds up to 7 further
// pages, so 8 in all.
struct PageCase {
    int lines;
    int pages;
};

class LaserPages : public LaserForm, public ::testing::WithParamInterface<PageCase> {};

TEST_P(LaserPages, FourteenLinesOnPageOneTwentyEightOnEachFurtherPage) {
    const PageCase c = GetParam();
    const FormResult result = format(numbered_lines(c.lines), nullptr);
    EXPECT_EQ(result.pages, c.pages);
    EXPECT_EQ(count_of(result.stream, "\f\033E"), c.pages);
    EXPECT_EQ(count_of(result.stream, "<T2>"), c.pages - 1);
    for (int p = 0; p < c.pages; ++p) {
        const std::uint32_t end = result.page_end_offsets[static_cast<std::size_t>(p)];
        // Without this check, end - 3 would wrap for an offset below 3.
        ASSERT_GE(end, 3u);
        EXPECT_EQ(result.stream.substr(end - 3, 3), "\f\033E") << "page " << p + 1;
    }
    EXPECT_EQ(result.page_end_offsets[static_cast<std::size_t>(c.pages - 1)], result.stream.size());
    if (c.lines == 0) return;
    // Every line printed once, the last one on the last page.
    const std::string last = "Y" + "L"s + std::to_string(c.lines) + "\033";
    // The Y that ends the row move and the escape after the number enclose the text, so a search
    // for L14 cannot match L140.
    EXPECT_EQ(count_of(result.stream, last), 1);
    // The end of the page before last marks where the last page begins; a single page has no such
    // offset, so 0 stands in.
    EXPECT_GT(result.stream.find(last),
              c.pages > 1 ? result.page_end_offsets[static_cast<std::size_t>(c.pages - 2)] : 0u);
    if (c.pages > 1) {
        const std::string number = "\033*p2590X\033*p2410Y" + std::to_string(c.pages) + "\b_";
        EXPECT_EQ(count_of(result.stream, number), 1);
    }
}

// 14 and 15, then 42 and 43, lie on either side of a full page; 0 lines still give one page.
INSTANTIATE_TEST_SUITE_P(Lines, LaserPages,
                         ::testing::Values(PageCase{0, 1}, PageCase{14, 1}, PageCase{15, 2},
                                           PageCase{42, 2}, PageCase{43, 3}, PageCase{200, 8}));

TEST_F(LaserForm, ColumnsCutTheCompletionDateAndDaysToTheirWidths) {
    // A completed line with a single blank as its time still prints the date: its time
    // is not empty.
    const FormResult result = format({{.days_in_shop = "***", .completion_time = " "}}, nullptr);
    EXPECT_NE(result.stream.find("\033*p1856X03/14\033*p2016X \033*p2455X***\033*p2600X"),
              std::string::npos);
}

// Each pass supplies one of the two templates. With no lines one page would do, yet a missing
// continuation template also stops the form, before a byte reaches the spool.
TEST_F(LaserForm, MissingTemplateShowsTheMessageAndWritesNothing) {
    for (const char* name : {LASER_PAGE1_TEMPLATE, LASER_CONTINUATION_TEMPLATE}) {
        testing_support::ScratchDirectory other;
        other.put(name, "<T>");
        platform::Files other_files{other.path()};
        RecordingReporter r;
        FormInput input{&config, "03/14/24", tours, nullptr, {}};
        MemorySpool spool;
        const FormResult result = write_laser_form(spool, other_files, input, r);
        EXPECT_EQ(result.pages, 0) << name;
        EXPECT_TRUE(spool.bytes.empty());
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].lines,
                  (std::vector<std::string>{"Cannot access printer template files *.FRM",
                                            "^Please check program installation!"}));
        EXPECT_EQ(r.errors[0].tones, (std::vector<unsigned>{660, 330, 440}));
    }
}

TEST_F(LaserForm, FailedSpoolWriteGivesMinusOne) {
    FormInput input{&config, "03/14/24", tours, nullptr, {}};
    // Ten bytes are fewer than the form needs, so the write fails. The result is -1, distinct from
    // the 0 of a missing template.
    MemorySpool full(10);
    EXPECT_EQ(write_laser_form(full, files, input, reporter).pages, -1);
    MemorySpool roomy;
    const FormResult ok = write_laser_form(roomy, files, input, reporter);
    EXPECT_EQ(ok.pages, 1);
    EXPECT_EQ(roomy.bytes, ok.stream);
}

// 1025 bytes make blocks of 512, 512 and 1. The 43 lines fill three pages, so the continuation
// template is used twice and the total is 3 + 2 = 5 steps.
TEST_F(LaserForm, BusyBoxAdvancesOncePerTemplateBlock) {
    dir.put(LASER_PAGE1_TEMPLATE, std::string(1025, 'a'));        // 3 blocks of up to 512 bytes
    dir.put(LASER_CONTINUATION_TEMPLATE, std::string(512, 'b'));  // 1 block
    const FormResult result = format(numbered_lines(15 + 28), nullptr);
    EXPECT_EQ(result.pages, 3);
    EXPECT_EQ(reporter.busy_steps, 3 + 2 * 1);
    EXPECT_EQ(result.stream.substr(0, 1025), std::string(1025, 'a'));
}

}  // namespace
}  // namespace print
