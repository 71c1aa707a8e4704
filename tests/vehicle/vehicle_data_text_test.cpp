/*
 * Checks how a 200-byte vehicle record becomes the text of the data box, first as one string and
 * then as rows cut at a window width. Each test builds its record through record_with, which fills
 * fixed byte positions with known values, and changes just the part it is about. HEAD holds the
 * lines that stay the same, so the table of modification codes compares only what follows them.
 */
#include "vehicle/vehicle_data_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using vehicle::VehicleMasterRecord;

// A record from 198 characters laid out at the record's byte positions.
VehicleMasterRecord record_with(const std::string& mods) {
    // Bytes that no put call covers stay blanks. An empty mods therefore leaves spaces where the
    // tag would stand, which is the NoTag case.
    std::string data(198, ' ');
    auto put = [&data](std::size_t at, const std::string& text) {
        data.replace(at, text.size(), text);
    };
    put(0, "1234567");
    put(7, "445566");
    put(13, "12");
    put(15, "34");
    put(18, "567");
    put(21, "GW");
    put(31, "01234");  // fuel 0123, tenths 4
    // Both dates are one year digit and a three-digit day of the year. In 6032, day 32 is one day
    // after the 31 of January; in 6060, 31 + 29 makes the leap day of 1996.
    put(57, "042");
    put(74, "054321");
    put(80, "001234");
    put(109, "6032");  // last SM: 02/01/96
    put(114, "6060");  // next due: 02/29/96
    // The longest mods used here is 6 + 15 * 4 = 66 characters and ends at byte 193, short of the
    // function code at 196. A text that ran past byte 198 would lengthen the data.
    put(128, mods);
    put(196, "07");
    VehicleMasterRecord record;
    static_assert(sizeof record == 200);
    // The line end brings the 198 characters to the 200 bytes copied, and the assertion above
    // keeps the record from growing past them.
    std::memcpy(&record, (data + "\r\n").data(), 200);
    return record;
}

const std::string HEAD =
    "Vehicle Number:    1234567\n"
    "Next SM Due:       02/29/96\n"
    "Last SM on:        02/01/96\n"
    "Finance Number:    445566\n"
    "Make/Model:        12/34\n"
    "Function Code:     07\n"
    "Location Code:     567\n"
    "Station ID:        GW\n"
    "Mileage this AP:   001234\n"
    "Mileage FY Start:  054321\n"
    "Fuel YTD:          0123.4\n"
    "Oil YTD:           042\n"
    "Mods Due:  ";

// A code takes four bytes and is shown as two pairs, so A001 becomes "A0-01 ". One line break
// follows the third code and no other, a count of 99 stops at fifteen codes, and a count of 00
// gives nothing rather than "None". The code with a zero byte needs its length of 10 spelled out,
// and its first pair ends at the zero, leaving "A-01 ".
TEST(VehicleDataText, ShowsTheFieldsAndTheModificationCodes) {
    struct Case {
        const char* name;
        std::string mods;  // bytes 128 onwards
        std::string tail;  // after "Mods Due:  "
    } cases[] = {
        {"NoTag", "", "        None"},
        {"OtherTag", "mods04A001", "        None"},
        {"Marker", "M MOD INFO INSERTED ", "        None"},
        {"One", "MODS01A001", "A0-01 "},
        {"Three", "MODS03A001B002C003", "A0-01 B0-02 C0-03\n"},
        {"Four", "MODS04A001B002C003D004", "A0-01 B0-02 C0-03\nD0-04 "},
        {"Zero", "MODS00A001", ""},
        {"CountBeyondFifteen",
         "MODS99" + std::string("AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHHIIIIJJJJKKKKLLLLMMMMNNNNOOOO"),
         "AA-AA BB-BB CC-CC\nDD-DD EE-EE FF-FF GG-GG HH-HH II-II JJ-JJ KK-KK LL-LL MM-MM NN-NN "
         "OO-OO "},
        {"CountNotDigits", "MODS 4A001", "        ?? codes"},
        {"CodeWithZero",
         std::string("MODS01A\0"
                     "01",
                     10),
         "A-01 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vehicle::vehicle_data_text(record_with(c.mods)), HEAD + c.tail);
    }
}

// Day 60 is 02/29 in 1996 but 03/01 in 1995, where February ends on day 59. Day 366 exists only in
// the leap year, and day 000, blanks, a sign or a letter give dashes.
TEST(VehicleDataText, DatesThatAreNoDatesSayso) {
    struct Case {
        const char* field;
        const char* shown;
    } cases[] = {
        {"6060", "02/29/96"}, {"5060", "03/01/95"}, {"9365", "12/31/99"},
        {"6366", "12/31/96"}, {"5366", "--/--/--"}, {"6000", "--/--/--"},
        {"    ", "--/--/--"}, {"6-01", "--/--/--"}, {"A032", "--/--/--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        VehicleMasterRecord record = record_with("");
        std::memcpy(record.next_sm_due_date, c.field, 4);
        std::string text = vehicle::vehicle_data_text(record);
        EXPECT_NE(text.find(std::string("Next SM Due:       ") + c.shown + "\n"), std::string::npos)
            << "\n"
            << text;
    }
}

TEST(VehicleDataText, FieldsEndAtTheirWidthOrAZero) {
    VehicleMasterRecord record = record_with("");
    // The literal is split after \0 because the digits that follow would otherwise be read as part
    // of the octal escape.
    std::memcpy(record.finance_number,
                "44\0"
                "566",
                6);
    std::memcpy(record.vehicle_number, "12345678", 7);  // no terminator: seven characters
    std::string text = vehicle::vehicle_data_text(record);
    EXPECT_NE(text.find("Vehicle Number:    1234567\nNext"), std::string::npos) << text;
    EXPECT_NE(text.find("Finance Number:    44\n"), std::string::npos) << text;
}

TEST(VehicleDataRows, BreaksLinesAtTheWindowEdge) {
    // Twelve lines come before "Mods Due:", so that is rows[12]. With three codes it is 11 + 17 =
    // 28 characters and fills the row exactly, yet the line break after it adds no empty row.
    auto rows = vehicle::vehicle_data_rows(record_with("MODS06A001B002C003D004E005F006"), 28);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "Vehicle Number:    1234567");
    EXPECT_EQ(rows[12], "Mods Due:  A0-01 B0-02 C0-03");
    EXPECT_EQ(rows[13], "D0-04 E0-05 F0-06 ");
    auto wrapped =
        vehicle::vehicle_data_rows(record_with("MODS09A001B002C003D004E005F006G007H008I009"), 28);
    // The six codes after the break take 36 characters: 28 on one row and 8 on the next, cutting
    // H0-08 in two.
    ASSERT_EQ(wrapped.size(), 15u);
    EXPECT_EQ(wrapped[13], "D0-04 E0-05 F0-06 G0-07 H0-0");
    EXPECT_EQ(wrapped[14], "8 I0-09 ");
    // Ending with a line break: the last row is the empty one the cursor ends on.
    auto three = vehicle::vehicle_data_rows(record_with("MODS03A001B002C003"), 28);
    ASSERT_EQ(three.size(), 14u);
    EXPECT_EQ(three[13], "");
}

}  // namespace
