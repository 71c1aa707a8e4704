/*
 * Scripts keys, mouse reports, shift changes and passing ticks on a headless terminal, runs them
 * through the event layer and compares what comes out. Pushed events wait in the Tui's queue and
 * are read before anything scripted. A poll runs the idle tasks and shows the next event without
 * taking it; a wait takes it, sleeping between polls while there is none. The script has to be
 * laid down before the read: a wait that outlasts it ends in ScriptExhausted, which the sleep
 * tests use to stop after a known number of waits.
 */
#include "tui/events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "tui/tui.h"

namespace {

using testing_support::key_event;
using testing_support::ScreenFixture;
using namespace tui;

// The event expected for a mouse report. The code is 1 on the second press of a double click and 0
// otherwise.
Event mouse_event(int col, int row, unsigned buttons, std::uint16_t code = 0) {
    Event ev;
    ev.ev_type = EventType::mouse;
    ev.ev_code = code;
    ev.ev_col = static_cast<std::int16_t>(col);
    ev.ev_row = static_cast<std::int16_t>(row);
    ev.ev_buttons = static_cast<std::uint16_t>(buttons);
    return ev;
}

// The event expected when the shift state changes; flags of 0 mean that no shift key is down any
// more.
Event shift_event(std::uint8_t flags) {
    Event ev;
    ev.ev_type = EventType::shift;
    ev.ev_shift = flags;
    return ev;
}

// The two keys are scripted first and still come last, because reading empties the queue before it
// turns to the terminal.
TEST(Events, KeysComeInOrderAndPushedEventsFirst) {
    ScreenFixture f;
    f.term.keys({KEY_UP, letter_key('x')});
    Event command;
    command.ev_type = EventType::command;
    command.ev_code = 204;
    push_event(f.ui, command);
    push_event(f.ui, key_event(KEY_F9));
    EXPECT_EQ(f.drain_events(), (std::vector<Event>{command, key_event(KEY_F9), key_event(KEY_UP),
                                                    key_event(letter_key('x'))}));
}

// Two polls in a row must give the same event, so a caller can look ahead without losing it; once
// the wait has taken it, a third poll finds nothing.
TEST(Events, PollLeavesTheEventQueuedUntilWaitTakesIt) {
    ScreenFixture f;
    push_event(f.ui, key_event(KEY_HOME));
    Event ev;
    ASSERT_TRUE(poll_event(f.ui, ev));
    ASSERT_TRUE(poll_event(f.ui, ev));
    EXPECT_EQ(ev, key_event(KEY_HOME));
    EXPECT_EQ(wait_event(f.ui, ev), EventType::key);
    EXPECT_FALSE(poll_event(f.ui, ev));
}

// Each round pushes codes 1 to 16 and reads back 1 to 15. Reading moves the front of the ring on,
// so the next round starts at another slot and its events come to lie across the ring's end.
TEST(Events, QueueRingHoldsFifteenAndWraps) {
    ScreenFixture f;
    for (int round = 0; round < 3; ++round) {
        for (std::uint16_t i = 1; i <= 16; ++i)
            push_event(f.ui, key_event(i));
        Event ev;
        for (std::uint16_t i = 1; i <= 15; ++i) {
            ASSERT_EQ(wait_event(f.ui, ev), EventType::key);
            EXPECT_EQ(ev.ev_code, i) << "round " << round;
        }
        EXPECT_FALSE(poll_event(f.ui, ev)) << "the sixteenth was dropped, not wrapped over";
    }
}

// A default-constructed Event reads as quit, so an event pushed with its type left unset would be
// taken for one.
TEST(Events, QuitReadsAsZero) {
    ScreenFixture f;
    push_event(f.ui, Event{});
    Event ev;
    EXPECT_EQ(wait_event(f.ui, ev), EventType::quit);
}

// The Shift+Tab step names no flags; its event carries the right Shift because the step before it
// set that state. Five steps give five events, so the key adds no shift event of its own.
TEST(Events, ShiftAloneGivesTwoShiftEventsAndShiftedKeysCarryTheBit) {
    ScreenFixture f;
    f.term.shift(platform::SHIFT_LEFT);
    f.term.shift(0);
    f.term.shift(platform::SHIFT_RIGHT);
    f.term.key(KEY_SHIFT_TAB);
    f.term.shift(0);
    EXPECT_EQ(
        f.drain_events(),
        (std::vector<Event>{shift_event(platform::SHIFT_LEFT), shift_event(0),
                            shift_event(platform::SHIFT_RIGHT),
                            key_event(KEY_SHIFT_TAB, platform::SHIFT_RIGHT), shift_event(0)}));
}

TEST(Events, DoubleClickNeedsTheSecondPressWithinFiveTicks) {
    struct Case {
        std::uint32_t gap;
        std::uint16_t second_code;
    };
    // The limit is exclusive: after a gap of 4 ticks the second press has code 1, after a gap of 5
    // it is a plain press with code 0.
    const Case cases[] = {{1, 1}, {4, 1}, {5, 0}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        ScreenFixture f;
        f.term.mouse(10, 8, 0);  // the first mouse event sets the released flag
        f.term.mouse(10, 8, platform::MOUSE_LEFT);
        f.term.mouse(10, 8, 0);
        f.term.advance(c.gap);
        f.term.mouse(10, 8, platform::MOUSE_LEFT);
        // Five steps make four events, since the advance passes time without one: the opening
        // report, a press, its release and the second press.
        const std::vector<Event> events = f.drain_events();
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[1], mouse_event(10, 8, platform::MOUSE_LEFT, 0));
        EXPECT_EQ(events[2], mouse_event(10, 8, 0));
        EXPECT_EQ(events[3], mouse_event(10, 8, platform::MOUSE_LEFT, c.second_code));
    }
}

