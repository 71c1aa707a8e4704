/*
 * Feeds events straight into the queue and polls it as a program would, by asking for a key, the
 * shift flags or the mouse state. Events come out in order, and a shift change holds back what
 * follows it for one poll, so a program that only looks at the current state still sees Shift by
 * itself.
 */
#include "platform/input_queue.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The flags after the key equal those during it, so reading such a key leaves the held modifiers
// unchanged.
InputEvent key(std::uint16_t code, std::uint8_t flags) {
    return {.kind = InputEvent::Kind::key, .code = code, .flags = flags, .flags_after = flags};
}
InputEvent shift(std::uint8_t flags) {
    return {.kind = InputEvent::Kind::shift, .flags = flags};
}
InputEvent mouse(int col, int row, unsigned buttons) {
    return {.kind = InputEvent::Kind::mouse, .mouse = {col, row, buttons}};
}

// Shift pressed, a letter typed with it, Shift released: the poll sees the press alone, then
// the letter, then the release alone.
TEST(InputQueue, AShiftChangeIsSeenAloneBeforeTheKeyAfterIt) {
    InputQueue queue;
    queue.take(shift(SHIFT_LEFT));
    queue.take(key(0x1E41, SHIFT_LEFT));
    queue.take(shift(0));

    EXPECT_FALSE(queue.key_waiting()) << "a shift change is at the front";
    EXPECT_EQ(queue.shift_flags(), SHIFT_LEFT);
    EXPECT_FALSE(queue.key_waiting()) << "the key waits for the next look";
    EXPECT_EQ(queue.shift_flags(), SHIFT_LEFT);
    ASSERT_TRUE(queue.key_waiting());
    EXPECT_EQ(queue.read_key(), 0x1E41);
    EXPECT_EQ(queue.shift_flags(), 0);
    EXPECT_EQ(queue.read_key(), 0) << "nothing is left";
    EXPECT_FALSE(queue.anything_queued());
}

TEST(InputQueue, PointerReportsWaitWhileAShiftChangeIsTaken) {
    InputQueue queue;
    queue.take(shift(SHIFT_ALT));
    queue.take(mouse(5, 6, MOUSE_LEFT));

    EXPECT_EQ(queue.shift_flags(), SHIFT_ALT);
    // Before any report is taken the pointer stands at column 1, row 1 with no button down.
    EXPECT_EQ(queue.mouse_state(), (MouseState{1, 1, 0})) << "held back this poll";
    EXPECT_EQ(queue.shift_flags(), SHIFT_ALT);
    EXPECT_EQ(queue.mouse_state(), (MouseState{5, 6, MOUSE_LEFT}));

    // Placing the pointer changes the position only, so the button from the last report still
    // counts as held.
    queue.place_pointer(9, 9);
    EXPECT_EQ(queue.mouse_state(), (MouseState{9, 9, MOUSE_LEFT})) << "a move is no report";
}

TEST(InputQueue, DropAllForgetsInputButNotTheShiftState) {
    InputQueue queue;
    queue.take(shift(SHIFT_CTRL));
    // This reading takes the shift change out of the queue, so Ctrl is already the current state
    // when the rest is dropped.
    EXPECT_EQ(queue.shift_flags(), SHIFT_CTRL);
    queue.take(key(0x2E03, SHIFT_CTRL));
    queue.take(mouse(2, 2, 0));
    EXPECT_TRUE(queue.any_key_queued());
    queue.drop_all();
    EXPECT_FALSE(queue.anything_queued());
    EXPECT_EQ(queue.shift_flags(), SHIFT_CTRL);
}

}  // namespace
}  // namespace platform
