// An event put back in front of the queue is read before everything queued behind it, also
// across the end of the ring; a full queue keeps what it has.

#include <gtest/gtest.h>

#include <vector>

#include "support/screen_fixture.h"
#include "tui/events.h"
#include "tui/tui.h"

namespace {

using testing_support::key_event;
using testing_support::ScreenFixture;
using namespace tui;

TEST(EventUnget, ThePutBackEventComesBeforeTheQueuedOnesInReverseOrderOfPutting) {
    // From the ring's first slot the put-back events wrap below it; from its last slot the
    // pushed event wraps past the end.
    for (std::size_t start : {std::size_t{0}, EventQueue::SLOTS - 1}) {
        ScreenFixture f;
        for (std::size_t i = 0; i < start; ++i) {
            f.ui.events.queue.push(key_event(KEY_HOME));
            f.ui.events.queue.pop_front();
        }
        f.term.key(KEY_UP);  // typed: read after everything queued
        push_event(f.ui, key_event(KEY_F9));
        unget_event(f.ui, key_event(KEY_ESC));
        unget_event(f.ui, key_event(KEY_DELETE));
        EXPECT_EQ(f.drain_events(), (std::vector<Event>{key_event(KEY_DELETE), key_event(KEY_ESC),
                                                        key_event(KEY_F9), key_event(KEY_UP)}))
            << start;
    }
}

TEST(EventUnget, AFullQueueDropsThePutBackEvent) {
    ScreenFixture f;
    std::vector<Event> queued;
    for (std::size_t i = 0; i < EventQueue::CAPACITY; ++i) {
        queued.push_back(key_event(static_cast<std::uint16_t>(letter_key('a') + i)));
        push_event(f.ui, queued.back());
    }
    unget_event(f.ui, key_event(KEY_ESC));
    EXPECT_EQ(f.drain_events(), queued);
}

}  // namespace