// No time passes between the two reports with the button down, so the timing alone would allow a
// double click; the missing release keeps the code at 0.
TEST(Events, PressWithoutReleaseIsNoDoubleClick) {
    ScreenFixture f;
    f.term.mouse(3, 3, 0);
    f.term.mouse(3, 3, platform::MOUSE_LEFT);
    f.term.mouse(4, 3, platform::MOUSE_LEFT);  // dragged, still held
    const std::vector<Event> events = f.drain_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], mouse_event(4, 3, platform::MOUSE_LEFT, 0));
}

// Stands in for the help screen: it counts the openings and takes exactly one event through a wait
// nested in the caller's. The hook holds a pointer to the recorder, so the recorder has to stay in
// place while events are read.
struct HelpRecorder {
    int opened = 0;
    std::vector<Event> seen_inside;  // what help's own wait took
    void install(Tui& ui) {
        ui.hooks.open_help = [this](Tui& inner) {
            ++opened;
            Event ev;
            wait_event(inner, ev);  // help closes on the next event
            seen_inside.push_back(ev);
        };
    }
};

// F1 is dealt with inside the wait: help opens, its nested wait takes the Esc, and the outer wait
// goes on to the q. The caller sees neither F1 nor Esc.
TEST(Events, F1OpensHelpAndMakesNoEvent) {
    ScreenFixture f;
    HelpRecorder help;
    help.install(f.ui);
    f.term.keys({KEY_F1, KEY_ESC, letter_key('q')});
    EXPECT_EQ(f.drain_events(), std::vector<Event>{key_event(letter_key('q'))});
    EXPECT_EQ(help.opened, 1);
    EXPECT_EQ(help.seen_inside, std::vector<Event>{key_event(KEY_ESC)});
}

TEST(Events, ClickOnTheHelpHintOpensHelpAndIsStillDelivered) {
    struct Case {
        int col;
        int row;
        bool opens;
    };
    // Columns 69 and 80 of row 1 lie on the hint; column 68 is one cell short of it and row 2 one
    // row below.
    const Case cases[] = {{69, 1, true}, {80, 1, true}, {68, 1, false}, {75, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        ScreenFixture f;
        HelpRecorder help;
        help.install(f.ui);
        f.term.mouse(40, 10, 0);
        f.term.mouse(c.col, c.row, platform::MOUSE_LEFT);
        // Scripted just where help opens to take it; in the other cases it would come out as a
        // third event and break the count.
        if (c.opens) f.term.key(KEY_ESC);  // closes help
        const std::vector<Event> events = f.drain_events();
        EXPECT_EQ(help.opened, c.opens ? 1 : 0);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1], mouse_event(c.col, c.row, platform::MOUSE_LEFT, 0));
    }
}

// Help opens on the press, not on the button being down: the second report lies on the hint too,
// but no release came before it.
TEST(Events, HeldButtonOnTheHintOpensHelpOnce) {
    ScreenFixture f;
    HelpRecorder help;
    help.install(f.ui);
    f.term.mouse(40, 10, 0);
    f.term.mouse(70, 1, platform::MOUSE_LEFT);
    f.term.key(KEY_ESC);
    f.term.mouse(71, 1, platform::MOUSE_LEFT);  // moved while held: no second help
    f.drain_events();
    EXPECT_EQ(help.opened, 1);
}

