// The block reader and the block-wide substring search give the same lines and the same
// answers as reading 89 characters at a time and searching each line on its own, whatever
// the block size and however short the reads.

#include "search/history_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "search/memory_files.h"
#include "support/scratch_directory.h"

namespace {

// Lines as a read of at most 89 characters up to a line feed gives them.
std::vector<std::string> lines_one_read_at_a_time(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t n = 0;
        while (n < search::MAX_LINE_PIECE && at + n < bytes.size()) {
            if (bytes[at + n++] == '\n') break;
        }
        lines.push_back(bytes.substr(at, n));
        at += n;
    }
    return lines;
}

// Lines of random length (0 to 250) over a small alphabet that makes needles recur and
// holds line ends, lone CRs and NULs.
std::string random_history(unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    const std::string alphabet = std::string("ABAB CR\r\0", 9);
    std::string bytes;
    while (bytes.size() < size) {
        std::size_t length = random() % 251;
        for (std::size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        bytes += random() % 4 ? "\r\n" : "\n";
    }
    return bytes;
}

struct ReadCase {
    std::size_t block_size;
    std::size_t max_read;
};

class HistoryReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(HistoryReaderTest, SameLinesAndMatchesAsOneLineAtATime) {
    const std::vector<std::string> needles = {
        "AB", "BABA", "CR\r\n", std::string("\0A", 2), "", std::string(60, 'A')};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::string bytes = random_history(seed, 20000);
        std::vector<std::string> expected = lines_one_read_at_a_time(bytes);

        search_test::MemoryInput input(bytes, GetParam().max_read);
        search::HistoryReader reader(input, 0, GetParam().block_size);
        std::vector<search::OccurrenceFinder> finders;
        for (const std::string& needle : needles)
            finders.emplace_back(needle);

        search::HistoryLine line;
        std::size_t count = 0;
        std::uint64_t position = 0;
        while (reader.next(line)) {
            ASSERT_LT(count, expected.size());
            ASSERT_EQ(line.text, expected[count]) << "line " << count;
            ASSERT_EQ(line.position, position);
            for (std::size_t k = 0; k < needles.size(); ++k) {
                ASSERT_EQ(finders[k].contains(reader, line),
                          expected[count].find(needles[k]) != std::string::npos)
                    << "line " << count << " needle " << k;
            }
            position += line.text.size();
            ++count;
        }
        EXPECT_EQ(count, expected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(BlocksAndReads, HistoryReaderTest,
                         testing::Values(ReadCase{356, SIZE_MAX}, ReadCase{357, 1},
                                         ReadCase{1000, 7}, ReadCase{4096, 100},
                                         ReadCase{1 << 20, SIZE_MAX}));

TEST(HistoryReader, CopyRestWritesEverythingAfterTheLastLine) {
    std::string bytes = random_history(9, 5000);
    search_test::MemoryInput input(bytes, 13);
    search::HistoryReader reader(input, 0, 400);
    search::HistoryLine line;
    std::string before;
    for (int i = 0; i < 10 && reader.next(line); ++i)
        before += line.text;
    std::string rest;
    EXPECT_TRUE(reader.copy_rest([&](std::string_view text) {
        rest += text;
        return true;
    }));
    EXPECT_EQ(before + rest, bytes);
    EXPECT_FALSE(reader.next(line));
}

TEST(HistoryReader, LinePositionsCountFromTheStatedStart) {
    search_test::MemoryInput input("Completed on 03/07/96:\r\nA\r\n");
    search::HistoryReader reader(input, 5000);
    search::HistoryLine line;
    ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.position, 5024u);
    EXPECT_EQ(line.text, "A\r\n");
}

// Another clerk's closeout appends to the history while a search reads it: the reader stops
// at the end the file had when reading began (from where the file was seeked to), so no
// appended line is taken, half-written or whole, however many reads the search makes.
TEST(HistoryReader, ReadsTheFileAsFarAsItReachedWhenReadingBegan) {
    testing_support::ScratchDirectory dir;
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "LINE " + std::to_string(1000 + i) + "\r\n";
    dir.put("DSLGDEL.DAT", bytes);
    platform::Files files(dir.path());
    std::unique_ptr<platform::InputFile> input = files.open_read("DSLGDEL.DAT");
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->seek(11));  // the second line on
    int reads = 0;
    search::HistoryReader reader(*input, 11, 400, [&] {
        ++reads;
        auto out = files.open_append("DSLGDEL.DAT");
        ASSERT_TRUE(out && out->write("Completed on 04/01/96:\r\nNEW LINE\r\n") && out->commit());
    });
    std::string read;
    search::HistoryLine line;
    while (reader.next(line))
        read += line.text;
    EXPECT_EQ(read, bytes.substr(11));
    EXPECT_GT(reads, 10) << "many reads, each after an append";
}

TEST(EqualIgnoringCase, LettersOnly) {
    EXPECT_TRUE(search::equal_ignoring_case("Completed on 03/07/96:", "COMPLETED ON 03/07/96:"));
    EXPECT_FALSE(search::equal_ignoring_case("Completed on 03/07/96:", "Completed on 03/08/96:"));
    EXPECT_FALSE(search::equal_ignoring_case("@", "`"));  // 0x40 and 0x60 differ by 0x20 too
    EXPECT_FALSE(search::equal_ignoring_case("A", "A\r\n"));
}

}  // namespace
