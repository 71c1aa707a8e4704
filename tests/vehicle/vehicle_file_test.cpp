/*
 * Checks the search for a vehicle number in a file of sorted 200-byte records: which keys are
 * found, that the whole record is handed back, and how many reads it takes. The files are built in
 * memory from record_for and even_file and served through MemoryFile, which stands in for a file
 * on disk. The parameterised test runs one file and key per case, and the two tests after it look
 * at the read count and at a seek that fails.
 */
#include "vehicle/vehicle_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vehicle::VEHICLE_RECORD_SIZE;
using vehicle::VehicleMasterRecord;

// A lookup file held in memory that counts the records read and can refuse to seek.
class MemoryFile final : public platform::InputFile {
  public:
    explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
    // Counts the call even when nothing is left to read. A request near the end gets the bytes
    // that remain, so with 50 left a read of 200 returns 50, and at the end it returns 0.
    std::size_t read(void* buffer, std::size_t size) override {
        ++reads;
        std::size_t n = position_ < bytes_.size() ? std::min(size, bytes_.size() - position_) : 0;
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    bool seek(std::uint64_t position) override {
        // Seeking to exactly the end is allowed, and a read there gives 0 bytes. A refused seek
        // leaves the position as it was.
        if (fail_seek || position > bytes_.size()) return false;
        position_ = position;
        return true;
    }
    std::uint64_t size() override { return bytes_.size(); }

    // Grows over the life of the object, so a test that measures one search sets it back to 0
    // first.
    int reads = 0;
    bool fail_seek = false;

  private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// A record whose number is `number` and whose other 191 data bytes tell it apart.
std::string record_for(const std::string& number, char filler = 'x') {
    // For a seven-character number this is 7 + 191 + 2 = 200 bytes. The number must not be longer
    // than 198 characters, or the unsigned subtraction wraps round.
    std::string record = number + std::string(198 - number.size(), filler) + "\r\n";
    return record;
}

// Records for the numbers 1000000, 1000002, 1000004, ... (even numbers only).
std::string even_file(int count) {
    std::string bytes;
    // The numbers rise with i and keep seven digits for the counts used here, so the file is in
    // the order the search relies on. The last is 1000000 + 2 * (count - 1), which is 1002000 for
    // 1001 records.
    for (int i = 0; i < count; ++i)
        bytes += record_for(std::to_string(1000000 + 2 * i));
    return bytes;
}

struct SearchCase {
    const char* name;
    std::string file;
    std::string key;
    bool found;
};

class FindVehicleRecord : public testing::TestWithParam<SearchCase> {};

TEST_P(FindVehicleRecord, FindsExactlyTheRecordsThatAreWhole) {
    const SearchCase& c = GetParam();
    MemoryFile file(c.file);
    VehicleMasterRecord record{};
    ASSERT_EQ(vehicle::find_vehicle_record(file, c.key, record), c.found);
    if (c.found) {
        std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
        // The first place the key occurs is the start of its record, since the filler holds no
        // digits. The comparison then covers all 200 bytes, line end included.
        std::size_t at = c.file.find(c.key);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(bytes, c.file.substr(at, VEHICLE_RECORD_SIZE));
    }
}

const std::string ONE = record_for("2345678");
const std::string LARGE = even_file(1001);

INSTANTIATE_TEST_SUITE_P(
    Files, FindVehicleRecord,
    testing::Values(
        SearchCase{.name = "Empty", .file = "", .key = "1234567", .found = false},
        // A piece shorter than a record holds the number but is not a record.
        SearchCase{.name = "ShorterThanARecord",
                   .file = ONE.substr(0, 199),
                   .key = "2345678",
                   .found = false},
        SearchCase{.name = "OneRecordFound", .file = ONE, .key = "2345678", .found = true},
        SearchCase{.name = "OneRecordSmallerKey", .file = ONE, .key = "1234567", .found = false},
        SearchCase{.name = "OneRecordGreaterKey", .file = ONE, .key = "3456789", .found = false},
        SearchCase{.name = "LargeFirst", .file = LARGE, .key = "1000000", .found = true},
        SearchCase{.name = "LargeLast", .file = LARGE, .key = "1002000", .found = true},
        SearchCase{.name = "LargeMiddle", .file = LARGE, .key = "1001000", .found = true},
        SearchCase{.name = "LargeSecond", .file = LARGE, .key = "1000002", .found = true},
        SearchCase{.name = "LargeSecondLast", .file = LARGE, .key = "1001998", .found = true},
        SearchCase{.name = "LargeBetweenRecords", .file = LARGE, .key = "1000999", .found = false},
        SearchCase{.name = "LargeBeforeFirst", .file = LARGE, .key = "0999999", .found = false},
        SearchCase{.name = "LargeAfterLast", .file = LARGE, .key = "1002001", .found = false},
        // The trailing 199 bytes hold a greater number that must not be found.
        SearchCase{.name = "TrailingPieceIgnored",
                   .file = even_file(10) + record_for("9999999").substr(0, 199),
                   .key = "9999999",
                   .found = false},
        SearchCase{.name = "TrailingPieceLastWholeRecord",
                   .file = even_file(10) + record_for("9999999").substr(0, 199),
                   .key = "1000018",
                   .found = true},
        // A short key never matches, not even a record whose number starts with it.
        SearchCase{
            .name = "ShortKey", .file = record_for("123456 "), .key = "123456", .found = false},
        SearchCase{
            .name = "LongKey", .file = record_for("1234567"), .key = "12345678", .found = false},
        // Bytes compare unsigned: a record starting with 0xC4 sorts after digits.
        SearchCase{.name = "HighBytesAfterDigits",
                   .file = record_for("1234567") + record_for("\xC4\xC4\xC4\xC4\xC4\xC4\xC4"),
                   .key = "\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                   .found = true}),
    [](const testing::TestParamInfo<SearchCase>& case_info) {
        // The name becomes part of the test's name, where GoogleTest takes only letters, digits
        // and underscores and wants no duplicates.
        return std::string(case_info.param.name);
    });

TEST(FindVehicleRecordProbes, ReadsOneRecordPerProbeAndFewProbes) {
    MemoryFile file(even_file(100000));
    VehicleMasterRecord record{};
    // The first record, the last one, one in between, and an odd number that is not in the file.
    // Halving 100000 records comes to 17 steps, as 2^17 is 131072, so 18 leaves one to spare.
    for (const char* key : {"1000000", "1199998", "1123456", "1123457"}) {
        file.reads = 0;
        vehicle::find_vehicle_record(file, key, record);
        // 100000 records need at most 18 probes; each probe is one read of 200 bytes.
        EXPECT_LE(file.reads, 18) << key;
        EXPECT_GE(file.reads, 1) << key;
    }
}

TEST(FindVehicleRecordProbes, FailedSeekIsNotFound) {
    // The key below is the first record of this file, so only the refused seek can make the search
    // fail.
    MemoryFile file(LARGE);
    file.fail_seek = true;
    VehicleMasterRecord record{};
    EXPECT_FALSE(vehicle::find_vehicle_record(file, "1000000", record));
}

}  // namespace