// Ctrl+C inside two nested dialogs: each sees Esc; the main loop then gets 0xFFFF once.
TEST(Events, CancelCascadesThroughNestedDialogs) {
    for (std::uint16_t cancel_key : {KEY_CTRL_C, KEY_CANCEL_ALL}) {
        ScreenFixture f;
        f.term.key(cancel_key);
        Event ev;
        // The flag tells the event layer who is reading. While it is false, one press of the
        // cancel key answers each wait with Esc, so two waits are served by a single scripted
        // step; setting it to true ends the cascade.
        f.ui.events.main_loop_waiting = false;
        wait_event(f.ui, ev);  // the inner dialog
        EXPECT_EQ(ev, key_event(KEY_ESC));
        wait_event(f.ui, ev);  // the outer dialog
        EXPECT_EQ(ev, key_event(KEY_ESC));
        f.ui.events.main_loop_waiting = true;
        const std::vector<Event> rest = f.drain_events();
        EXPECT_EQ(rest, std::vector<Event>{key_event(KEY_CANCEL_ALL)});
    }
}

// With the main loop reading there is no dialog to close, so the key is not turned into Esc or
// KEY_CANCEL_ALL and keeps its Ctrl flag.
TEST(Events, CtrlCAtTheMainLoopArrivesAsItself) {
    ScreenFixture f;
    f.ui.events.main_loop_waiting = true;
    f.term.key(KEY_CTRL_C, platform::SHIFT_CTRL);
    EXPECT_EQ(f.next_event(), key_event(KEY_CTRL_C, platform::SHIFT_CTRL));
}

TEST(Events, WaitKeyOrClickIgnoresMovesShiftsAndReleases) {
    ScreenFixture f;
    f.term.mouse(5, 5, 0);
    f.term.shift(platform::SHIFT_ALT);
    f.term.mouse(6, 5, 0);
    f.term.mouse(6, 5, platform::MOUSE_RIGHT);
    f.term.key(letter_key('z'));
    wait_key_or_click(f.ui);
    // The first call uses up four of the five steps: a move, a shift change, another move and the
    // right press. The key is left for the second call.
    EXPECT_EQ(f.term.steps_left(), 1u) << "the right press ended the wait";
    wait_key_or_click(f.ui);
    EXPECT_TRUE(f.term.script_done());
}

TEST(Events, WaitingSleepsATickAtATimeAndRunsTheIdleWorkOnEveryPoll) {
    ScreenFixture f;
    int feeds = 0;
    // A running background job keeps the clock task from drawing, which the last check relies on.
    f.ui.hooks.background_job = [] { return true; };
    f.ui.idle_tasks.push_back({.step = [&](Tui&) { ++feeds; },
                               .wake = [](Tui&) { return IdleWake{.tick = std::nullopt, .fd = 7}; },
                               .ask = {}});
    f.ui.idle_tasks.push_back(clock_task());
    f.term.advance(40);
    f.term.key(KEY_ENTER);
    const std::uint32_t start = f.clock.ticks();
    EXPECT_EQ(f.next_event(), key_event(KEY_ENTER));
    EXPECT_EQ(f.clock.ticks() - start, 40u) << "no idle waits were needed: the script advanced";
    // The sequence is poll, wait (40 ticks pass), poll, wait (Enter arrives), poll: two waits and
    // three polls, hence three feeds.
    EXPECT_EQ(f.term.wait_calls(), 2);
    EXPECT_EQ(feeds, 3) << "one feed per poll";
    EXPECT_EQ(f.term.last_extra_fd(), 7) << "the wait also wakes for the print port";
    EXPECT_EQ(f.text(1, 2, 8), "        ") << "no clock while printing";
}

