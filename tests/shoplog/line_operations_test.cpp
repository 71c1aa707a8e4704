/*
 * Checks the moves of a line between the in-shop and completed lists. add_line and restore_line
 * sort the line into the in-shop list and work out its days from the clock, while complete_line
 * stores a time and appends to the completed list. Lines move between the lists by pointer, so the
 * tests keep an address and look through it afterwards. A refused move must leave both lists, the
 * line and data_saved as they were; a change to a list clears data_saved.
 */
#include "shoplog/line_operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "line_fixture.h"

namespace shoplog {
namespace {

using testing::append_line;
using testing::fill_list;
using testing::make_line;

class LineOperationsTest : public ::testing::Test {
  protected:
    // The day is fixed because the days in the shop are counted from it, with both ends included:
    // in on 03/05 and seen on 03/10 gives 10 - 5 + 1 = 6.
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10, 9, 0)};
    ShopLog log;
};

TEST_F(LineOperationsTest, AddPlacesTheLineByTheCurrentOrder) {
    append_line(log.in_shop_lines, {.vehicle_number = "OLD", .date_in_shop = "03/01"});
    append_line(log.in_shop_lines, {.vehicle_number = "NEW", .date_in_shop = "03/10"});
    auto typed = make_line({.vehicle_number = "MIDDLE", .date_in_shop = "03/05"});

    const LineMoveResult result = add_line(log, *typed, clock);

    // The second value is the place the line took: 03/05 falls between 03/01 at 0 and 03/10, which
    // moves up to 2.
    EXPECT_EQ(result, (LineMoveResult{LineMove::moved, 1}));
    ASSERT_EQ(log.in_shop_lines.count, 3);
    EXPECT_EQ(slot_text(log.in_shop_lines[1].vehicle_number), "MIDDLE");
    EXPECT_EQ(slot_text(log.in_shop_lines[1].days_in_shop), "  6");
    EXPECT_FALSE(log.data_saved);
}

TEST_F(LineOperationsTest, AddDropsBlankLines) {
    // Blanks, terminators and bytes above 127 do not make a line.
    auto typed = make_line({.station_id = "   ", .reason = "\xB3\xC4"});
    EXPECT_EQ(add_line(log, *typed, clock).outcome, LineMove::dropped_blank);
    EXPECT_EQ(log.in_shop_lines.count, 0);
    // Nothing entered or left a list, so there is nothing to save. Completing a blank line
    // differs, because that removes a line already in the log.
    EXPECT_TRUE(log.data_saved);

    // One punctuation character anywhere in the first 78 bytes does.
    auto dot = make_line({.reason = "."});
    EXPECT_EQ(add_line(log, *dot, clock).outcome, LineMove::moved);
}

TEST_F(LineOperationsTest, AddToAFullListIsRefused) {
    fill_list(log.in_shop_lines);
    auto typed = make_line({.vehicle_number = "EXTRA"});
    EXPECT_EQ(add_line(log, *typed, clock).outcome, LineMove::list_full);
    EXPECT_EQ(log.in_shop_lines.count, MAX_LINES);
    EXPECT_TRUE(log.data_saved);
}

TEST_F(LineOperationsTest, EditComparesAllBytesAndKeepsThePlace) {
    VehicleLine* first = append_line(log.in_shop_lines, {.vehicle_number = "A"});
    append_line(log.in_shop_lines, {.vehicle_number = "B"});
    VehicleLine copy = *first;
    EXPECT_FALSE(line_edit_changed(*first, copy));
    // A byte after a terminator counts too.
    copy.reason[10] = 'X';
    EXPECT_TRUE(line_edit_changed(*first, copy));

    // Starts again from the stored line, so the stray byte set above does not go in with the edit.
    copy = *first;
    set_slot(copy.vehicle_number, "ZZZ");
    apply_line_edit(log, *first, copy);
    // The edited line is still at index 0: an edit writes over the line where it is and does not
    // sort the list again.
    EXPECT_EQ(slot_text(log.in_shop_lines[0].vehicle_number), "ZZZ");
    EXPECT_FALSE(log.data_saved);
}

