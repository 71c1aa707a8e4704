// The word and date searches, from a literal history file to the literal result file.

#include "search/history_match.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "search/history_lines.h"
#include "search/memory_files.h"

namespace {

using search_test::MemoryInput;
using search_test::MemoryOutput;

// Three closeouts, and 03/08/96 closed out a second time after 03/09/96.
const std::string H1 = "Completed on 03/07/96:\r\n";
// BRAKES stands in both lines of this group, so a search for it gives two matches under one
// header.
const std::string L1 = "STA1 V100 BRAKES 1350\r\n";
const std::string L2 = "STA2 V200 BRAKES 0900\r\n";
const std::string H2 = "Completed on 03/08/96:\r\n";
const std::string L3 = "STA1 V300 TIRES 1000\r\n";
// V100 comes up a second time here, under another header than L1, so a search for it takes lines
// from two groups and needs both headers.
const std::string L4 = "STA3 V100 OIL 1100\r\n";
const std::string H3 = "Completed on 03/09/96:\r\n";
const std::string L5 = "STA4 V500 GLASS 1200\r\n";
// TIRES is in L3 and here, both times under H2, but with the 03/09/96 group between them. A search
// for it shows whether the header is written again once another day has come between.
const std::string L6 = "STA5 V600 TIRES 1300\r\n";
// The six L lines are what the summaries call records; the four header lines are not counted. The
// constants are initialised from top to bottom, so this one must stay below the pieces it joins.
const std::string HISTORY = H1 + L1 + L2 + H2 + L3 + L4 + H3 + L5 + H2 + L6;

// Counts the calls instead of drawing anything. The counters are separate because a search that
// fails to write still reports that it is done, and a test must be able to tell the two apart.
struct RecordingFeedback : search::SearchFeedback {
    int steps = 0, done_calls = 0, write_failures = 0;
    void step() override { ++steps; }
    void done() override { ++done_calls; }
    void write_failed() override { ++write_failures; }
};

// The defaults give a search of the complete file. Setting use_last_results changes the opening
// line to "Searching Prior Results for", and a start date changes it to "Searching from" that
// date.
search::WordSearch by_word(std::string word, bool use_last_results = false,
                           std::string start_date = "") {
    search::WordSearch what;
    what.word = std::move(word);
    what.use_last_results = use_last_results;
    what.start_date = std::move(start_date);
    return what;
}

// Runs one search that is expected to write everything, and hands the file back through
// result_file because the return value is taken by the counts and the summary. A test that
// provokes a write error can't use it, since it expects no write failures.
search::SearchResult word_search(const std::string& history, const search::WordSearch& what,
                                 std::string& result_file) {
    MemoryInput input(history);
    // Built without a byte limit, so the output accepts every write and any failure reported below
    // would be a false one.
    MemoryOutput output;
    RecordingFeedback feedback;
    search::SearchResult result = search::match_word_search(input, output, what, feedback);
    result_file = output.bytes();
    EXPECT_EQ(feedback.write_failures, 0);
    // Holds for every search made through this helper, including one over an empty history and one
    // without a match.
    EXPECT_EQ(feedback.done_calls, 1);
    return result;
}

// One search and the complete file it must write. The comparison is byte for byte, so the spacing,
// the CR LF pairs and the order of the lines all count.
struct WordCase {
    const char* name;
    std::string history;
    search::WordSearch search;
    std::string expected;
};

class WordSearchTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordSearchTest, WritesTheResultFile) {
    std::string result_file;
    // The returned counts are dropped here because the summary line inside the expected text
    // already states them.
    word_search(GetParam().history, GetParam().search, result_file);
    EXPECT_EQ(result_file, GetParam().expected);
}

// Long lines are cut after 89 bytes. These 87 leave room for two more in the first piece, which
// puts the cut in the middle of WORD.
const std::string PIECE_87 = std::string(87, 'x');

