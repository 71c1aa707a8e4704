/*
 * Checks that the 550-byte configuration record is saved and loaded byte for byte, and how loading
 * deals with a file that does not pass its checks. One hand-built image of the default record is
 * the yardstick: saved files are compared with it, and altered copies of it serve as input for
 * loading. Tests work in a fresh scratch directory, so KVDSLG.CFG is absent until a test puts or
 * saves it. Key presses come from a scripted console, whose output shows whether the question
 * about an invalid file was asked. The fail_write hook of the Files object stands in for a disk
 * that refuses a write.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scratch_directory.h"

namespace config {
namespace {

using testing_support::ScratchDirectory;

// The default record as it must appear on disk, byte for byte.
std::string expected_default_bytes() {
    // Whatever is not put below stays zero, which also terminates the texts and leaves the unset
    // fields empty.
    std::string r(550, '\0');
    auto put = [&r](std::size_t offset, std::string_view text) {
        r.replace(offset, text.size(), text);
    };
    put(0, "KV DSLG Configuration qjt");
    // Numbers are two bytes, low byte first. The explicit length keeps the zero high byte, at
    // which a view made from the bare literal would stop.
    put(32, std::string_view("\x19\x00", 2));  // top margin 25
    put(34, std::string_view("\x19\x00", 2));  // left margin 25
    put(55, "lpt1");
    put(60, "KVDSLG.PTF");
    put(128, "VEHICLE.DAT");
    put(196, "MODS.DAT");
    put(264, "DSLG.DAT");
    put(332, "DSLGDEL.DAT");
    put(400, "VEH.DAT");
    // Bytes 0 to 547 of this image add up to 6602, which is 0x19CA and so is stored as CA 19.
    // Changing a default text or margin above changes this sum too.
    put(548, std::string_view("\xCA\x19", 2));  // checksum 6602
    return r;
}

TEST(SaveConfiguration, DefaultRecordBytes) {
    ScratchDirectory dir;
    platform::Files files(dir.path());
    ConfigRecord record;
    // A filled record shows up a byte that the defaults fail to set: it would reach the file as
    // 0xAA instead of zero.
    std::memset(&record, 0xAA, sizeof record);
    set_default_configuration(record);
    EXPECT_EQ(record.checksum.get_unsigned(), 6602);
    ASSERT_TRUE(save_configuration(record, files));
    EXPECT_EQ(dir.get("KVDSLG.CFG"), expected_default_bytes());
}

TEST(SaveConfiguration, StoresAFreshChecksumAndReportsFailure) {
    ScratchDirectory dir;
    platform::Files files(dir.path());
    ConfigRecord record;
    set_default_configuration(record);
    // The record still carries the checksum 6602 of the defaults here, so the save has to compute
    // a new one and store it in the caller's record as well as in the file.
    std::strcpy(record.grg_location, "NORTH GRG");
    EXPECT_TRUE(save_configuration(record, files));
    EXPECT_EQ(record.checksum.get_unsigned(), configuration_checksum(record));
    EXPECT_NE(record.checksum.get_unsigned(), 6602);

    const std::string before = dir.get("KVDSLG.CFG");
    // From here writes fail. The margin is changed so that a save which got through would leave
    // different bytes from those kept in before.
    files.fail_write = [](std::uint64_t) { return true; };
    record.top_margin.set(99);
    EXPECT_FALSE(save_configuration(record, files));
    EXPECT_EQ(dir.get("KVDSLG.CFG"), before);
}

// The printer type is a number in the file; only 1 and 2 name a printer.
TEST(PrinterTypeField, ReadsAndWritesTheStoredNumber) {
    struct Case {
        int stored;
        PrinterType type;
    };
    for (const Case& c : {Case{.stored = 0, .type = PrinterType::not_selected},
                          Case{.stored = 1, .type = PrinterType::laser},
                          Case{.stored = 2, .type = PrinterType::dot_matrix},
                          Case{.stored = 3, .type = PrinterType::not_selected},
                          Case{.stored = -1, .type = PrinterType::not_selected}}) {
        SCOPED_TRACE(c.stored);
        ConfigRecord record{};
        record.printer_type.set(c.stored);
        EXPECT_EQ(printer_type(record), c.type);
    }
    struct Written {
        PrinterType type;
        // Both bytes are compared, so the strings are built with a length; otherwise they would
        // end at the first zero.
        std::string bytes;
    };
    for (const Written& w : {Written{PrinterType::not_selected, std::string("\0\0", 2)},
                             Written{PrinterType::laser, std::string("\x01\0", 2)},
                             Written{PrinterType::dot_matrix, std::string("\x02\0", 2)}}) {
        SCOPED_TRACE(w.bytes[0]);
        ConfigRecord record{};
        // Starts from a number that names no printer, so that setting not_selected must really
        // write zeros to pass.
        record.printer_type.set(7);
        set_printer_type(record, w.type);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.printer_type.bytes), 2),
                  w.bytes);
    }
}

TEST(LoadConfiguration, MissingFileGivesDefaultsAndWritesNothing) {
    ScratchDirectory dir;
    platform::Files files(dir.path());
    platform::ScriptedConsole console;
    ConfigRecord record;
    ASSERT_TRUE(load_configuration(record, files, console));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record), sizeof record),
              expected_default_bytes());
    EXPECT_EQ(console.output(), "");
    // An empty listing shows that the defaults were made in memory alone.
    EXPECT_EQ(dir.listing(), "");
}

TEST(LoadConfiguration, ValidFileIsTakenAsItStandsWhateverItsCase) {
    ScratchDirectory dir;
    std::string bytes = expected_default_bytes();
    bytes.replace(264, 8, std::string("SHOP.DAT", 8));
    // The new file name changes the byte sum, so the checksum is computed again from a copy of the
    // record and patched in low byte first. Without this the file would count as invalid and the
    // unscripted console would be asked for a key.
    ConfigRecord check;
    std::memcpy(&check, bytes.data(), 550);
    bytes[548] = static_cast<char>(configuration_checksum(check) & 0xFF);
    bytes[549] = static_cast<char>(configuration_checksum(check) >> 8);
    dir.put("kvdslg.cfg", bytes + "trailing bytes are ignored");
    platform::Files files(dir.path());
    platform::ScriptedConsole console;
    ConfigRecord record;
    ASSERT_TRUE(load_configuration(record, files, console));
    EXPECT_STREQ(record.data_file_name, "SHOP.DAT");
    EXPECT_EQ(console.output(), "");
}

// A file content that must be refused, with a label for the failure messages.
struct InvalidCase {
    const char* what;
    std::string bytes;
};

// Flips the lowest bit of one byte and leaves the checksum as it was. This moves a byte sum by
// exactly one: the margin at offset 32 goes from 25 to 24, for example, while the stored sum stays
// 6602.
std::string changed_at(std::size_t offset) {
    std::string b = expected_default_bytes();
    b[offset] = static_cast<char>(b[offset] ^ 0x01);
    return b;
}

// The signature has 25 characters, so offset 25 is its terminator. Overwriting offsets 25 to 29
// and then storing a matching checksum leaves the signature as the sole reason to refuse the file.
std::string unterminated_signature() {
    std::string b = expected_default_bytes();
    for (std::size_t i = 25; i < 30; ++i)
        b[i] = 'x';  // signature runs into the next field
    ConfigRecord r;
    std::memcpy(&r, b.data(), 550);
    const std::uint16_t sum = configuration_checksum(r);
    b[548] = static_cast<char>(sum & 0xFF);
    b[549] = static_cast<char>(sum >> 8);
    return b;
}

class InvalidConfigurationTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidConfigurationTest, AnyKeyButEnterQuitsAndLeavesTheFile) {
    // Three key codes that differ from Enter's 0x1C0D. Each gets its own directory and console,
    // since a console is scripted with a single key.
    for (char16_t key : {u'\x011B', u'\x1E61', u'\x3920'}) {
        ScratchDirectory dir;
        dir.put("KVDSLG.CFG", GetParam().bytes);
        platform::Files files(dir.path());
        platform::ScriptedConsole console(std::u16string(1, key));
        ConfigRecord record;
        EXPECT_FALSE(load_configuration(record, files, console)) << GetParam().what;
        EXPECT_EQ(console.output(), INVALID_CONFIGURATION_PROMPT);
        EXPECT_EQ(dir.get("KVDSLG.CFG"), GetParam().bytes);
        // The listing also shows that no second file, such as a backup, was left behind.
        EXPECT_EQ(dir.listing(), "KVDSLG.CFG");
    }
}

TEST_P(InvalidConfigurationTest, EnterOverwritesWithDefaults) {
    ScratchDirectory dir;
    dir.put("KVDSLG.CFG", GetParam().bytes);
    platform::Files files(dir.path());
    platform::ScriptedConsole console(u"\x1C0D");
    ConfigRecord record;
    EXPECT_TRUE(load_configuration(record, files, console)) << GetParam().what;
    EXPECT_EQ(console.output(), INVALID_CONFIGURATION_PROMPT);
    EXPECT_EQ(dir.get("KVDSLG.CFG"), expected_default_bytes());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record), sizeof record),
              expected_default_bytes());
}

// Each content runs through both tests above, once refused and once overwritten. The 549-byte file
// is one byte short of a record; offset 547 is the last byte the checksum covers and 548 the first
// of the checksum itself.
INSTANTIATE_TEST_SUITE_P(
    Files, InvalidConfigurationTest,
    ::testing::Values(InvalidCase{"empty", ""},
                      InvalidCase{"549 bytes", expected_default_bytes().substr(0, 549)},
                      InvalidCase{"signature changed", changed_at(3)},
                      InvalidCase{"margin changed", changed_at(32)},
                      InvalidCase{"last summed byte changed", changed_at(547)},
                      InvalidCase{"checksum changed", changed_at(548)},
                      InvalidCase{"signature without terminator", unterminated_signature()},
                      InvalidCase{"random bytes", std::string(550, '\x5A')}));

TEST(LoadConfiguration, FailedOverwriteStillGoesOnWithDefaults) {
    ScratchDirectory dir;
    dir.put("KVDSLG.CFG", "junk");
    platform::Files files(dir.path());
    files.fail_write = [](std::uint64_t) { return true; };
    platform::ScriptedConsole console(u"\x1C0D");
    ConfigRecord record;
    // The result tells whether the program may go on, not whether the file was written: Enter
    // gives true and a default record even though the old four bytes are still on disk.
    EXPECT_TRUE(load_configuration(record, files, console));
    EXPECT_STREQ(record.printer_port, "lpt1");
    EXPECT_EQ(dir.get("KVDSLG.CFG"), "junk");
}

}  // namespace
}  // namespace config
