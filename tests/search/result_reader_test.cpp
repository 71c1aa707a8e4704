// The result viewer's line table: lengths and starts of the lines, the end line, long
// lines in pieces, the 10000-line limit, and the fetch of one line.

#include "search/result_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/memory_files.h"

namespace {

search::ResultFileReader reader_of(std::string bytes) {
    return search::ResultFileReader(std::make_unique<search_test::MemoryInput>(std::move(bytes)));
}

struct IndexCase {
    const char* name;
    std::string bytes;
    // Counted in file bytes with the line end, so the entries add up to the file size: AB with its
    // CR and LF is 4. The last entry is the end line's 0.
    std::vector<int> lengths;        // of every line, the end line included
    // The same lines without the CRs and LFs at their end; it needs as many entries as lengths,
    // since one k indexes both.
    std::vector<std::string> texts;  // what line(k) gives
};

class ResultIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(ResultIndexTest, LengthsStartsAndTexts) {
    search::ResultFileReader reader = reader_of(GetParam().bytes);
    // Stops the case on a wrong count, because the loops below index the expected vectors up to
    // line_count().
    ASSERT_EQ(reader.line_count(), GetParam().lengths.size());
    EXPECT_TRUE(reader.end_met());
    EXPECT_EQ(reader.last_line_index(), GetParam().lengths.size() - 1);
    EXPECT_EQ(reader.end_position(), GetParam().bytes.size());
    // Each line must start where the one before it stopped: for AB and C with their line ends the
    // starts are 0, 4 and 7, and 7 is also the end position.
    std::uint64_t start = 0;
    for (std::size_t k = 0; k < reader.line_count(); ++k) {
        EXPECT_EQ(reader.length(k), GetParam().lengths[k]) << "line " << k;
        EXPECT_EQ(reader.start(k), start) << "line " << k;
        start += reader.length(k);
    }
    // Fetched backwards, as the pager steps back.
    for (std::size_t k = reader.line_count(); k-- > 0;) {
        EXPECT_EQ(reader.line(k), GetParam().texts[k]) << "line " << k;
    }
}

// One full piece: two of them and yy with its line end make a line of 182 bytes, split as 89, 89
// and 4.
const std::string X89 = std::string(89, 'x');

// NulKept passes explicit sizes to std::string, since a string built from the bare literal would
// stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultIndexTest,
    testing::Values(IndexCase{.name = "Empty", .bytes = "", .lengths = {0}, .texts = {""}},
                    IndexCase{.name = "TwoLines",
                              .bytes = "AB\r\nC\r\n",
                              .lengths = {4, 3, 0},
                              .texts = {"AB", "C", ""}},
                    IndexCase{.name = "NoFinalLineEnd",
                              .bytes = "AB\r\nCD",
                              .lengths = {4, 2, 0},
                              .texts = {"AB", "CD", ""}},
                    IndexCase{.name = "EmptyLineKept",
                              .bytes = "A\r\n\r\nB\r\n",
                              .lengths = {3, 2, 3, 0},
                              .texts = {"A", "", "B", ""}},
                    IndexCase{.name = "LongLineInPiecesOf89",
                              .bytes = X89 + X89 + "yy\r\n",
                              .lengths = {89, 89, 4, 0},
                              .texts = {X89, X89, "yy", ""}},
                    IndexCase{.name = "LoneCrIsNoLineEnd",
                              .bytes = "A\rB\r\n",
                              .lengths = {5, 0},
                              .texts = {"A\rB", ""}},
                    IndexCase{.name = "TrailingCrAndLfAllStripped",
                              .bytes = "A\r\r\n",
                              .lengths = {4, 0},
                              .texts = {"A", ""}},
                    IndexCase{.name = "NulKept",
                              .bytes = std::string("A\0B\n", 4),
                              .lengths = {4, 0},
                              .texts = {std::string("A\0B", 3), ""}}),
    [](const testing::TestParamInfo<IndexCase>& case_info) {
        // Becomes part of the test's name, so it must be unique and hold letters, digits or
        // underscores only.
        return std::string(case_info.param.name);
    });

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

TEST(ResultLimit, LinesBeyondTenThousandAreNeverIndexed) {
    search::ResultFileReader reader = reader_of(numbered_lines(10001));
    EXPECT_FALSE(reader.end_met());
    EXPECT_EQ(reader.line_count(), search::MAX_RESULT_LINES);
    EXPECT_EQ(reader.line(9999), "line 9999");
    EXPECT_EQ(reader.line(10000), "");
    EXPECT_EQ(reader.end_position(), numbered_lines(10000).size());
    EXPECT_STREQ(search::RESULT_LIMIT_MESSAGE,
                 "Remainder of List is larger than this program can handle.");
}

// The end line comes on top of the limit: indexes 0 to 9999 hold text and index 10000 is the end
// line of length 0, which makes the count 10001.
TEST(ResultLimit, ExactlyTenThousandLinesStillMeetTheEnd) {
    search::ResultFileReader reader = reader_of(numbered_lines(10000));
    EXPECT_TRUE(reader.end_met());
    EXPECT_EQ(reader.line_count(), search::MAX_RESULT_LINES + 1);
    EXPECT_EQ(reader.last_line_index(), search::MAX_RESULT_LINES);
    EXPECT_EQ(reader.length(10000), 0);
}

// A null input still gives a table of one end line, and an index past the table reads as an empty
// text instead of failing.
TEST(ResultReader, NoFileReadsAsAnEmptyFile) {
    search::ResultFileReader reader(nullptr);
    EXPECT_EQ(reader.line_count(), 1u);
    EXPECT_EQ(reader.line(0), "");
    EXPECT_EQ(reader.line(5), "");
}

}  // namespace