// With nothing typed, a wait sleeps until the next thing due: the clock's next redraw, or
// while printing the port (a long sleep) or the next look at a busy printer (a tick). The
// headless display lets exactly the wait's timeout pass, so the ticks per wait show it.
TEST(Events, AnIdleWaitSleepsUntilTheNextThingDue) {
    // The longest sleep is given in seconds; the test needs it in whole ticks to compare with the
    // clock.
    const std::uint32_t longest = static_cast<std::uint32_t>(
        std::llround(LONGEST_SLEEP.count() * platform::TICKS_PER_SECOND));
    struct Case {
        const char* what;
        bool printing;
        int job_fd;          // the job's port to sleep on
        bool job_next_tick;  // the job looks again at the next tick
        std::uint32_t ticks_of_four_waits;
        int fd;
    } cases[] = {
        // 18.2 ticks a second: the first tick of each of the next four seconds.
        {"the clock once a second", false, -1, false, 73, -1},
        {"a port to sleep on", true, 7, false, 4 * longest, 7},
        {"a busy printer looked at every tick", true, -1, true, 4, -1},
        {"a job paused for paper: only the clerk", true, -1, false, 4 * longest, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three idle waits are let through and the fourth throws, so every case measures four
        // waits.
        ScreenFixture f({.idle_wait_limit = 3});
        f.ui.hooks.background_job = [&c] { return c.printing; };
        f.ui.idle_tasks.push_back({.step = {},
                                   .wake =
                                       [&c](Tui& ui) {
                                           // A default IdleWake asks for nothing, which leaves the
                                           // clock task alone to set the sleep. While printing,
                                           // the clock asks for nothing either, or the sleeps
                                           // would not reach their full length.
                                           if (!c.printing) return IdleWake{};
                                           if (c.job_next_tick)
                                               return IdleWake{.tick = ui.clock.ticks() + 1};
                                           return IdleWake{.tick = std::nullopt, .fd = c.job_fd};
                                       },
                                   .ask = {}});
        f.ui.idle_tasks.push_back(clock_task());
        const std::uint32_t start = f.clock.ticks();
        Event ev;
        EXPECT_THROW(wait_event(f.ui, ev), platform::ScriptExhausted);
        EXPECT_EQ(f.term.wait_calls(), 4);
        // Once a second at 18.2 ticks is 4 x 18.2 = 72.8, so the fourth second begins at tick 73;
        // a printer looked at every tick makes 4 x 1 = 4.
        EXPECT_EQ(f.clock.ticks() - start, c.ticks_of_four_waits);
        EXPECT_EQ(f.term.last_extra_fd(), c.fd);
        // The fourth wait throws after its ticks have passed, so no poll follows it and the text
        // is the one drawn after the third.
        if (!c.printing) {
            EXPECT_EQ(f.text(1, 2, 8), "12:46:57") << "redrawn at each wake-up";
        }
    }
}

// Idle tasks are the caller's: each poll runs one step of every task in the order they were
// registered, and a wait sleeps until the soonest tick a task asks for, on the first
// descriptor one gives.
TEST(Events, TheCallersIdleTasksRunOnEveryPollAndSetTheWaits) {
    ScreenFixture f({.idle_wait_limit = 0});
    std::vector<std::string> steps;
    const std::uint32_t start = f.clock.ticks();
    // Ticks in an IdleWake are absolute clock values, not delays, hence the start added to each.
    f.ui.idle_tasks.push_back({.step = [&](Tui&) { steps.push_back("stock"); },
                               .wake = [&](Tui&) { return IdleWake{.tick = start + 9}; },
                               .ask = {}});
    f.ui.idle_tasks.push_back({.step = [&](Tui&) { steps.push_back("scale"); },
                               .wake = [&](Tui&) { return IdleWake{.tick = start + 5, .fd = 8}; },
                               .ask = {}});
    // A task may leave out its step or its wake: this one has no say in the sleep, and the next
    // one adds no entry to the steps.
    f.ui.idle_tasks.push_back(
        {.step = [&](Tui&) { steps.push_back("tally"); }, .wake = {}, .ask = {}});
    f.ui.idle_tasks.push_back({.step = {},
                               .wake = [](Tui&) { return IdleWake{.tick = std::nullopt, .fd = 9}; },
                               .ask = {}});
    Event ev;
    EXPECT_FALSE(poll_event(f.ui, ev));
    EXPECT_EQ(steps, (std::vector<std::string>{"stock", "scale", "tally"}));
    // Of start + 9 and start + 5 the earlier wins, and of descriptors 8 and 9 the one registered
    // first, though the first task of all gives none.
    EXPECT_THROW(wait_for_input(f.ui), platform::ScriptExhausted);
    EXPECT_EQ(f.clock.ticks() - start, 5u) << "the soonest tick asked";
    EXPECT_EQ(f.term.last_extra_fd(), 8);
    EXPECT_EQ(f.text(1, 2, 8), "        ") << "no clock unless the caller registers it";
}

// A task's question (a printer's paper prompt) is asked where the program waits for input,
// never by a poll, which any busy loop may run; a wait that asked returns for a new poll.
TEST(Events, ATasksQuestionIsAskedByTheWaitNeverByThePoll) {
    ScreenFixture f({.idle_wait_limit = 0});
    bool pending = true;
    int asked = 0;
    // Returning true means that a question was put, so the wait returns at once; returning false
    // lets it sleep. The task has to clear its own pending state, or each wait would ask again.
    f.ui.idle_tasks.push_back({.step = {}, .wake = {}, .ask = [&](Tui&) {
                                   if (!pending) return false;
                                   pending = false;
                                   ++asked;
                                   return true;
                               }});
    Event ev;
    EXPECT_FALSE(poll_event(f.ui, ev));
    please_wait(f.ui, 1);
    please_wait(f.ui, 1);
    please_wait(f.ui, 0);
    EXPECT_EQ(asked, 0) << "neither a poll nor the busy box asks";
    const int waits = f.term.wait_calls();
    wait_for_input(f.ui);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.term.wait_calls(), waits) << "the wait that asked did not sleep";
    // With the question settled the wait goes to sleep, and the limit of 0 idle waits makes that
    // first sleep throw.
    EXPECT_THROW(wait_for_input(f.ui), platform::ScriptExhausted) << "nothing more: it sleeps";
    EXPECT_EQ(asked, 1);
}

