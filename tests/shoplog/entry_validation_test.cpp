/*
 * Checks the rules of line entry without a display: typed text, keys and field numbers go straight
 * to the rule functions, mostly from tables of cases. The field checks rewrite a line's slot in
 * place, so the tests compare both the verdict and the text left behind. Dates, day counts and
 * fill texts are reckoned from a fixed clock, which keeps the expected values constant. The last
 * tests hold the field table to the columns and widths of the line text.
 */
#include "shoplog/entry_validation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "line_fixture.h"

namespace shoplog {
namespace {

using testing::make_line;

// Validity is looked at first, so a valid text is accepted whatever the key or the number of
// refusals. An invalid one is emptied only when Esc comes after at least one refusal; the first
// Esc still refuses.
TEST(FieldStep, RepeatedRefusalEndedWithEscEmptiesTheField) {
    struct Case {
        bool valid;
        bool escape;
        int refusals;
        FieldStep step;
    };
    const Case cases[] = {
        {.valid = true, .escape = false, .refusals = 0, .step = FieldStep::accept},
        {.valid = true, .escape = true, .refusals = 3, .step = FieldStep::accept},
        {.valid = false, .escape = false, .refusals = 0, .step = FieldStep::refuse},
        {.valid = false, .escape = true, .refusals = 0, .step = FieldStep::refuse},
        {.valid = false, .escape = false, .refusals = 2, .step = FieldStep::refuse},
        {.valid = false, .escape = true, .refusals = 1, .step = FieldStep::empty_field},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.valid << c.escape << c.refusals);
        EXPECT_EQ(next_field_step(c.valid, c.escape, c.refusals), c.step);
    }
}

class DateFieldTest : public ::testing::Test {
  protected:
    // Tuesday's date and half past one are the base for all expected values below. Each test gets
    // a new fixture, so a test that sets the clock does not affect the others.
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10, 13, 30)};
};

// An accepted date is stored as MM/DD with leading zeros. Refused text stays as typed, and a blank
// slot keeps its blanks.
TEST_F(DateFieldTest, ValidDatesAreRewrittenBlankIsAccepted) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    };
    const Case cases[] = {
        {.typed = "3-7", .accepted = true, .stored = "03/07"},
        {.typed = "03/07", .accepted = true, .stored = "03/07"},
        {.typed = "12/31", .accepted = true, .stored = "12/31"},
        {.typed = "", .accepted = true, .stored = ""},
        {.typed = "   ", .accepted = true, .stored = "   "},
        {.typed = "2/30", .accepted = false, .stored = "2/30"},
        {.typed = "13/01", .accepted = false, .stored = "13/01"},
        {.typed = "3", .accepted = false, .stored = "3"},
        {.typed = "AB", .accepted = false, .stored = "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto line = make_line({.work_order_date = c.typed});
        EXPECT_EQ(accept_date_field(line->work_order_date, clock), c.accepted);
        EXPECT_EQ(slot_text(line->work_order_date), c.stored);
    }
}

