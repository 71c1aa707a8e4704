/*
 * Checks how a stored vehicle line becomes text: format_line builds a row of fixed width, and
 * completion_time_text a short "vehicle at time" text. Most lines come from make_line; the corrupt
 * ones are raw structs filled with a single character, so that no slot has a terminator. Both
 * functions must therefore stop at the end of a slot by its size, and format_line must keep its
 * columns whatever the slots hold.
 */
#include "shoplog/line_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "line_fixture.h"

namespace shoplog {
namespace {

using testing::make_line;

TEST(FormatLine, PutsEveryFieldInItsColumns) {
    auto line = make_line(testing::FULL_LINE);
    const std::string text = format_line(*line);
    EXPECT_EQ(text,
              "NORTHSIDE JQT   1234567 SM 7654321 8812 03/07 03/08 1350   3 BRAKES          ");
    EXPECT_EQ(text.size(), LINE_TEXT_WIDTH);
}

TEST(FormatLine, EmptyLineIsAllBlanks) {
    VehicleLine line{};
    EXPECT_EQ(format_line(line), std::string(LINE_TEXT_WIDTH, ' '));
}

struct DaysCase {
    const char* stored;
    const char* shown;
};

// The column is the three characters from offset 57. Zero, negative and non-numeric texts show as
// blanks, "7" is aligned right to "  7", and "***" is shown as it stands.
TEST(FormatLine, DaysColumnShowsPositiveCountsOnly) {
    const DaysCase cases[] = {
        {"", "   "},    {"  0", "   "}, {" -2", "   "}, {"  1", "  1"},
        {"999", "999"}, {"7", "  7"},   {"***", "***"}, {"ABC", "   "},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored \"" << c.stored << "\"");
        auto line = make_line({.days_in_shop = c.stored});
        EXPECT_EQ(format_line(*line).substr(57, 3), c.shown);
    }
}

TEST(FormatLine, LongTextsAreCutToTheirColumns) {
    auto line = make_line({.reason = "ENGINE OVERHAUL!"});
    // A station text that fills its whole slot including the terminator's byte.
    std::memcpy(line->station_id, "ABCDEFGHIJ", 10);
    const std::string text = format_line(*line);
    // The slot holds ten bytes but the column only nine, so the J is cut and the blank between the
    // columns stays at offset 9.
    EXPECT_EQ(text.substr(0, 10), "ABCDEFGHI ");
    EXPECT_EQ(text.substr(61), "ENGINE OVERHAUL!");
    EXPECT_EQ(text.size(), LINE_TEXT_WIDTH);
}

TEST(FormatLine, CorruptRecordWithoutTerminatorsStaysInItsSlots) {
    VehicleLine line;
    std::memset(&line, 'X', sizeof line);
    std::memset(line.days_in_shop, '9', sizeof line.days_in_shop);  // "9999": no terminator
    const std::string text = format_line(line);
    // 9999 days do not fit in three columns, so the count shows as asterisks instead of a
    // misleading "999".
    EXPECT_EQ(text,
              "XXXXXXXXX XXXXX XXXXXXX XX XXXXXXX XXXX XXXXX XXXXX XXXX *** XXXXXXXXXXXXXXXX");
}

TEST(CompletionTimeText, RightAlignsTheTime) {
    struct Case {
        const char* vehicle;
        const char* time;
        const char* text;
    };
    const Case cases[] = {
        {.vehicle = "1234567", .time = "1350", .text = "1234567 at 1350"},
        {.vehicle = "42", .time = " ", .text = "42 at     "},
        {.vehicle = "42", .time = "", .text = "42 at     "},
        {.vehicle = "", .time = "930", .text = " at  930"},
    };
    for (const Case& c : cases) {
        auto line = make_line({.vehicle_number = c.vehicle, .completion_time = c.time});
        EXPECT_EQ(completion_time_text(*line), c.text);
    }
}

TEST(CompletionTimeText, CorruptSlotsAreReadToTheirEndOnly) {
    VehicleLine line;
    std::memset(&line, '5', sizeof line);
    // The vehicle slot gives its eight bytes and the time slot its five; reading on would add more
    // fives from the neighbouring fields.
    EXPECT_EQ(completion_time_text(line), "55555555 at 55555");
}

}  // namespace
}  // namespace shoplog