// The caller's own due tick bounds the sleep even with no idle task registered; like a task's tick
// it is an absolute clock value.
TEST(Events, AWaitWithATickDueWakesAtThatTick) {
    ScreenFixture f({.idle_wait_limit = 0});
    const std::uint32_t start = f.clock.ticks();
    EXPECT_THROW(wait_for_input(f.ui, start + 3), platform::ScriptExhausted);
    EXPECT_EQ(f.clock.ticks() - start, 3u);
}

// The scripted press is used up without an event, and the Esc behind it still arrives. The pointer
// calls report false, so callers can tell that there is no pointer to work with.
TEST(Events, NoMouseMeansNoMouseEvents) {
    ScreenFixture f({.mouse = false});
    f.term.mouse(5, 5, platform::MOUSE_LEFT);
    f.term.key(KEY_ESC);
    EXPECT_EQ(f.drain_events(), std::vector<Event>{key_event(KEY_ESC)});
    int col = 0, row = 0;
    unsigned buttons = 0;
    EXPECT_FALSE(pointer_read(f.ui, col, row, buttons));
    EXPECT_FALSE(pointer_show(f.ui));
    EXPECT_FALSE(pointer_hide(f.ui));
    EXPECT_FALSE(pointer_move_to(f.ui, 1, 1));
}

TEST(Pointer, ShowAndHideRequestsPassOnlyWhenTheyChange) {
    ScreenFixture f;
    EXPECT_TRUE(pointer_hide(f.ui));  // initialises: reset shows the pointer (1), hide (2)
    pointer_hide(f.ui);
    pointer_hide(f.ui);
    // Three calls to hide have passed one request beyond the initial show, and the two calls to
    // show below add just one more: 1 + 1 + 1 = 3.
    EXPECT_EQ(f.ui.events.mouse.requests_passed, 2);
    EXPECT_FALSE(f.ui.events.mouse.show_requested);
    pointer_show(f.ui);
    pointer_show(f.ui);
    EXPECT_EQ(f.ui.events.mouse.requests_passed, 3);
    EXPECT_TRUE(f.ui.events.mouse.show_requested);
}

TEST(Pointer, PollReportsOnlyRealChanges) {
    ScreenFixture f;
    f.term.move_mouse(30, 12);  // where the pointer is before the first mouse operation
    int col = 0, row = 0;
    // The pointer stands at column 30, row 12 when the first poll sets it up. That position
    // becomes the state to compare with, so it is not reported as a move.
    unsigned buttons = 0;
    EXPECT_FALSE(pointer_poll(f.ui, col, row, buttons)) << "the state at start is no change";
    // A move made by the program counts as a change like one by the user: the next poll reports it
    // once, and the poll after that finds nothing new.
    pointer_move_to(f.ui, 1, 1);
    EXPECT_TRUE(pointer_poll(f.ui, col, row, buttons));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(pointer_poll(f.ui, col, row, buttons));
    // Reading, unlike polling, gives the present position whether or not it has changed.
    EXPECT_TRUE(pointer_read(f.ui, col, row, buttons));
    EXPECT_EQ(col, 1);
}

}  // namespace