// A valid date is accepted also when the form date moved back makes its count empty.
TEST_F(DateFieldTest, DateInShopSetsTheDayCount) {
    struct Case {
        const char* typed;
        int day_offset;
        bool accepted;
        const char* days;
    };
    // The count includes both end days: 03/09 to 03/10 gives 2. A date after the clock's day
    // belongs to the year before, so 03/11 gives 365. With offset -2 the form date is 03/08; 03/10
    // has come by the clock but lies after the form date, so the count is empty.
    const Case cases[] = {
        {.typed = "3-9", .day_offset = 0, .accepted = true, .days = "  2"},
        {.typed = "03/10", .day_offset = 0, .accepted = true, .days = "  1"},
        {.typed = "03/11", .day_offset = 0, .accepted = true, .days = "365"},
        {.typed = "03/10", .day_offset = -2, .accepted = true, .days = ""},
        {.typed = "03/09", .day_offset = -3, .accepted = true, .days = ""},
        {.typed = "03/09", .day_offset = -1, .accepted = true, .days = "  1"},
        {.typed = "", .day_offset = 0, .accepted = true, .days = ""},
        {.typed = "02/30", .day_offset = 0, .accepted = false, .days = " 44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The old count of 44 shows what the check did: an accepted date, even an empty one,
        // replaces or clears it, while a refused date leaves it alone.
        auto line = make_line({.date_in_shop = c.typed, .days_in_shop = " 44"});
        EXPECT_EQ(accept_date_in_shop(*line, clock, c.day_offset), c.accepted);
        EXPECT_EQ(slot_text(line->days_in_shop), c.days);
    }
}

TEST_F(DateFieldTest, FillKeysGiveTheFormDateAndTheTime) {
    EXPECT_TRUE(is_fill_key(platform::KEY_F9));
    EXPECT_TRUE(is_fill_key(platform::KEY_KEYPAD_PLUS));
    EXPECT_FALSE(is_fill_key('+'));
    EXPECT_EQ(date_fill_text(clock, 0), "03/10");
    EXPECT_EQ(date_fill_text(clock, 1), "03/11");
    // The time is in hours and hundredths of an hour: 30 minutes are half an hour, so 13:30
    // becomes 1350.
    EXPECT_EQ(time_fill_text(clock), "1350");
    // The last day of a month shows that the offset is added to the calendar date, carrying into
    // April.
    clock.set_local_time(platform::make_local_time(2026, 3, 31));
    EXPECT_EQ(date_fill_text(clock, 1), "04/01");
}

TEST(DateKeys, OnlyDigitsSeparatorsAndControlKeysPass) {
    struct Case {
        std::uint16_t key;
        bool refused;
    };
    // The low byte holds the character and the high byte the scan code. A low byte of E0 with a
    // scan code is a cursor key and passes, while 82 with no scan code counts as a typed character
    // and is refused.
    const Case cases[] = {
        {0x1E41, true},   // 'A'
        {0x3920, true},   // blank
        {0x342E, true},   // '.'
        {0x0D2B, true},   // '+' of the main keyboard
        {0x0635, false},  // '5'
        {0x3531, false},  // '/' ... any scan code
        {0x0C2D, false},  // '-'
        {platform::KEY_LEFT, false},
        {0x4BE0, false},  // grey Left
        {platform::KEY_BACKSPACE, false},
        {platform::KEY_ENTER, false},
        {platform::KEY_ESC, false},
        {0x0082, true},  // a byte above 127 typed on its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(date_key_refused(c.key), c.refused);
    }
}

// Accepted times are padded to four digits and a leading blank is dropped, but a lone 0 stays as
// typed. Refused text is not changed.
TEST(TimeField, AcceptsZeroUpToButNotIncluding2400) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    };
    const Case cases[] = {
        {"930", true, "0930"},   {"5", true, "0005"},     {"2399", true, "2399"},
        {"0", true, "0"},        {"", true, ""},          {" 12", true, "0012"},
        {"2400", false, "2400"}, {"9999", false, "9999"}, {"-1", false, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto line = make_line({.time_in_shop = c.typed});
        EXPECT_EQ(accept_time_field(line->time_in_shop), c.accepted);
        EXPECT_EQ(slot_text(line->time_in_shop), c.stored);
    }
}

TEST(ServiceCodeField, ExactCodesOrEmpty) {
    for (const char* code :
         {"P", "L", "SM", "UR", "RC", "W", "M", "AC", "CR", "V", "C", "VS", "O", ""}) {
        EXPECT_TRUE(service_code_valid(code)) << code;
    }
    // The comparison is exact: neither case nor blanks are adjusted here, so a caller must pass
    // upper-case text without padding.
    for (const char* code : {"X", "p", "S", "SMX", " P", "P "}) {
        EXPECT_FALSE(service_code_valid(code)) << code;
    }
}

