// Add, Edit, Delete and Undo at their limits: full lists, an edit that changes nothing or is
// not confirmed, and Ctrl+C through nested dialogs.

#include <algorithm>
#include <functional>
#include <string>

#include "line_fixture.h"
#include "shop_screen_fixture.h"
#include "shoplog/closeout.h"
#include "shoplog/entry_validation.h"
#include "shoplog/line_operations.h"
#include "tui/events.h"

namespace shoplog::screen_testing {
namespace {

using platform::ScriptExhausted;
using testing::append_line;
using testing::fill_list;

bool screen_shows(const testing_support::ScreenFixture& f, std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
        if (f.row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

// The key codes still queued, oldest first.
std::vector<std::uint16_t> queued_keys(const tui::Tui& ui) {
    std::vector<std::uint16_t> keys;
    const tui::EventQueue& queue = ui.events.queue;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue.at(i).ev_type == tui::EventType::key) keys.push_back(queue.at(i).ev_code);
    }
    return keys;
}

class LineDialogsTest : public ShopScreenTest {};

TEST_F(LineDialogsTest, AddWithAHundredLinesShowsTheLimitUntilEsc) {
    fill_list(log.in_shop_lines);
    show_panes();
    f.term.type("y");
    f.term.key(tui::KEY_ENTER);
    f.term.key(tui::KEY_ESC);
    add_veh(screens);
    EXPECT_TRUE(f.term.script_done());
    EXPECT_EQ(log.in_shop_lines.count, MAX_LINES);
    EXPECT_TRUE(log.data_saved);
    const std::string rows[] = {
        "YOU BETTER GET SOME TRUCKS BACK INTO SERVICE", "BEFORE YOU BRING ANY MORE IN TO THE SHOP",
        "100 line maximum... If you really need more contact the Wexmoor GRG"};
    for (int i = 0; i < 3; ++i) {
        const std::string row = f.row(2 + i);
        const std::size_t at = row.find(rows[i]);
        ASSERT_NE(at, std::string::npos) << rows[i];
        // Centred in the panel of columns 2 to 79: as many blanks on either side, give or take one.
        const std::size_t right = 79 - (at + rows[i].size());
        EXPECT_LE(at > right ? at - right : right - at, 2u) << rows[i];
    }
}

// No room in the list the line would go to: the clerk is told, and nothing moves.
TEST_F(LineDialogsTest, FullTargetListRefusesCompleteAndRestore) {
    struct Case {
        const char* what;
        std::function<void(ShopWorld&)> fill;
        std::function<void(ShopScreens&)> run;
        const char* notice;
    };
    const Case cases[] = {
        {.what = "complete",
         .fill =
             [](ShopWorld& w) {
                 append_line(w.log.in_shop_lines, {.vehicle_number = "1234567"});
                 fill_list(w.log.completed_lines);
             },
         .run = [](ShopScreens& s) { complete_line(s); },
         .notice = "The completed list already holds 100 vehicles."},
        {.what = "restore",
         .fill =
             [](ShopWorld& w) {
                 fill_list(w.log.in_shop_lines);
                 append_line(w.log.completed_lines, {.vehicle_number = "1234567"});
             },
         .run = [](ShopScreens& s) { restore_line(s); },
         .notice = "The in-shop list already holds 100 vehicles."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld w;
        c.fill(w);
        w.show_panes();
        const int in_shop = w.log.in_shop_lines.count;
        const int completed = w.log.completed_lines.count;
        EXPECT_THROW(c.run(w.screens), ScriptExhausted);
        EXPECT_TRUE(screen_shows(w.f, c.notice));
        EXPECT_EQ(w.f.tone_frequencies(), std::vector<unsigned>{440});
        EXPECT_EQ(w.log.in_shop_lines.count, in_shop);
        EXPECT_EQ(w.log.completed_lines.count, completed);
        EXPECT_TRUE(w.log.data_saved);
    }
}

TEST_F(LineDialogsTest, EditKeepsTheLineUnlessConfirmed) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;  // after the form starts in Station ID
        std::string station;
        bool saved;
        bool script_done;
    };
    const std::uint16_t Y = platform::key_for_char('y');
    const std::uint16_t N = platform::key_for_char('n');
    const std::uint16_t Z = platform::key_for_char('z');
    const Case cases[] = {
        {.what = "nothing changed: no question",
         .keys = {tui::KEY_ENTER},
         .station = "EAST",
         .saved = true,
         .script_done = true},
        {.what = "changed, Esc at the question",
         .keys = {Z, tui::KEY_ENTER, tui::KEY_ESC},
         .station = "EAST",
         .saved = true,
         .script_done = true},
        {.what = "changed, No and No",
         .keys = {Z, tui::KEY_ENTER, N, N},
         .station = "EAST",
         .saved = true,
         .script_done = true},
        {.what = "changed, Yes",
         .keys = {Z, tui::KEY_ENTER, Y},
         .station = "EASTZ",
         .saved = false,
         .script_done = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "EAST", .days_in_shop = "  1"});
        append_line(w.log.in_shop_lines, {.station_id = "AAA", .days_in_shop = "  9"});
        w.show_panes();
        for (std::uint16_t k : c.keys)
            w.f.term.key(k);
        edit_line(w.screens, w.upper);
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[0].station_id)), c.station);
        EXPECT_EQ(w.log.data_saved, c.saved);
        EXPECT_EQ(w.f.term.script_done(), c.script_done);
        // An edited line keeps its place, even out of order.
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[1].station_id)), "AAA");
    }
}

