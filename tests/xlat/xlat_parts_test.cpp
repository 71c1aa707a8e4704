// The pieces of GLMSXLAT on their own: the key of a line, the pointer table, the
// configuration lines, the line reader and the spinner.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "platform/files.h"
#include "xlat/line_reader.h"
#include "xlat/pointer_table.h"
#include "xlat/record_gatherer.h"
#include "xlat/spinner.h"
#include "xlat/xlat_config.h"
#include "xlat_test_support.h"

namespace {

using xlat::LineReader;
using xlat::PointerTable;

// Sign and leading blanks count towards the seven characters, so keys run from -999999 (a sign and
// six digits) to 9999999 and fit an int32_t. A line with no digits to read gives 0, the same key
// as a line of zeros.
TEST(ParseVehicleKey, ReadsTheFirstSevenCharactersAsStrtolWould) {
    struct Case {
        const char* line;
        std::int32_t key;
    } cases[] = {
        {"1234567xyz", 1234567},
        {"12345678", 1234567},  // the eighth digit is not part of the
                                // number
        {"0000042", 42},
        {"  12 45", 12},     // digits stop at the first non-digit
        {"\t 9876x", 9876},  // leading blanks and tabs skipped
        {"-000001", -1},
        {"+000123", 123},
        {"-999999", -999999},
        {"9999999", 9999999},
        {"ABC1234", 0},
        {"", 0},
        {"12", 0 + 12},
        {"       ", 0},
        {"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(xlat::parse_vehicle_key(c.line), c.key);
    }
}

// Adds the keys in the order given, at offsets 0, 200, 400 and so on, so each entry has an offset
// of its own.
PointerTable table_of(const std::vector<std::int32_t>& keys) {
    PointerTable table;
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(table.add(keys[i], 200 * i));
    return table;
}

// An entry is out of order when its key is below the one before it. In {1, 3, 2, 4, 0} that is
// first so at index 2, where 2 follows 3; the 0 at index 4 does not change the answer. Index 0 has
// no entry before it, so 0 can stand for a sorted table.
TEST(PointerTable, NotesTheFirstEntryOutOfOrder) {
    struct Case {
        std::vector<std::int32_t> keys;
        bool sorted;
        std::size_t first_out_of_order;
    } cases[] = {
        {{}, true, 0},
        {{5}, true, 0},
        {{1, 2, 2, 3}, true, 0},  // equal keys are in order
        {{1, 3, 2, 4, 0}, false, 2},
        {{3, 2, 1}, false, 1},
        {{-5, -9}, false, 1},
        {{-5, 0, 7}, true, 0},  // a negative first key is in order
    };
    for (const Case& c : cases) {
        PointerTable table = table_of(c.keys);
        EXPECT_EQ(table.already_sorted(), c.sorted) << testing::PrintToString(c.keys);
        EXPECT_EQ(table.first_out_of_order(), c.first_out_of_order)
            << testing::PrintToString(c.keys);
    }
}

// 5000 entries share 300 keys, from -100 to 199, so about 17 entries have the same key and a sort
// that mixes up equal keys is noticed.
TEST(PointerTable, SortKeepsReadingOrderOfEqualKeysLikeAStableSort) {
    std::mt19937 random(7);
    std::vector<std::pair<std::int32_t, std::uint64_t>> expected;
    PointerTable table;
    for (std::uint64_t i = 0; i < 5000; ++i) {
        // Few distinct keys, negative ones too; positions rise up to near the largest held.
        auto key = static_cast<std::int32_t>(random() % 300) - 100;
        // Offsets rise with i, so they also mark the reading order of equal keys. The last is 4999
        // * (MAX_OFFSET / 5000), still below MAX_OFFSET, so every add must succeed.
        std::uint64_t offset = i * (PointerTable::MAX_OFFSET / 5000);
        ASSERT_TRUE(table.add(key, offset));
        expected.emplace_back(key, offset);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t steps = 0;
    // The comma expression counts the call and returns true, which lets the sort go on. The count
    // must come out as one step for each entry.
    ASSERT_TRUE(table.sort([&] { return ++steps, true; }));
    EXPECT_EQ(steps, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(table.key(i), expected[i].first) << i;
        ASSERT_EQ(table.offset(i), expected[i].second) << i;
    }
}

TEST(PointerTable, SortStopsWhenAStepSaysSo) {
    PointerTable table = table_of({3, 1, 2, 5, 4});
    int steps = 0;
    // The step returns true for calls 1 and 2 and false for call 3. The sort must then return
    // false without a further call, though the table has five entries.
    EXPECT_FALSE(table.sort([&] { return ++steps < 3; }));
    EXPECT_EQ(steps, 3);
}

// MAX_OFFSET itself is the first position refused. A refused add must leave the table as it was,
// so the size stays 1 and entry 0 keeps its key and offset.
TEST(PointerTable, RefusesPositionsItCannotHold) {
    PointerTable table;
    EXPECT_TRUE(table.add(9999999, PointerTable::MAX_OFFSET - 1));
    EXPECT_FALSE(table.add(1, PointerTable::MAX_OFFSET));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.key(0), 9999999);
    EXPECT_EQ(table.offset(0), PointerTable::MAX_OFFSET - 1);
}

TEST(PointerTable, FindsEveryKeyOfASortedTableAndNoOther) {
    // Keys are multiples of ten, so keys[i] + 5 falls in the gap after an entry or, for the last
    // one, past the end, and -1 lies before them all. Size 0 checks that a search of an empty
    // table ends with nothing found.
    for (std::size_t size : {0u, 1u, 2u, 3u, 7u, 64u, 1001u}) {
        std::vector<std::int32_t> keys;
        for (std::size_t i = 0; i < size; ++i)
            keys.push_back(static_cast<std::int32_t>(10 * i));
        PointerTable table = table_of(keys);
        for (std::size_t i = 0; i < size; ++i) {
            EXPECT_EQ(table.find(keys[i]), i) << size;
            EXPECT_EQ(table.find(keys[i] + 5), std::nullopt) << size;
        }
        EXPECT_EQ(table.find(-1), std::nullopt) << size;
    }
    // With equal keys some entry of that key is found.
    PointerTable duplicates = table_of({1, 4, 4, 4, 9});
    // Index 1, 2 or 3 would be right here, so the test looks at the key found and not at the
    // index.
    std::optional<std::size_t> found = duplicates.find(4);
    ASSERT_TRUE(found);
    EXPECT_EQ(duplicates.key(*found), 4);
}

// The count says whether the line was recognised, not whether it holds a value: a key with nothing
// after its "=" still counts 1. Blanks and tabs before the value, and blanks and a CR after it,
// are dropped, and the value is turned to upper case.
TEST(XlatConfigLine, RecognisesTheThreeKeysAnyCase) {
    struct Case {
        const char* line;
        int count;
        const char* vehicles;
        const char* mods;
        const char* lookup;
    } cases[] = {
        {"S/36 vehicle file=  VEHICLE.TXT", 1, "VEHICLE.TXT", "", ""},
        {"s/36 MOD FILE=mods.txt", 1, "", "MODS.TXT", ""},
        {"dslg glms file=\t \tveh.dat", 1, "", "", "VEH.DAT"},
        {"DSLG GLMS file=     c:\\glms\\veh.dat  \r", 1, "", "", "C:\\GLMS\\VEH.DAT"},
        {"DSLG GLMS file=", 1, "", "", ""},
        {"DSLG GLMS file=  a=b", 1, "", "", "A=B"},  // the value is after the first "="
        {" DSLG GLMS file=VEH.DAT", 0, "", "", ""},  // keys stand at the start of the line
        {"DSLG GLMS file VEH.DAT", 0, "", "", ""},
        {"; S/36 vehicle file= X", 0, "", "", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new config for each case, so a value stored in the wrong field shows up as a field
        // that should be empty.
        xlat::XlatConfig config;
        EXPECT_EQ(xlat::apply_xlat_config_line(c.line, config), c.count);
        EXPECT_EQ(config.xlat_vehicle_file, c.vehicles);
        EXPECT_EQ(config.xlat_mod_file, c.mods);
        EXPECT_EQ(config.xlat_lookup_file, c.lookup);
    }
}

TEST(XlatConfigFile, LaterLineWinsAndOtherLinesAreIgnored) {
    xlat_test::ScratchDirectory dir;
    xlat::XlatConfig config;
    EXPECT_EQ(xlat::read_xlat_config(dir.path(), config), 0);  // no file

    dir.write("glmsdata.cfg",  // found whatever the case of its name
              "S/36 vehicle file=  first.txt\r\n"
              "# a comment\n"
              "S/36 mod file=      mods.txt\n"
              "S/36 vehicle file=  second.txt\n"
              "DSLG GLMS file=     out.dat");  // the last line needs no line end
    // The result counts recognised lines and not distinct keys: two vehicle lines, one mod line
    // and one lookup line make 4, and the comment line adds nothing.
    EXPECT_EQ(xlat::read_xlat_config(dir.path(), config), 4);
    EXPECT_EQ(config.xlat_vehicle_file, "SECOND.TXT");
    EXPECT_EQ(config.xlat_mod_file, "MODS.TXT");
    EXPECT_EQ(config.xlat_lookup_file, "OUT.DAT");

    dir.write("glmsdata.cfg", "nothing here\n");
    // A file without any of the keys gives 0, just as a missing file does, so the count alone does
    // not tell the two apart.
    EXPECT_EQ(xlat::read_xlat_config(dir.path(), config), 0);
}

// The reader works on *file_, so file_ is declared before reader_: members are destroyed in
// reverse order, and the reader goes first.
class LineReaderTest : public testing::Test {
  protected:
    LineReader& open(const std::string& bytes) {
        dir_.write("lines", bytes);
        file_ = platform::Files(dir_.path()).open_read("lines");
        reader_.emplace(*file_);
        return *reader_;
    }

    xlat_test::ScratchDirectory dir_;
    std::unique_ptr<platform::InputFile> file_;
    std::optional<LineReader> reader_;
};

TEST_F(LineReaderTest, CutsLongLinesAndSkipsTheirRest) {
    // 254 characters fit the limit passed to next() and the 100000 after them must be skipped, so
    // the cut shows as a line of "a" alone.
    std::string long_line = std::string(254, 'a') + std::string(100000, 'b');
    LineReader& reader = open("one\n" + long_line + "\n\nlast");
    std::string line;
    EXPECT_EQ(reader.next(line, 254), LineReader::Result::line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(reader.position(), 4u);
    EXPECT_EQ(reader.next(line, 254), LineReader::Result::line);
    EXPECT_EQ(line, std::string(254, 'a'));
    // The position counts the skipped bytes and the line end as well: 4 + 100254 + 1 = 100259, the
    // start of the empty line.
    EXPECT_EQ(reader.position(), 4 + long_line.size() + 1);
    EXPECT_EQ(reader.next(line, 254), LineReader::Result::line);
    EXPECT_EQ(line, "");
    // Text that ends without a line end is reported as final_piece, and only the call after it
    // gives end.
    EXPECT_EQ(reader.next(line, 254), LineReader::Result::final_piece);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(reader.next(line, 254), LineReader::Result::end);
}

TEST_F(LineReaderTest, SeeksBackAndForthAcrossBlocks) {
    std::string bytes;
    std::vector<std::uint64_t> starts;
    for (int i = 0; i < 3000; ++i) {
        starts.push_back(bytes.size());
        // The longest line has 4 digits and 249 dots, 253 characters, so none is cut at 254. The
        // whole file comes to 387390 bytes.
        bytes += std::to_string(i) + std::string(i % 250, '.') + "\n";
    }
    LineReader& reader = open(bytes);
    std::string line;
    // Jumps from the last line to the first, steps through neighbours such as 1500 to 1502, and
    // goes back again, so a seek must work whether or not its target is near the bytes read last.
    for (int i : {2999, 0, 1500, 1501, 1502, 10, 2998, 2999}) {
        reader.seek(starts[i]);
        ASSERT_EQ(reader.next(line, 254), LineReader::Result::line) << i;
        EXPECT_EQ(line, std::to_string(i) + std::string(i % 250, '.')) << i;
    }
}

// Just one CR at the end of the line is dropped, and that before the cut or padding to 198. In the
// last case the CR is not at the end, so it stays, as does the NUL; the length 5 is given because
// the literal would otherwise stop at that NUL.
TEST(FormatRecord, CutsOrPadsTo198AndEndsWithCrLf) {
    struct Case {
        std::string line;
        std::string data;
    } cases[] = {
        {std::string(198, 'a'), std::string(198, 'a')},
        {std::string(198, 'a') + "\r", std::string(198, 'a')},
        {std::string(254, 'b'), std::string(198, 'b')},
        {"1234567", "1234567" + std::string(191, ' ')},
        {"1234567\r", "1234567" + std::string(191, ' ')},
        {"", std::string(198, ' ')},
        {std::string("12\0\r4", 5), std::string("12\0\r4", 5) + std::string(193, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        char record[200];
        xlat::format_record(c.line, record);
        // The record has no terminating NUL, so its length of 200 must be passed.
        EXPECT_EQ(std::string(record, 200), c.data + "\r\n");
    }
}

TEST(RecordGatherer, ThreadsGatherTheSameRecordsAsOneAndReportAMissingLine) {
    xlat_test::ScratchDirectory dir;
    std::string bytes;
    std::vector<std::uint64_t> offsets;
    std::vector<std::string> lines;
    std::mt19937 random(3);
    for (int i = 0; i < 9000; ++i) {
        offsets.push_back(bytes.size());
        // Lines are 7 to 306 characters long, so the records include padded ones, cut ones and
        // some whose line passes the 254 characters read.
        lines.push_back(std::to_string(1000000 + i) + std::string(random() % 300, 'x'));
        bytes += lines.back() + "\n";
    }
    dir.write("export", bytes);
    std::vector<std::size_t> order(offsets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<std::uint64_t> shuffled;
    std::string expected;
    for (std::size_t i : order) {
        shuffled.push_back(offsets[i]);
        char record[200];
        // The same cut at 254 that the gatherer is expected to make before it formats a line.
        xlat::format_record(std::string_view(lines[i]).substr(0, 254), record);
        expected.append(record, 200);
    }
    const std::unique_ptr<platform::InputFile> file =
        platform::Files(dir.path()).open_read("export");
    ASSERT_NE(file, nullptr);
    for (unsigned threads : {1u, 4u}) {
        xlat::RecordGatherer gatherer(*file, {}, threads);
        // No expected record contains a "?", so a record that no thread wrote would show in the
        // comparison.
        std::string records(expected.size(), '?');
        ASSERT_EQ(gatherer.gather(shuffled, records.data()), xlat::Gathered::done) << threads;
        EXPECT_EQ(records, expected) << threads;
        // A position past the last line (the export shrank) fails the block.
        shuffled[5000] = bytes.size();
        EXPECT_EQ(gatherer.gather(shuffled, records.data()), xlat::Gathered::failed) << threads;
        // Puts the real position back, so that the stopping run below and the next thread count
        // start from a list without a fault.
        shuffled[5000] = offsets[order[5000]];
        // A stop asked for ends the block.
        xlat::RecordGatherer stopping(
            *file, [] { return true; }, threads);
        EXPECT_EQ(stopping.gather(shuffled, records.data()), xlat::Gathered::stopped) << threads;
    }
}

TEST(Spinner, TurnsThroughFourFiguresAtMostEveryFiveTicks) {
    xlat_test::RecordingConsole console;
    xlat::Spinner spinner(console);
    // RecordingConsole moves one tick per call: moves at ticks 0, 5, 10, ...
    for (int i = 0; i < 26; ++i)
        spinner.show();
    // The 26 calls fall on ticks 0 to 25, so the spinner moves at 0, 5, 10, 15, 20 and 25: six
    // figures, the fifth being the first one again. The backspace after each figure lets the next
    // one overwrite it.
    EXPECT_EQ(console.errors, "|\b/\b\xC4\b\\\b|\b/\b");
}

TEST(Spinner, KeepsItsPaceWhenTheTickCounterWraps) {
    xlat_test::RecordingConsole console;
    console.now = 0xFFFFFFFEu;
    xlat::Spinner spinner(console);
    spinner.show();  // at 0xFFFFFFFE
    spinner.show();  // 0xFFFFFFFF: too early
    spinner.show();  // 0: too early
    // In unsigned 32-bit arithmetic 3 - 0xFFFFFFFE is 5, so the move is due. Comparing the tick
    // with a wrapped deadline of 3 would instead have let 0xFFFFFFFF move too early.
    console.now = 3;
    spinner.show();  // 5 ticks after the first move
    EXPECT_EQ(console.errors, "|\b/\b");
}

}  // namespace