// Matches are counted by line, not by occurrence: "V1 V1 V1" is 1 match in 1 record. A header is
// held back until a line below it matches, so H1 directly followed by H2 leaves no trace of H1.
// For TIRES the file holds H2, L3, H2, L6: H3 had no match and isn't written, yet it still
// separates the two groups. The CR LF before the summary is written in every case; after a last
// line with no line end it merely ends that line, and no empty line shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordSearchTest,
    testing::Values(
        WordCase{.name = "NotFound",
                 .history = HISTORY,
                 .search = by_word("ZZZ"),
                 .expected = "  =======>      ***  Searching Complete File for \"ZZZ\"  ***\r\n"
                             "\r\n"
                             "  =======>       *** Search for \"ZZZ\"   Not Found   ***\r\n"},
        WordCase{
            .name = "TwoMatchesInOneGroupShareTheHeader",
            .history = HISTORY,
            .search = by_word("BRAKES"),
            .expected = "  =======>      ***  Searching Complete File for \"BRAKES\"  ***\r\n" +
                        H1 + L1 + L2 +
                        "\r\n"
                        "  =======>   *** Search for \"BRAKES\" 2 Matches in 6 Records ***\r\n"},
        WordCase{.name = "MatchesInTwoGroups",
                 .history = HISTORY,
                 .search = by_word("V100"),
                 .expected = "  =======>      ***  Searching Complete File for \"V100\"  ***\r\n" +
                             H1 + L1 + H2 + L4 +
                             "\r\n"
                             "  =======>   *** Search for \"V100\" 2 Matches in 6 Records ***\r\n"},
        WordCase{
            .name = "SameDateAgainAfterAnotherDayRepeatsItsHeader",
            .history = HISTORY,
            .search = by_word("TIRES"),
            .expected = "  =======>      ***  Searching Complete File for \"TIRES\"  ***\r\n" + H2 +
                        L3 + H2 + L6 +
                        "\r\n"
                        "  =======>   *** Search for \"TIRES\" 2 Matches in 6 Records ***\r\n"},
        WordCase{.name = "CaseMatters",
                 .history = HISTORY,
                 .search = by_word("brakes"),
                 .expected = "  =======>      ***  Searching Complete File for \"brakes\"  ***\r\n"
                             "\r\n"
                             "  =======>       *** Search for \"brakes\"   Not Found   ***\r\n"},
        WordCase{.name = "AWordOnlyInHeadersFindsNothing",
                 .history = HISTORY,
                 .search = by_word("03/08"),
                 .expected = "  =======>      ***  Searching Complete File for \"03/08\"  ***\r\n"
                             "\r\n"
                             "  =======>       *** Search for \"03/08\"   Not Found   ***\r\n"},
        WordCase{
            .name = "StartDateNamedInTheHeader",
            .history = H3 + L5,
            .search = by_word("GLASS", false, "03/09/96"),
            .expected = "  =======>      ***  Searching from 03/09/96 for \"GLASS\"  ***\r\n" + H3 +
                        L5 +
                        "\r\n"
                        "  =======>   *** Search for \"GLASS\" 1 Matches in 1 Records ***\r\n"},
        WordCase{.name = "SameHeaderTwiceInARowIsOneGroup",
                 .history = H1 + "STA1 V1 A\r\n" + H1 + "STA2 V2 A\r\n",
                 .search = by_word("A"),
                 .expected = "  =======>      ***  Searching Complete File for \"A\"  ***\r\n" +
                             H1 +
                             "STA1 V1 A\r\nSTA2 V2 A\r\n"
                             "\r\n"
                             "  =======>   *** Search for \"A\" 2 Matches in 2 Records ***\r\n"},
        WordCase{.name = "HeaderWithoutVehicles",
                 .history = H1 + H2 + "STA1 V1 A\r\n",
                 .search = by_word("V1"),
                 .expected = "  =======>      ***  Searching Complete File for \"V1\"  ***\r\n" +
                             H2 +
                             "STA1 V1 A\r\n"
                             "\r\n"
                             "  =======>   *** Search for \"V1\" 1 Matches in 1 Records ***\r\n"},
        // 87 x, then WORD and CR LF: the first piece ends "WO", the second is "RD\r\n".
        WordCase{.name = "LongLineIsTakenInPiecesOf89",
                 .history = H1 + PIECE_87 + "WORD\r\n",
                 .search = by_word("WORD"),
                 .expected = "  =======>      ***  Searching Complete File for \"WORD\"  ***\r\n"
                             "\r\n"
                             "  =======>       *** Search for \"WORD\"   Not Found   ***\r\n"},
        WordCase{.name = "SecondPieceOfALongLine",
                 .history = H1 + PIECE_87 + "WORD\r\n",
                 .search = by_word("RD"),
                 .expected = "  =======>      ***  Searching Complete File for \"RD\"  ***\r\n" +
                             H1 +
                             "RD\r\n"
                             "\r\n"
                             "  =======>   *** Search for \"RD\" 1 Matches in 2 Records ***\r\n"},
        // 88 x and CR LF: the piece ends with the CR; the lone LF after it is an empty line.
        WordCase{.name = "LineEndSplitFromItsLine",
                 .history = H1 + "x" + PIECE_87 + "\r\n",
                 .search = by_word("x"),
                 .expected = "  =======>      ***  Searching Complete File for \"x\"  ***\r\n" +
                             H1 + "x" + PIECE_87 +
                             "\r"
                             "\r\n"
                             "  =======>   *** Search for \"x\" 1 Matches in 1 Records ***\r\n"},
        WordCase{.name = "NulAndLoneCrAreData",
                 .history = H1 + std::string("ST\0A V1\rNUL\r\n", 13),
                 .search = by_word("NUL"),
                 .expected = "  =======>      ***  Searching Complete File for \"NUL\"  ***\r\n" +
                             H1 + std::string("ST\0A V1\rNUL\r\n", 13) +
                             "\r\n"
                             "  =======>   *** Search for \"NUL\" 1 Matches in 1 Records ***\r\n"},
        WordCase{.name = "NoLineEndAtAll",
                 .history = "V1 V1 V1",
                 .search = by_word("V1"),
                 .expected = "  =======>      ***  Searching Complete File for \"V1\"  ***\r\n"
                             "V1 V1 V1"
                             "\r\n"
                             "  =======>   *** Search for \"V1\" 1 Matches in 1 Records ***\r\n"},
        WordCase{.name = "EmptyFile",
                 .history = "",
                 .search = by_word("V1"),
                 .expected = "  =======>      ***  Searching Complete File for \"V1\"  ***\r\n"
                             "\r\n"
                             "  =======>       *** Search for \"V1\"   Not Found   ***\r\n"}),
    [](const testing::TestParamInfo<WordCase>& case_info) {
        // The name becomes the last part of the test's full name, so it must be unique among the
        // cases and hold only letters, digits and underscores.
        return std::string(case_info.param.name);
    });

