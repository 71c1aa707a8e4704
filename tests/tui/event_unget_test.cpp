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
    for (int start : {0, EVENT_QUEUE_SLOTS - 1}) {  // the second wraps below slot 0
        ScreenFixture f;
        f.ui.events.read_pos = f.ui.events.write_pos = start;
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
    for (int i = 0; i < EVENT_QUEUE_SLOTS - 1; ++i) {
        queued.push_back(key_event(static_cast<std::uint16_t>(letter_key('a') + i)));
        push_event(f.ui, queued.back());
    }
    unget_event(f.ui, key_event(KEY_ESC));
    EXPECT_EQ(f.drain_events(), queued);
}

}  // namespace
