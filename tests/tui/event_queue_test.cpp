// The event queue's operations at either end, also where the events lie across the end of
// the ring.

#include "tui/event_queue.h"

#include <gtest/gtest.h>

#include "tui/events.h"

namespace {

using namespace tui;

Event key(std::uint16_t code) {
    return Event{.ev_type = EventType::key, .ev_code = code};
}

// An empty queue whose front lies at slot `start` of the ring.
EventQueue queue_from_slot(std::size_t start) {
    EventQueue queue;
    for (std::size_t i = 0; i < start; ++i) {
        queue.push(key(KEY_HOME));
        queue.pop_front();
    }
    return queue;
}

TEST(EventQueue, DropBackTakesTheNewestEventOnly) {
    for (std::size_t start : {std::size_t{0}, EventQueue::SLOTS - 3, EventQueue::SLOTS - 1}) {
        SCOPED_TRACE(start);
        EventQueue queue = queue_from_slot(start);
        queue.push(key(KEY_UP));
        queue.push(key(KEY_DOWN));
        queue.push(key(KEY_ESC));
        queue.drop_back();
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue.front(), key(KEY_UP));
        EXPECT_EQ(queue.back(), key(KEY_DOWN));
        EXPECT_EQ(queue.at(1), key(KEY_DOWN));
        queue.drop_back();
        queue.drop_back();
        queue.drop_back();  // on an empty queue: nothing
        EXPECT_TRUE(queue.empty());
        queue.push(key(KEY_F9));
        EXPECT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue.front(), key(KEY_F9));
    }
}

TEST(EventQueue, HasKeyLooksAtTheWaitingKeyEventsOnly) {
    EventQueue queue = queue_from_slot(EventQueue::SLOTS - 2);
    queue.push(key(KEY_CANCEL_ALL));
    queue.pop_front();  // read: no longer waiting
    EXPECT_FALSE(queue.has_key(KEY_CANCEL_ALL));
    queue.push(Event{.ev_type = EventType::mouse, .ev_code = KEY_CANCEL_ALL});
    queue.push(key(KEY_F9));
    EXPECT_FALSE(queue.has_key(KEY_CANCEL_ALL)) << "a mouse event is no key";
    queue.push(key(KEY_CANCEL_ALL));  // the third waiting event, past the end of the ring
    EXPECT_TRUE(queue.has_key(KEY_CANCEL_ALL));
    EXPECT_TRUE(queue.has_key(KEY_F9));
    queue.clear();
    EXPECT_FALSE(queue.has_key(KEY_CANCEL_ALL));
}

TEST(EventQueue, AFullQueueRefusesAnEventAtEitherEnd) {
    EventQueue queue = queue_from_slot(5);
    for (std::size_t i = 0; i < EventQueue::CAPACITY; ++i)
        ASSERT_TRUE(queue.push(key(static_cast<std::uint16_t>(i + 1))));
    EXPECT_FALSE(queue.push(key(KEY_ESC)));
    EXPECT_FALSE(queue.push_front(key(KEY_ESC)));
    ASSERT_EQ(queue.size(), EventQueue::CAPACITY);
    EXPECT_EQ(queue.front(), key(1));
    EXPECT_EQ(queue.back(), key(static_cast<std::uint16_t>(EventQueue::CAPACITY)));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.push_front(key(KEY_ESC)));
    EXPECT_EQ(queue.front(), key(KEY_ESC));
}

}  // namespace