// The completion time offers the time the dialog opened; F9 puts in the time now, and the
// line below shows the question on the dialog's field row, just below the selected line.
TEST_F(LineDialogsTest, CompletionTimeTakesF9AsTheTimeNow) {
    append_line(log.in_shop_lines, {.station_id = "EAST", .vehicle_number = "200"});
    show_panes();
    f.term.type("1");
    f.term.advance(6555);  // six minutes: 12:52:54
    f.term.key(platform::KEY_F9);
    EXPECT_THROW(complete_line(screens), ScriptExhausted);
    EXPECT_NE(f.row(8).find("Delete EAST Vehicle 200 at [1286]"), std::string::npos);

    ShopWorld w;
    append_line(w.log.in_shop_lines, {.station_id = "EAST", .vehicle_number = "200"});
    w.show_panes();
    w.f.term.type("1");
    w.f.term.advance(6555);
    w.f.term.key(platform::KEY_F9);
    w.f.term.key(tui::KEY_ENTER);
    complete_line(w.screens);
    ASSERT_EQ(w.log.completed_lines.count, 1);
    EXPECT_EQ(std::string(slot_text(w.log.completed_lines[0].completion_time)), "1286");
    EXPECT_EQ(tui::list_count(w.upper), 0);
    EXPECT_EQ(tui::list_count(w.lower), 1);
}

// Ctrl+C closes every dialog on the way back to the main loop, changing nothing, and leaves
// the cancel for the main loop (which sounds it).
TEST_F(LineDialogsTest, CtrlCLeavesNestedDialogsWithNothingChanged) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;
        std::function<void(ShopScreens&)> run;
    };
    const std::uint16_t X = platform::key_for_char('x');
    auto keys_then = [](std::string_view text, std::vector<std::uint16_t> more) {
        std::vector<std::uint16_t> keys;
        for (char c : text)
            keys.push_back(platform::key_for_char(c));
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::uint16_t TAB = tui::KEY_TAB;
    const Case cases[] = {
        {.what = "form, then Is Information OK",
         .keys = {X, tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { add_veh(s); }},
        {.what = "refused date in the form",
         .keys = keys_then("x", {TAB, TAB, TAB, TAB, TAB, TAB, platform::key_for_char('2'),
                                 platform::key_for_char('/'), platform::key_for_char('3'),
                                 platform::key_for_char('0'), tui::KEY_CTRL_C}),
         .run = [](ShopScreens& s) { add_veh(s); }},
        {.what = "edit form and its question",
         .keys = {X, tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { edit_line(s, s.in_shop_pane); }},
        {.what = "completion time",
         .keys = {tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { complete_line(s); }},
        {.what = "undo question",
         .keys = {tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { restore_line(s); }},
        {.what = "employee question, then the confirmation",
         .keys = {tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { EXPECT_FALSE(daily_closeout(s)); }},
        {.what = "adjust days",
         .keys = {tui::KEY_CTRL_C},
         .run = [](ShopScreens& s) { EXPECT_FALSE(adjust_days(s)); }},
        {.what = "sort menu",
         .keys = {tui::KEY_CTRL_C},
         .run =
             [](ShopScreens& s) {
                 EXPECT_FALSE(sort_list(s, tui::TextPosition{4, 44}, s.in_shop_pane));
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld w;
        append_line(w.log.in_shop_lines,
                    {.station_id = "EAST", .employee = "JONES", .days_in_shop = "  2"});
        append_line(w.log.in_shop_lines, {.station_id = "AAA", .days_in_shop = "  1"});
        append_line(w.log.completed_lines, {.station_id = "WEST", .completion_time = "1200"});
        w.show_panes();
        const std::string before = w.dir.listing();
        for (std::uint16_t k : c.keys)
            w.f.term.key(k);
        c.run(w.screens);
        EXPECT_TRUE(w.f.term.script_done());
        EXPECT_EQ(w.log.in_shop_lines.count, 2);
        EXPECT_EQ(w.log.completed_lines.count, 1);
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[0].station_id)), "EAST");
        EXPECT_EQ(std::string(slot_text(w.log.in_shop_lines[0].employee)), "JONES");
        EXPECT_EQ(w.log.day_offset, 0);
        EXPECT_TRUE(w.log.data_saved);
        EXPECT_EQ(w.dir.listing(), before);
        EXPECT_EQ(tui::saved_region_depth(w.f.ui), 0u);
        // The cancel is still queued for the main loop (the test below: nothing in front of
        // it once a preselected field has put its key back).
        const std::vector<std::uint16_t> left = queued_keys(w.f.ui);
        EXPECT_NE(std::find(left.begin(), left.end(), tui::KEY_CANCEL_ALL), left.end());
        for (std::uint16_t code : left)
            EXPECT_TRUE(code == tui::KEY_CANCEL_ALL || code == tui::KEY_ESC);
    }
}

// The field editor's preselection puts the Esc that Ctrl+C became back in front of the queue,
// ahead of the cancel, so the main loop gets only the cancel and beeps once.
TEST_F(LineDialogsTest, CtrlCInTheCompletionTimeLeavesOnlyTheCancel) {
    append_line(log.in_shop_lines, {.station_id = "EAST"});
    show_panes();
    f.term.key(tui::KEY_CTRL_C);
    complete_line(screens);
    EXPECT_EQ(queued_keys(f.ui), std::vector<std::uint16_t>{tui::KEY_CANCEL_ALL});
}

}  // namespace
}  // namespace shoplog::screen_testing