// The entry form places a message by its offset from the field's column, so a changed text or
// offset moves what the user sees.
TEST(RefusalMessages, TextsOffsetsAndTones) {
    EXPECT_EQ(INVALID_DATE.message, " Invalid date");
    EXPECT_EQ(INVALID_DATE.message_offset, 8);
    EXPECT_FALSE(INVALID_DATE.tone_before_message);
    EXPECT_EQ(INVALID_TIME.message, "INVALID TIME");
    EXPECT_TRUE(INVALID_TIME.tone_before_message);
    EXPECT_EQ(INVALID_SERVICE_CODE.message, "Invalid Service Code... (Press <F1> for list");
    for (const FieldRefusal& r : {INVALID_DATE, INVALID_TIME, INVALID_SERVICE_CODE}) {
        EXPECT_EQ(r.tone, 660u);
    }
    EXPECT_EQ(REFUSED_KEY_TONE, 440u);
}

// Seven characters are the full width of the vehicle number field; a shorter number leaves Alt+V
// an ordinary key.
TEST(VehicleLookupKey, OnlyWithSevenCharacters) {
    EXPECT_TRUE(opens_vehicle_lookup(platform::alt_letter_key('V'), "1234567"));
    EXPECT_FALSE(opens_vehicle_lookup(platform::alt_letter_key('V'), "123456"));
    EXPECT_FALSE(opens_vehicle_lookup(platform::letter_key('v'), "1234567"));
}

// Blanks inside the text stay; only those at the end go. The station text fills all nine
// characters of its field.
TEST(TrailingBlanks, AreRemovedWithinTheSlot) {
    auto line = make_line({.station_id = "N  SIDE  ", .reason = "BRAKES      "});
    remove_trailing_blanks(line->reason);
    remove_trailing_blanks(line->station_id);
    EXPECT_EQ(slot_text(line->reason), "BRAKES");
    EXPECT_EQ(slot_text(line->station_id), "N  SIDE");

    // A slot of blanks with no terminator at all.
    VehicleLine corrupt;
    std::memset(&corrupt, ' ', sizeof corrupt);
    remove_trailing_blanks(corrupt.employee, 5);
    // All five blanks become zero bytes, not just the first, and the sixth byte is still a blank:
    // nothing is written beyond the width passed in.
    EXPECT_EQ(std::memcmp(corrupt.employee, "\0\0\0\0\0 ", 6), 0);
    EXPECT_EQ(corrupt.vehicle_number[0], ' ') << "the next slot is untouched";
}

TEST(EntryFields, EachPromptEndsWhereItsFieldStartsInTheLine) {
    // Columns (from 1) where the fields start in the line text, and their widths.
    const int field_columns[] = {1, 11, 17, 25, 28, 36, 41, 47, 53, 58, 62};
    // Each field starts one column after the end of the one before: 1 + 9 + 1 = 11, then 11 + 5 +
    // 1 = 17. Both tables need an entry for every field below ENTRY_FIELD_COUNT, or the loop reads
    // past their end.
    const std::size_t widths[] = {9, 5, 7, 2, 7, 4, 5, 5, 4, 3, 16};
    for (int i = 0; i < ENTRY_FIELD_COUNT; ++i) {
        const EntryField& field = ENTRY_FIELDS[i];
        // A carriage return puts the cursor back in column 1, so only the characters after the
        // last one count: ten of them end at column 11. Without one, the end is the prompt's
        // column plus its length.
        const std::size_t cr = field.prompt.rfind('\r');
        const int end = cr == std::string_view::npos
                            ? field.prompt_column + static_cast<int>(field.prompt.size())
                            : 1 + static_cast<int>(field.prompt.size() - cr - 1);
        EXPECT_EQ(end, field_columns[i]) << "field " << i;
        EXPECT_EQ(field.chars, widths[i]) << "field " << i;
    }
    EXPECT_TRUE(ENTRY_FIELDS[9].digits_only);
}

TEST(EntryFields, TabAndShiftTabWrapAround) {
    EXPECT_EQ(next_entry_field(10), 0);
    EXPECT_EQ(previous_entry_field(0), 10);
    EXPECT_EQ(next_entry_field(3), 4);
    EXPECT_EQ(previous_entry_field(3), 2);
}

}  // namespace
}  // namespace shoplog