TEST(CompletionTime, AnswersBecomeStoredTimes) {
    struct Case {
        const char* answer;
        const char* stored;
    };
    // The answer is read as a number, held between 0 and 2400 and padded to four digits: 930 gives
    // 0930, 2500 gives 2400 and -5 gives 0000. Reading stops at the first character that is not a
    // digit, so 12AB gives 0012. An erased answer is kept apart from zero and becomes a single
    // blank.
    const Case cases[] = {
        {"1350", "1350"}, {"930", "0930"},  {"2500", "2400"}, {"2400", "2400"}, {"0", "0000"},
        {"", " "},        {"9999", "2400"}, {"-5", "0000"},   {"12AB", "0012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer);
        EXPECT_EQ(completion_time_for_answer(c.answer), c.stored);
    }
}

TEST_F(LineOperationsTest, CompleteMovesTheLineToTheEndOfTheCompletedList) {
    append_line(log.completed_lines, {.vehicle_number = "EARLIER", .completion_time = "0800"});
    append_line(log.in_shop_lines, {.vehicle_number = "A"});
    VehicleLine* b = append_line(log.in_shop_lines, {.station_id = "EAST", .vehicle_number = "B"});
    append_line(log.in_shop_lines, {.vehicle_number = "C"});
    EXPECT_EQ(complete_prompt(*b), "Delete EAST Vehicle B at");

    EXPECT_EQ(complete_line(log, 1, "930"), (LineMoveResult{LineMove::moved, 1}));

    ASSERT_EQ(log.in_shop_lines.count, 2);
    EXPECT_EQ(slot_text(log.in_shop_lines[0].vehicle_number), "A");
    EXPECT_EQ(slot_text(log.in_shop_lines[1].vehicle_number), "C");
    ASSERT_EQ(log.completed_lines.count, 2);
    // b was taken before the move and still points at the line, so its new time can be read
    // through it below.
    EXPECT_EQ(&log.completed_lines[1], b) << "the line moves by pointer";
    EXPECT_EQ(slot_text(b->completion_time), "0930");
    EXPECT_FALSE(log.data_saved);
}

TEST_F(LineOperationsTest, CompleteWithAnErasedAnswerStoresABlank) {
    append_line(log.in_shop_lines, {.vehicle_number = "A"});
    ASSERT_EQ(complete_line(log, 0, "").outcome, LineMove::moved);
    // The blank is followed by zeros to the end of the slot. It also tells a line completed
    // without a time from one whose slot is all zeros, as restoring leaves it.
    EXPECT_EQ(std::memcmp(log.completed_lines[0].completion_time, " \0\0\0\0", 5), 0);
    EXPECT_EQ(log.in_shop_lines.count, 0);
}

TEST_F(LineOperationsTest, CompletingABlankLineDropsIt) {
    append_line(log.in_shop_lines, {.station_id = "  "});
    fill_list(log.completed_lines);  // a dropped line needs no room
    // The check for a blank line comes before the check for room; the other way round this would
    // be list_full and the blank line could not be removed.
    EXPECT_EQ(complete_line(log, 0, "1200").outcome, LineMove::dropped_blank);
    EXPECT_EQ(log.in_shop_lines.count, 0);
    EXPECT_EQ(log.completed_lines.count, MAX_LINES);
    EXPECT_FALSE(log.data_saved);
}

TEST_F(LineOperationsTest, CompleteIntoAFullCompletedListMovesNothing) {
    fill_list(log.completed_lines);
    VehicleLine* line = append_line(log.in_shop_lines, {.vehicle_number = "A"});
    EXPECT_EQ(complete_line(log, 0, "1200").outcome, LineMove::list_full);
    EXPECT_EQ(log.in_shop_lines.count, 1);
    EXPECT_EQ(&log.in_shop_lines[0], line);
    // The room is checked before the time is stored, so a refused line does not stay in the shop
    // with a completion time.
    EXPECT_EQ(slot_text(line->completion_time), "");
    EXPECT_EQ(log.completed_lines.count, MAX_LINES);
    EXPECT_TRUE(log.data_saved);
}

TEST_F(LineOperationsTest, IndexesOutsideTheListMoveNothing) {
    append_line(log.in_shop_lines, {.vehicle_number = "A"});
    append_line(log.completed_lines, {.vehicle_number = "B"});
    // Both lists hold one line, so 1 is the first index past the end; -1 and MAX_LINES lie outside
    // as well.
    for (int index : {-1, 1, MAX_LINES}) {
        EXPECT_EQ(complete_line(log, index, "1").outcome, LineMove::no_such_line);
        EXPECT_EQ(restore_line(log, index, clock).outcome, LineMove::no_such_line);
    }
    EXPECT_EQ(log.in_shop_lines.count, 1);
    EXPECT_EQ(log.completed_lines.count, 1);
    EXPECT_TRUE(log.data_saved);
}

TEST_F(LineOperationsTest, RestoreSortsTheLineInAndZeroesItsCompletionTime) {
    append_line(log.in_shop_lines, {.vehicle_number = "OLD", .date_in_shop = "02/01"});
    append_line(log.in_shop_lines, {.vehicle_number = "NEW", .date_in_shop = "03/10"});
    append_line(log.completed_lines, {.vehicle_number = "FIRST", .completion_time = "0800"});
    VehicleLine* back = append_line(log.completed_lines, {.station_id = "WEST",
                                                          .vehicle_number = "BACK",
                                                          .date_in_shop = "03/04",
                                                          .completion_time = "1350"});
    append_line(log.completed_lines, {.vehicle_number = "LAST", .completion_time = "1500"});
    EXPECT_EQ(restore_question(*back), "Restore WEST Vehicle BACK?");

    // The line leaves index 1 of the completed list and lands at index 1 of the other by its date,
    // 03/04, between 02/01 and 03/10.
    EXPECT_EQ(restore_line(log, 1, clock), (LineMoveResult{LineMove::moved, 1}));

    EXPECT_EQ(&log.in_shop_lines[1], back);
    // The whole slot is cleared, not just its first byte, so no digits of 1350 remain behind the
    // terminator.
    EXPECT_EQ(std::memcmp(back->completion_time, "\0\0\0\0\0", 5), 0);
    EXPECT_EQ(slot_text(back->days_in_shop), "  7");
    ASSERT_EQ(log.completed_lines.count, 2);
    EXPECT_EQ(slot_text(log.completed_lines[0].vehicle_number), "FIRST");
    EXPECT_EQ(slot_text(log.completed_lines[1].vehicle_number), "LAST");
    EXPECT_FALSE(log.data_saved);

    // Completed again, it takes a new time.
    EXPECT_EQ(complete_line(log, 1, "1600").outcome, LineMove::moved);
    EXPECT_EQ(slot_text(back->completion_time), "1600");
}

TEST_F(LineOperationsTest, RestoreIntoAFullInShopListMovesNothing) {
    fill_list(log.in_shop_lines);
    VehicleLine* line =
        append_line(log.completed_lines, {.vehicle_number = "A", .completion_time = "1200"});
    EXPECT_EQ(restore_line(log, 0, clock).outcome, LineMove::list_full);
    EXPECT_EQ(log.in_shop_lines.count, MAX_LINES);
    ASSERT_EQ(log.completed_lines.count, 1);
    EXPECT_EQ(&log.completed_lines[0], line);
    // As with completing, a refusal comes before any change: the completion time may be cleared
    // only once the in-shop list is known to have room.
    EXPECT_EQ(slot_text(line->completion_time), "1200");
    EXPECT_TRUE(log.data_saved);
}

}  // namespace
}  // namespace shoplog