// Searches the result of a search, so the input starts with an opening line and ends with a
// summary. Both are carried over, and the new ones go after the old of their kind: opening lines
// together at the top, summaries together at the bottom.
TEST(WordSearchOfLastResults, StacksHeadersAndSummariesOldestFirst) {
    std::string first;
    word_search(HISTORY, by_word("BRAKES"), first);
    std::string second;
    // The first result holds two vehicle lines, L1 and L2, which is why the new summary says 2
    // records and not 6. The carried opening and summary lines are not counted.
    search::SearchResult result = word_search(first, by_word("V200", true), second);
    EXPECT_EQ(second,
              "  =======>      ***  Searching Complete File for \"BRAKES\"  ***\r\n"
              "  =======>      ***  Searching Prior Results for \"V200\"  ***\r\n" +
                  H1 + L2 +
                  "\r\n"
                  "  =======>   *** Search for \"BRAKES\" 2 Matches in 6 Records ***\r\n"
                  "  =======>   *** Search for \"V200\" 1 Matches in 2 Records ***\r\n");
    // The text for the screen is the summary line without its arrow. With matches it starts at the
    // thirteenth character, since only three spaces follow the arrow.
    EXPECT_EQ(result.summary.display_text, " *** Search for \"V200\" 1 Matches in 2 Records ***");
}

// The empty line normally stands before the carried summaries. This input ends right after L1,
// with neither, and the empty line must still come before the new summary.
TEST(WordSearchOfLastResults, ResultsWithoutSummariesStillGetTheEmptyLine) {
    std::string result_file;
    word_search("  =======>      ***  Searching Complete File for \"A\"  ***\r\n" + H1 + L1,
                by_word("V100", true), result_file);
    EXPECT_EQ(result_file,
              "  =======>      ***  Searching Complete File for \"A\"  ***\r\n"
              "  =======>      ***  Searching Prior Results for \"V100\"  ***\r\n" +
                  H1 + L1 +
                  "\r\n"
                  "  =======>   *** Search for \"V100\" 1 Matches in 1 Records ***\r\n");
}

// The "Not Found" line has seven spaces after the arrow instead of three, so the cut is four
// characters later than for a summary with matches. Both texts then begin with one space and the
// stars.
TEST(WordSearch, NotFoundSummaryShownFromItsSeventeenthCharacter) {
    std::string result_file;
    search::SearchResult result = word_search(HISTORY, by_word("ZZZ"), result_file);
    EXPECT_EQ(result.matches, 0);
    // All six vehicle lines are counted as searched even though the "Not Found" text doesn't
    // mention the number.
    EXPECT_EQ(result.vehicle_lines, 6);
    EXPECT_EQ(result.summary.display_text, " *** Search for \"ZZZ\"   Not Found   ***");
}

