/*
 * Builds small printer templates byte by byte and compares the stream the formatter makes of them,
 * mostly to the exact byte. A template is a series of records, each with a paper feed and a
 * run-length bit image; the formatter expands the images, and where a feed reaches the height of a
 * text slot it splits the feed and writes the text there. The DotMatrixForm fixture stores the two
 * templates, which has to happen before format() runs. Single vehicle lines are checked without a
 * template, and the later tests cover page breaks, damaged or missing templates, buffers and a
 * full spool.
 */
#include "print/dot_matrix_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "form_fixture.h"

namespace print {
namespace {

using namespace std::string_literals;
using shoplog::testing::LineFields;
using shoplog::testing::make_line;
using testing::count_of;
using testing::make_config;
using testing::MemorySpool;

// A band record of a template: CR, ESC J feed, then a bit image of `columns` blank columns
// in one run-length unit (no unit when there are none).
std::string band(int feed, int columns) {
    // The column count goes out low byte first. For example, band(24, 1) is CR, ESC J 0x18, ESC *
    // 0x21 0x01 0x00 and the unit 0x01 0x00 0x00 0x00. The s suffix matters wherever a literal
    // holds a zero byte, which would otherwise end the string.
    std::string r = "\r\033J"s + static_cast<char>(feed) + "\033*\x21"s +
                    static_cast<char>(columns & 0xFF) + static_cast<char>(columns >> 8);
    // A unit is a repeat count and the three bytes of one column. The count is a single byte, so
    // columns must not exceed 255 here.
    if (columns > 0) r += static_cast<char>(columns) + "\0\0\0"s;
    return r;
}

// A template whose bands follow each other 24 dots apart down to `height`: every slot
// position above that falls in one band.
std::string ruled_template(int height) {
    // The first record has no feed, then come height / 24 bands, rounded down: 16 for 400, 50 for
    // 1200 and 58 for 1400. With the first record that stays below the 60 records used of a page.
    std::string t = "\033@\033*\x21\x01\x00\x01\xff\xff\xff"s;
    for (int v = 0; v + 24 <= height; v += 24)
        t += band(24, 1);
    return t + "\033@";
}

// The city starts in column 2, the location in column 45 and the date in column 92, which makes 99
// characters.
const std::string HEADER_TEXT =
    " CITY" + std::string(39, ' ') + "GRG" + std::string(44, ' ') + "03/14/24";

class DotMatrixForm : public testing::FormFixture {
  protected:
    DotMatrixForm() : FormFixture(make_config({.city = "CITY", .location = "GRG"}), "/") {}

    // Both files are written even for a form of one page, because the formatter refuses to run
    // when either is missing. An empty continuation is enough as long as no line needs a second
    // page.
    void put_templates(const std::string& first, const std::string& continuation) {
        dir.put(DOT_MATRIX_PAGE1_TEMPLATE, first);
        dir.put(DOT_MATRIX_CONTINUATION_TEMPLATE, continuation);
    }