// The matches come to 1000 lines of 23 bytes, 23,000 in all, against a limit of 5000. At most 217
// such lines could fit, so the output fails long before the input ends.
TEST(WordSearch, WriteErrorStopsTheReadingAndIsReportedOnce) {
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "STA1 V100 BRAKES 1350\r\n";
    MemoryInput input(H1 + many);
    // The output refuses a write that would pass the limit as a whole, and every write after it,
    // so the file may end somewhat short of 5000 bytes.
    MemoryOutput output(5000);
    RecordingFeedback feedback;
    search::SearchResult result =
        search::match_word_search(input, output, by_word("V100"), feedback);
    EXPECT_TRUE(result.write_failed);
    // The output goes on refusing after its first failure, so a report for each refused write
    // would show up here as a higher count.
    EXPECT_EQ(feedback.write_failures, 1);
    EXPECT_LT(result.vehicle_lines, 1000) << "the reading stopped";
    EXPECT_LE(output.bytes().size(), 5000u);
    EXPECT_TRUE(output.bytes().ends_with("\r\n")) << "the file ends after a whole line";
    // The end is reported after a failure too, so whatever the feedback has on the screen can be
    // taken down.
    EXPECT_EQ(feedback.done_calls, 1);
    // The summary counts the lines that are in the file, not those that could not be written.
    std::size_t in_file = 0;
    // Looks for "STA1 V100" and not just V100, because the opening line quotes the search word and
    // would be counted as well. Stepping on by one character keeps find from returning the same
    // place again.
    for (std::size_t at = 0; (at = output.bytes().find("STA1 V100", at)) != std::string::npos; ++at)
        ++in_file;
    EXPECT_GT(in_file, 0u);
    EXPECT_EQ(result.matches, static_cast<std::int64_t>(in_file));
    // A line that matched but didn't reach the file is left out of both counts, so the summary
    // stays consistent with what can be read in the file.
    EXPECT_EQ(result.vehicle_lines, result.matches) << "every line searched was a match";
    EXPECT_NE(result.summary.display_text.find(std::to_string(in_file) + " Matches"),
              std::string::npos)
        << result.summary.display_text;
}

TEST(WordSearch, FeedbackStepsWithoutACallPerLine) {
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "STA1 V100 BRAKES 1350\r\n";
    MemoryInput input(many);
    MemoryOutput output;
    RecordingFeedback feedback;
    search::match_word_search(input, output, by_word("ZZZ"), feedback);
    // Before the one read of the file (its whole length), and at lines 1, 257, 513 and 769.
    EXPECT_EQ(feedback.steps, 5);
}

// An input that notes, at each read, the size asked and how often the feedback had stepped.
class WatchedInput final : public platform::InputFile {
  public:
    // Keeps a reference to the feedback, which must therefore be the same object the search gets
    // and must outlive this input.
    WatchedInput(std::string bytes, const RecordingFeedback& feedback)
        : inner_(std::move(bytes)), feedback_(feedback) {}
    std::size_t read(void* buffer, std::size_t size) override {
        // Both notes are taken before the bytes are handed over, so they show what had happened by
        // the time the search asked. A read that returns nothing at the end of the file is noted
        // too.
        asked.push_back(size);
        steps_at_read.push_back(feedback_.steps);
        return inner_.read(buffer, size);
    }
    bool seek(std::uint64_t position) override { return inner_.seek(position); }
    std::uint64_t size() override { return inner_.size(); }

    std::vector<std::size_t> asked;
    std::vector<int> steps_at_read;

  private:
    MemoryInput inner_;
    const RecordingFeedback& feedback_;
};

// A slow file (a network share) is read in pieces with a step before each: the busy box is
// up before the first byte arrives and moves between the pieces of one block.
TEST(HistorySearches, ReadTheFileInPiecesWithAStepBeforeEach) {
    std::string big;
    // Stops at the first whole line at or beyond three pieces. The bytes that spill over, or the
    // read that finds the end, make the fourth read expected below.
    while (big.size() < 3 * search::READ_PIECE)
        big += "STA1 V100 BRAKES 1350\r\n";
    // Neither ZZZ nor 01/02/96 occurs in the text, so none of the three can stop early and each
    // has to read to the end.
    for (const char* which : {"word", "date", "start date"}) {
        // Adds the kind of search to a failure message, which would otherwise give only a line
        // shared by all three.
        SCOPED_TRACE(which);
        RecordingFeedback feedback;
        WatchedInput input(big, feedback);
        MemoryOutput output;
        if (std::string_view(which) == "word") {
            search::match_word_search(input, output, by_word("ZZZ"), feedback);
        } else if (std::string_view(which) == "date") {
            search::match_date_search(input, output, "01/02/96", feedback);
        } else {
            search::find_start_position(input, "01/02/96", feedback);
        }
        // Fatal on purpose of the checks below: with too few reads they would prove little. It
        // ends the whole test, so the kinds of search still to come are not run.
        ASSERT_GE(input.asked.size(), 4u) << "a 1 MB block is filled by several reads";
        for (std::size_t i = 0; i < input.asked.size(); ++i) {
            EXPECT_LE(input.asked[i], search::READ_PIECE);
            // The count must have grown since the read before, and must be at least 1 at the first
            // read. Two reads without a step between them would give equal counts and fail.
            EXPECT_GT(input.steps_at_read[i], i == 0 ? 0 : input.steps_at_read[i - 1]);
        }
    }
}

// The date is given in the form the headers use, MM/DD/YY with leading zeros; the looser forms a
// clerk may type are tried in the menu tests.
struct DateCase {
    const char* name;
    std::string history;
    const char* date;
    std::string expected;
};

class DateSearchTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateSearchTest, WritesTheResultFile) {
    MemoryInput input(GetParam().history);
    MemoryOutput output;
    RecordingFeedback feedback;
    // The result is compared through the file alone, where the summary line carries both counts.
    search::match_date_search(input, output, GetParam().date, feedback);
    EXPECT_EQ(output.bytes(), GetParam().expected);
    EXPECT_EQ(feedback.done_calls, 1);
}

// Unlike the word search, a date search writes its header once: 03/08/96 gives H2, L3, L4, L6
// although H3 and L5 stand between. Records are counted over the whole file, so that is 3 matches
// in 6. When the input is itself a result, its old opening and summary lines are replaced and not
// stacked: "in 6 Records" becomes "in 1 Records", as only L3 was there to search.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateSearchTest,
    testing::Values(
        DateCase{
            .name = "ClosedOutTwiceGivesOneHeader",
            .history = HISTORY,
            .date = "03/08/96",
            .expected = "  =======>      Date Search\r\n" + H2 + L3 + L4 + L6 +
                        "\r\n"
                        "  =======>   *** Date Search 03/08/96: 3 Matches in 6 Records ***\r\n"},
        DateCase{
            .name = "NextHeaderEndsTheGroup",
            .history = HISTORY,
            .date = "03/09/96",
            .expected = "  =======>      Date Search\r\n" + H3 + L5 +
                        "\r\n"
                        "  =======>   *** Date Search 03/09/96: 1 Matches in 6 Records ***\r\n"},
        DateCase{.name = "NoSuchCloseout",
                 .history = HISTORY,
                 .date = "03/10/96",
                 .expected = "  =======>      Date Search\r\n"
                             "\r\n"
                             "  =======>       *** Date Search 03/10/96:   Not Found   ***\r\n"},
        DateCase{
            .name = "LastResultsMarkersAndEmptyLinesPassedOver",
            .history = "  =======>      Date Search\r\n" + H2 + L3 +
                       "\r\n"
                       "  =======>   *** Date Search 03/08/96: 1 Matches in 6 Records ***\r\n",
            .date = "03/08/96",
            .expected = "  =======>      Date Search\r\n" + H2 + L3 +
                        "\r\n"
                        "  =======>   *** Date Search 03/08/96: 1 Matches in 1 Records ***\r\n"}),
    [](const testing::TestParamInfo<DateCase>& case_info) {
        return std::string(case_info.param.name);
    });

TEST(StartPosition, IsThePositionOfTheDatesFirstHeader) {
    RecordingFeedback feedback;
    MemoryInput input(HISTORY);
    // H1 is 24 bytes and L1 and L2 are 23 each, so the position is 70. H2 occurs again further
    // down, and the first one counts.
    EXPECT_EQ(search::find_start_position(input, "03/08/96", feedback), (H1 + L1 + L2).size());
    MemoryInput again(HISTORY);
    // A date without a header gives no position at all, which keeps it apart from position 0, a
    // valid answer when the first line is the header.
    EXPECT_EQ(search::find_start_position(again, "03/10/96", feedback), std::nullopt);
    // A vehicle line that holds the date text is no header.
    MemoryInput vehicle_only("STA1 03/07/96 V1\r\n" + H1);
    // The date is already in the first line at byte 5, but the answer is 18, the length of that
    // line, where the header begins.
    EXPECT_EQ(search::find_start_position(vehicle_only, "03/07/96", feedback),
              std::string("STA1 03/07/96 V1\r\n").size());
}

}  // namespace