    // A null totals pointer stands for a form without service totals. fails lets a test make a
    // buffer allocation fail; by default nothing is made to fail.
    FormResult format(const std::vector<LineFields>& fields, const ServiceTotals* totals,
                      BufferFailure fails = nullptr) {
        return format_dot_matrix_form(files, input(fields, totals), reporter, fails);
    }
};

// First record ESC @ and a 2-column image; second record feeds 127 over the header slot.
const std::string TINY_PAGE1 =
    "\033@\033*\x21\x02\x00\x02"
    "ABC"
    "\r\033J\x7f\033*\x21\x01\x00\x01"
    "XYZ"
    "\033@"s;

// The header slot lies at 126, inside the second record's feed of 127. The feed is therefore sent
// as 0x7e (126), the text is written, and the remaining 1 follows before the image. The unit 0x02
// ABC comes out as ABCABC, without its count.
TEST_F(DotMatrixForm, MarginsZeroCopyBandsExpandedAndSplitTheFeedAtTheSlot) {
    put_templates(TINY_PAGE1, "");
    const FormResult result = format({}, nullptr);
    const std::string expected =
        "\033@\033*\x21\x02\x00"
        "ABCABC"
        "\r\033J\x7e\033x\x01\033$\x00\x00"s +
        HEADER_TEXT +
        "\r\033J\x01\033*\x21\x01\x00"
        "XYZ"
        "\f\033@"s;
    EXPECT_EQ(result.stream, expected);
    EXPECT_EQ(result.pages, 1);
    // A page's end offset is one past its last byte, so for a single page it equals the length of
    // the stream.
    EXPECT_EQ(result.page_end_offsets[0], expected.size());
    EXPECT_EQ(reporter.busy_steps, 2);
}

TEST_F(DotMatrixForm, MarginsShiftEveryBandAndTheFirstRecordFeedsTheTopOffset) {
    config = make_config({.top_margin = 25, .left_margin = 25, .city = "CITY", .location = "GRG"});
    put_templates(TINY_PAGE1, "");
    // The slot and the band have moved by the same 45, so the feed still splits into 126 and 1.
    // The CR after the text returns the head to the left edge, which is why the position 0x0f (15)
    // is sent again before the image.
    const FormResult result = format({}, nullptr);
    // Top 45/180 inch, left 15/60 inch. The slot at 126 is now at 171, still in the second
    // band's feed, which starts at 45 after the first record.
    const std::string expected =
        "\033@\033$\x0f\x00\033J\x2d\033*\x21\x02\x00"
        "ABCABC"
        "\r\033J\x7e\033x\x01\033$\x0f\x00"s +
        HEADER_TEXT +
        "\r\033J\x01\033$\x0f\x00\033*\x21\x01\x00"
        "XYZ"
        "\f\033@"s;
    EXPECT_EQ(result.stream, expected);
}

TEST_F(DotMatrixForm, PositionsInTheTemplateGrowByTheLeftOffset) {
    // 25 hundredths of an inch are 15 units: 0x10FE + 0x0F = 0x110D, sent low byte first as 0x0d
    // 0x11. The feeds add up to 1, so the header slot is not reached and no text appears.
    config = make_config({.left_margin = 25});
    // A position of 0x10FE grows across its low byte; a record that is already positioned
    // gets no position of its own.
    put_templates("\033*\x21\x00\x00\r\033J\x01\033$\xfe\x10\033*\x21\x00\x00\033@"s, "");
    const FormResult result = format({}, nullptr);
    EXPECT_EQ(result.stream,
              "\033$\x0f\x00\033*\x21\x00\x00\r\033J\x01\033$\x0d\x11\033*\x21\x00\x00\f\033@"s);
}

TEST_F(DotMatrixForm, SlotOnTheExactVerticalPositionIsWrittenWithFeedZero) {
    // The second record feeds exactly to 126, where the slot is. The slot belongs to the band that
    // starts there: it is written with a feed of 0 and the third record keeps its whole feed of
    // 0x10. This template has no end mark, yet the page is closed with a form feed and ESC @ all
    // the same.
    put_templates("\033*\x21\x00\x00\r\033J\x7e\033*\x21\x00\x00\r\033J\x10\033*\x21\x00\x00"s, "");
    const FormResult result = format({}, nullptr);
    EXPECT_EQ(result.stream,
              "\033*\x21\x00\x00\r\033J\x7e\033*\x21\x00\x00"
              "\r\033J\x00\033x\x01\033$\x00\x00"s +
                  HEADER_TEXT + "\r\033J\x10\033*\x21\x00\x00\f\033@"s);
}

TEST_F(DotMatrixForm, FeedAndPositionBytesThatLookLikeMarksAreParameters) {
    // Feed 64 ("@") and 42 ("*") and a position of 0x2A40 are parameters, not the end mark
    // or the graphics command.
    const std::string t =
        "\033*\x21\x00\x00\r\033J@\033$\x40\x2a\033*\x21\x00\x00\r\033J*\033*\x21\x00\x00"s;
    put_templates(t, "");
    const FormResult result = format({}, nullptr);
    EXPECT_EQ(result.pages, 1);
    // Three graphics commands in the stream show that all three records were read as records;
    // taking a parameter for a command would lose one or end the page early.
    EXPECT_EQ(count_of(result.stream, "\033*\x21"), 3);
}

TEST_F(DotMatrixForm, RecordsBeyondTheSixtiethOfAPageAreNotUsed) {
    std::string t;
    // Bands of feed 1 without columns: the whole template stays above the first slot, so each
    // graphics command counted below comes from one record.
    for (int i = 0; i < 70; ++i)
        t += band(1, 0);
    put_templates(t, "");
    EXPECT_EQ(count_of(format({}, nullptr).stream, "\033*\x21"), 60);
}

TEST_F(DotMatrixForm, TotalsTextsFillTheTourAndTotalsSlots) {
    // Tour 2 is left unset on purpose, and the bands reach down to 384 so that the tour and totals
    // slots are all served.
    config = make_config({.tour1 = "0800", .tour3 = "2300"});
    put_templates(ruled_template(400), "");
    ServiceTotals totals;
    totals.rows[0][0] = 2;
    totals.rows[1][0] = 1;
    totals.rows[3][12] = 1;
    const FormResult with = format({}, &totals);
    const std::string row1 =
        "    4        5        1     0      0      0      0     0      0     0      0      0      "
        "0     0     0";
    const std::string row3 =
        "    5        6        0     0      0      0      0     0      0     0      0      0      "
        "0     0     1";
    // The totals row has no tour counts: 18 blanks stand in their place, so its 2 ends in column
    // 23 like the 1 in row1.
    const std::string row0 =
        std::string(18, ' ') +
        "    2     0      0      0      0     0      0     0      0      0      0     0     0";
    // The position in front and the CR behind pin the text down as the whole content of a slot,
    // not part of a longer one.
    EXPECT_NE(with.stream.find("\033$\x00\x00"s + row1 + "\r"), std::string::npos);
    EXPECT_NE(with.stream.find("\033$\x00\x00"s + row3 + "\r"), std::string::npos);
    EXPECT_NE(with.stream.find("\033$\x00\x00"s + row0 + "\r"), std::string::npos);
    // Tour 2 is not set: its slot is served with no text.
    EXPECT_EQ(count_of(with.stream, "\033x\x01\033$\x00\x00\r"s), 1);

    const FormResult without = format({}, nullptr);
    EXPECT_NE(without.stream.find("\033x\x01\033$\x00\x00    4\r"s), std::string::npos);
    // Without totals, tour 1 keeps only its first count, and the slots of tour 2, tour 3 and the
    // totals row are served with no text.
    EXPECT_EQ(count_of(without.stream, "\033x\x01\033$\x00\x00\r"s), 3);
}

// page1 chooses between the two sets of columns, and left_offset is added to every position of the
// line.
struct LineCase {
    const char* name;
    LineFields fields;
    bool page1;
    int left_offset;
    std::string expected;
};

// Empty fields are written as blanks of the full field width, and the line ends in colour 0 so
// that no colour runs on into what follows. In the second case the first position is 0x11, which
// is the continuation column 2 plus the offset 15. The literals are split after the positions
// because a following digit or a letter from A to F would be read as part of the hex escape.
const LineCase LINE_CASES[] = {
    {.name = "one day: no colour change, page-1 columns",
     .fields = {.station_id = "ST1",
                .employee = "BOB",
                .vehicle_number = "1234567",
                .service_code = "SM",
                .spare_vehicle = "7654321",
                .work_order_number = "1234",
                .work_order_date = "03/01",
                .date_in_shop = "03/13",
                .time_in_shop = "0830",
                .days_in_shop = "  1",
                .reason = "BRAKES"},
     .page1 = true,
     .left_offset = 0,
     .expected = "\r\033$\x03\x00"
                 "ST1      "
                 "\033r0\033$\x41\x00"
                 "BOB  "
                 "\033$\x6a\x00"
                 "1234567"
                 "\033$\x9d\x00"
                 "SM"
                 "\033$\xb2\x00"
                 "7654321"
                 "\033$\xe9\x00"
                 "1234"
                 "\033$\x0c\x01"
                 "03/01"
                 "\033$\x32\x01"
                 "03/13"
                 "\033$\x56\x01"
                 "0830"
                 "\033r0\033$\x71\x01"
                 "     "
                 "\033$\x92\x01"
                 "    "
                 "\033$\xec\x01"
                 "  1"
                 "\033$\x06\x02"
                 "BRAKES          "
                 "\033r0"s},
    {.name = "two days, employee with '*': colour 1 but the completion date and time",
     .fields =
         {.station_id = "S2", .employee = "*AB", .days_in_shop = "  2", .completion_time = "1500"},
     .page1 = false,
     .left_offset = 15,
     .expected = "\r\033r1\033$\x11\x00"
                 "S2       "
                 "\033r1\033$\x4e\x00"
                 "*AB  "
                 "\033r1\033$\x76\x00"
                 "       "
                 "\033$\xab\x00"
                 "  "
                 "\033$\xbf\x00"
                 "       "
                 "\033$\xee\x00"
                 "    "
                 "\033$\x0c\x01"
                 "     "
                 "\033$\x37\x01"
                 "     "
                 "\033$\x5b\x01"
                 "    "
                 "\033r0\033$\x79\x01"
                 "03/14"
                 "\033$\x9d\x01"
                 "1500"
                 "\033r1\033$\xfc\x01"
                 "  2"
                 "\033$\x17\x02"
                 "                "
                 "\033r0"s},
};

class DotMatrixLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DotMatrixLine, WritesColumnsWidthsAndColours) {
    const LineCase& c = GetParam();
    std::string stream;
    // The line is appended to the stream, and the date argument has the form of the date in the
    // page header.
    write_dot_matrix_line(stream, *make_line(c.fields), c.page1, c.left_offset, "03/14/24");
    EXPECT_EQ(stream, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lines, DotMatrixLine, ::testing::ValuesIn(LINE_CASES));

TEST(DotMatrixLineColour, EmployeeIsBlackUnlessStarredOnALateLine) {
    struct Case {
        std::string_view days, employee, start;
    };
    const Case cases[] = {
        {.days = "  3",
         .employee = "JO",
         .start = "\r\033r1\033$\x03\x00X        \033r0\033$\x41\x00JO   \033r1\033$"},
        {.days = "", .employee = "*JO", .start = "\r\033$\x03\x00X        \033$\x41\x00*JO  \033$"},
        {.days = "  1",
         .employee = "JO",
         .start = "\r\033$\x03\x00X        \033r0\033$\x41\x00JO   \033$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "days '" << c.days << "' employee " << c.employee);
        std::string stream;
        const auto line =
            make_line({.station_id = "X", .employee = c.employee, .days_in_shop = c.days});
        write_dot_matrix_line(stream, *line, true, 0, "03/14/24");
        EXPECT_EQ(stream.substr(0, std::string(c.start).size()), std::string(c.start));
    }
}

// lines is how many vehicle lines are handed in, printed how many of them reach the paper.
struct PageCase {
    int lines;
    int pages;
    int printed;
};

class DotMatrixPages : public DotMatrixForm, public ::testing::WithParamInterface<PageCase> {};

// Page 1 takes 14 lines and each of the five possible continuation pages 28, so 14 + 5 * 28 = 154
// is the most a form holds. The cases sit on both sides of the first page break and of that limit:
// with 155 lines the last one is left out and the form still has six pages.
TEST_P(DotMatrixPages, FourteenThenTwentyEightLinesAPageUpToSixPages) {
    const PageCase c = GetParam();
    put_templates(ruled_template(1200), ruled_template(1400));
    const FormResult result = format(numbered_lines(c.lines), nullptr);
    EXPECT_EQ(result.pages, c.pages);
    EXPECT_EQ(count_of(result.stream, "\f\033@"), c.pages);
    // A continuation page ends with its number after 88 blanks; the backspace and underscore
    // underline it by printing over the same place.
    for (int p = 2; p <= c.pages; ++p)
        EXPECT_EQ(
            count_of(result.stream, "\r" + std::string(88, ' ') + std::to_string(p) + "\b_\f\033@"),
            1);
    // The slash after the number keeps L1 from also matching L15 or L154.
    for (int i = 1; i <= c.lines; ++i)
        EXPECT_EQ(count_of(result.stream, "L" + std::to_string(i) + "/"), i <= c.printed ? 1 : 0)
            << i;
    for (int p = 0; p < c.pages; ++p) {
        // The three bytes before a page's end offset are its form feed and ESC @, so the stream
        // can be cut at these offsets into whole pages.
        const std::uint32_t end = result.page_end_offsets[static_cast<std::size_t>(p)];
        EXPECT_EQ(result.stream.substr(end - 3, 3), "\f\033@");
    }
    // Each continuation page starts with its date line, right-aligned in 98 columns.
    EXPECT_EQ(count_of(result.stream, "\r" + std::string(90, ' ') + "03/14/24\r"), c.pages - 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, DotMatrixPages,
                         ::testing::Values(PageCase{.lines = 0, .pages = 1, .printed = 0},
                                           PageCase{.lines = 14, .pages = 1, .printed = 14},
                                           PageCase{.lines = 15, .pages = 2, .printed = 15},
                                           PageCase{.lines = 154, .pages = 6, .printed = 154},
                                           PageCase{.lines = 155, .pages = 6, .printed = 154}));

TEST_F(DotMatrixForm, FifteenthLineUsesTheContinuationColumns) {
    put_templates(ruled_template(1200), ruled_template(1400));
    const FormResult result = format(numbered_lines(15), nullptr);
    EXPECT_NE(result.stream.find("\r\033$\x03\x00L14/"s), std::string::npos);
    EXPECT_NE(result.stream.find("\r\033$\x02\x00L15/"s), std::string::npos);
}

TEST_F(DotMatrixForm, ContinuationTemplateWithoutBandsGivesPageNumbersOnly) {
    put_templates(ruled_template(1200), "\033@");
    const FormResult result = format(numbered_lines(20), nullptr);
    EXPECT_EQ(result.pages, 6);
    const std::size_t page1_end = result.page_end_offsets[0];
    std::string rest;
    for (int p = 2; p <= 6; ++p)
        rest += "\r" + std::string(88, ' ') + std::to_string(p) + "\b_\f\033@";
    EXPECT_EQ(result.stream.substr(page1_end), rest);
    EXPECT_EQ(count_of(result.stream, "L15/"), 0);
}

struct DamagedCase {
    const char* name;
    std::string record;
};

// Each record breaks one rule of the format. A header for 3 columns followed by a unit of 2 runs
// short, and one for 1 column with a unit of 2 runs over. 0xd1 0x07 announces 2001 columns, which
// are 6003 bytes when expanded. The feed of 0x80 is just past 0x7f, which is still accepted.
const DamagedCase DAMAGED_CASES[] = {
    {"no ESC before the graphics command", "\r\033J\x18X*\x21\x01\x00\x01\xff\xff\xff"s},
    {"no graphics command at all", "\r\033J\x18"s},
    {"graphics header cut short", "\r\033J\x18\033*\x21\x01"s},
    {"position command cut short", "\r\033$\x01"s},
    {"units end before the column count", "\r\033J\x18\033*\x21\x03\x00\x02\xff\xff\xff"s},
    {"a unit runs past the column count", "\r\033J\x18\033*\x21\x01\x00\x02\xff\xff\xff"s},
    {"expansion larger than the buffer",
     "\r\033J\x18\033*\x21\xd1\x07"s + std::string(4 * 8, '\xff')},
    {"feed of 128", "\r\033J\x80\033*\x21\x00\x00"s},
};

class DotMatrixDamaged : public DotMatrixForm, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DotMatrixDamaged, StopsWithTheTemplateMessageAndNoJob) {
    const DamagedCase& c = GetParam();
    const std::string good = ruled_template(1400);
    // A sound record without columns comes first, so the damage is met in the second record.
    const std::string damaged = "\033*\x21\x00\x00"s + c.record;
    // The same damage is tried in either template. Damage in the continuation must also hold back
    // page 1, although its own template is good.
    for (bool in_first : {true, false}) {
        reporter.errors.clear();
        put_templates(in_first ? damaged : good, in_first ? good : damaged);
        MemorySpool spool;
        lines.clear();
        const auto line = make_line({.station_id = "S"});
        // Twenty references to one line, more than the 14 of page 1, so that the continuation
        // template is needed. They are plain pointers, and line has to outlive the call.
        std::vector<const shoplog::VehicleLine*> refs(20, line.get());
        FormInput input{&config, "03/14/24", tours, nullptr, refs};
        const FormResult result = write_dot_matrix_form(spool, files, input, reporter);
        EXPECT_EQ(result.pages, 0) << c.name;
        EXPECT_TRUE(spool.bytes.empty()) << c.name;
        EXPECT_TRUE(result.stream.empty()) << c.name;
        ASSERT_EQ(reporter.errors.size(), 1u) << c.name;
        const std::string file = in_first ? "EPLQPG1.FRM" : "EPLQPG2.FRM";
        EXPECT_EQ(reporter.errors[0].lines,
                  (std::vector<std::string>{"Printer template file " + file + " is damaged!",
                                            "^Please check program installation!"}))
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DotMatrixDamaged, ::testing::ValuesIn(DAMAGED_CASES),
                         [](const auto& case_info) {
                             // The index serves as the name because the descriptions contain
                             // blanks, which a test name may not have.
                             return "case" + std::to_string(case_info.index);
                         });

TEST_F(DotMatrixForm, MissingTemplatesShowTheMessage) {
    // Only the continuation template is missing, and a form with no lines would not need it, but
    // the form is refused all the same. The exit status stays 0, unlike that of a buffer that
    // cannot be had.
    dir.put(DOT_MATRIX_PAGE1_TEMPLATE, ruled_template(100));
    const FormResult result = format({}, nullptr);
    EXPECT_EQ(result.pages, 0);
    EXPECT_EQ(result.exit_status, 0);
    ASSERT_EQ(reporter.errors.size(), 1u);
    EXPECT_EQ(reporter.errors[0].lines[0], "Cannot access printer template files *.FRM");
    EXPECT_EQ(reporter.errors[0].tones, (std::vector<unsigned>{660, 330, 440}));
}

TEST_F(DotMatrixForm, BuffersThatCannotBeHadEndTheProgramWithTheirStatus) {
    put_templates(ruled_template(100), ruled_template(100));
    // The callback is asked with the exit status that belongs to a buffer, and answering true
    // makes that buffer fail. The work buffer gives status 11 and the reader's buffer status 3.
    const FormResult work =
        format({}, nullptr, [](int which) { return which == EXIT_WORK_BUFFER; });
    EXPECT_EQ(work.exit_status, 11);
    EXPECT_EQ(work.pages, 0);
    const FormResult reader =
        format({}, nullptr, [](int which) { return which == EXIT_READER_BUFFER; });
    EXPECT_EQ(reader.exit_status, 3);
    EXPECT_EQ(reader.pages, 0);
    EXPECT_TRUE(reader.stream.empty());
}

TEST_F(DotMatrixForm, FailedSpoolWriteGivesMinusOne) {
    put_templates(ruled_template(100), ruled_template(100));
    FormInput input{&config, "03/14/24", tours, nullptr, {}};
    // The spool has room for 8 bytes, less than the form. The result of -1 keeps a failed write
    // apart from the 0 pages of a template error.
    MemorySpool full(8);
    EXPECT_EQ(write_dot_matrix_form(full, files, input, reporter).pages, -1);
}

TEST(DotMatrixMargins, OffsetsFromHundredthsOfAnInch) {
    struct Case {
        int margin, top, left;
    };
    // The top offset is margin * 180 / 100 and the left one margin * 60 / 100, so 25 gives 45 and
    // 15. Margins are held between 0 and 100: -5 counts as 0, and 300 gives the same as 100.
    for (const Case c :
         {Case{.margin = 0, .top = 0, .left = 0}, Case{.margin = 25, .top = 45, .left = 15},
          Case{.margin = 100, .top = 180, .left = 60}, Case{.margin = -5, .top = 0, .left = 0},
          Case{.margin = 300, .top = 180, .left = 60}}) {
        const auto config = make_config({.top_margin = c.margin, .left_margin = c.margin});
        EXPECT_EQ(dot_matrix_top_offset(config), c.top) << c.margin;
        EXPECT_EQ(dot_matrix_left_offset(config), c.left) << c.margin;
    }
}

}  // namespace
}  // namespace print
