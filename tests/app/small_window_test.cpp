// DSLG in an 80x24 window (a terminal's default size): the main screen and every box, dialog,
// the result viewer and the vehicle lookup open whole, their frames closed above the last
// row, on the demo shop's data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/dslg_session.h"
#include "tui/events.h"

namespace {

using testing_support::DslgSession;
using testing_support::session_options;

// Alt with a letter, the Alt key held as it is typed.
void alt(platform::HeadlessTerminal& t, char letter) {
    // The shift state goes along with the key code, as on a real keyboard, so code that watches
    // for a held Alt sees it too.
    t.key(platform::alt_letter_key(letter), platform::SHIFT_ALT);
}

// A box's top left corner without its bottom left corner below it in the same column: a
// box cut off by the screen's end. The text of the first such corner's row; empty if none.
std::string cut_off_box(const DslgSession& s, int rows) {
    // Single and double frames are matched separately, so a double bottom corner cannot close a
    // single box.
    const std::pair<std::string, std::string> corners[] = {{"┌", "└"}, {"╔", "╚"}};
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 80; ++c)
            for (const auto& [top, bottom] : corners) {
                if (s.text(r, c, 1) != top) continue;
                bool closed = false;
                // A corner at row 10 with its partner at row 15 is closed; with no partner down to
                // the last row, the result starts with "row 10: ". A top corner on the last row
                // itself has no rows below it and counts as cut off.
                for (int below = r + 1; below <= rows && !closed; ++below)
                    closed = s.text(below, c, 1) == bottom;
                if (!closed) return "row " + std::to_string(r) + ": " + s.row(r);
            }
    return "";
}

// One screen to open. The keys are queued on a fresh terminal before the program starts, so each
// entry begins at the main screen and does not depend on the entries before it. An empty shown
// text skips the text check and leaves the frame check.
struct Screen {
    const char* what;
    std::function<void(platform::HeadlessTerminal&)> keys;
    const char* shown;  // a text the screen must show
};

TEST(SmallWindow, EveryScreenFitsIn24Rows) {
    const Screen screens[] = {
        {.what = "main screen", .keys = [](auto&) {}, .shown = "Vehicles completed Today"},
        {.what = "help", .keys = [](auto& t) { t.key(tui::KEY_F1); }, .shown = ""},
        {.what = "file menu", .keys = [](auto& t) { alt(t, 'F'); }, .shown = "ReOpen"},
        {.what = "edit menu", .keys = [](auto& t) { alt(t, 'E'); }, .shown = "Add vehicle"},
        {.what = "search menu", .keys = [](auto& t) { alt(t, 'S'); }, .shown = "Search GLMS Data"},
        {.what = "sort menu", .keys = [](auto& t) { alt(t, 'O'); }, .shown = ""},
        {.what = "config menu",
         .keys = [](auto& t) { alt(t, 'C'); },
         .shown = "< Current Settings >"},
        {.what = "entry form", .keys = [](auto& t) { t.key(platform::KEY_F2); }, .shown = ""},
        {.what = "service code help",
         .keys =
             [](auto& t) {
                 // F1 gives help for the current field, so the three Tabs go to the service code
                 // first.
                 t.key(platform::KEY_F2);
                 t.keys({tui::KEY_TAB, tui::KEY_TAB, tui::KEY_TAB, tui::KEY_F1});
             },
         .shown = "Accident"},
        {.what = "entry form lookup",
         .keys =
             [](auto& t) {
                 t.key(platform::KEY_F2);
                 // Two Tabs reach the field for the number that Alt+V then looks up.
                 t.keys({tui::KEY_TAB, tui::KEY_TAB});
                 t.type("6502889");
                 alt(t, 'V');
             },
         .shown = ""},
        {.what = "completion time",
         .keys =
             [](auto& t) {
                 // Deleting a line asks for its completion time, and without Enter that box stays
                 // open to be examined.
                 t.keys({tui::KEY_DOWN, tui::KEY_DELETE});
             },
         .shown = ""},
        {.what = "adjust days",
         .keys =
             [](auto& t) {
                 alt(t, 'F');
                 t.type("d");
             },
         .shown = ""},
        {.what = "daily totals", .keys = [](auto& t) { t.key(platform::KEY_F5); }, .shown = ""},
        {.what = "print dialog",
         .keys =
             [](auto& t) {
                 alt(t, 'F');
                 t.type("p");
             },
         .shown = ""},
        {.what = "closeout",
         .keys =
             [](auto& t) {
                 alt(t, 'F');
                 t.type("c");
             },
         .shown = ""},
        {.what = "find",
         .keys =
             [](auto& t) {
                 alt(t, 'S');
                 t.type("f");
             },
         .shown = ""},
        {.what = "history search",
         .keys =
             [](auto& t) {
                 alt(t, 'S');
                 t.type("p");
             },
         .shown = ""},
        {.what = "history results",
         .keys =
             [](auto& t) {
                 alt(t, 'S');
                 // The \r is Enter, which starts the search. It looks for 100, the vehicle in the
                 // DSLGDEL.DAT written below, so there is a result for the viewer to show.
                 t.type("pm100\r");
             },
         .shown = ""},
        {.what = "vehicle lookup",
         .keys =
             [](auto& t) {
                 alt(t, 'S');
                 t.type("g");
             },
         .shown = ""},
        {.what = "printer port",
         .keys =
             [](auto& t) {
                 alt(t, 'C');
                 t.type("p");
             },
         .shown = ""},
        {.what = "tour end times",
         .keys =
             [](auto& t) {
                 alt(t, 'C');
                 t.type("e");
             },
         .shown = ""},
        {.what = "exit question",
         .keys =
             [](auto& t) {
                 // Enter accepts the completion time, so a line really is completed and the data
                 // is unsaved. Without that change Alt+X would have no reason to ask.
                 t.keys({tui::KEY_DOWN, tui::KEY_DELETE, tui::KEY_ENTER});
                 alt(t, 'X');
             },
         .shown = "Data has changed!"},
    };
    // DSLG_SOURCE_DIR comes from the build, so the demo data is found whatever directory the test
    // runs in.
    const std::filesystem::path demo = std::filesystem::path(DSLG_SOURCE_DIR) / "data/demo";
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        // A new session for each screen, 24 rows high, so that no box, focus or changed data
        // carries over from the one before.
        DslgSession s(session_options(24));
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            // Read in binary, so that line ends and padding bytes reach the session unchanged.
            std::ifstream in(entry.path(), std::ios::binary);
            s.put_data_file(entry.path().filename().string(),
                            std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // A history of one closed day with one record. Replacing 3 of the 77 blanks at offset 16
        // keeps the length at 77, so " 1200" always starts at offset 77.
        s.put_data_file("DSLGDEL.DAT", "Completed on 03/08/96:\r\n" +
                                           std::string(77, ' ').replace(16, 3, "100") +
                                           " 1200\r\n");
        screen.keys(s.term);
        // A program that had ended would leave no screen worth measuring, so this stops the test
        // at once.
        ASSERT_EQ(s.start(), std::nullopt) << "the program ended";
        // The whole screen goes into the failure messages, since a row number alone would not show
        // which box was cut off.
        std::string all;
        for (int r = 1; r <= 24; ++r)
            all += s.row(r) + "\n";
        EXPECT_EQ(cut_off_box(s, 24), "") << "\n" << all;
        if (*screen.shown) {
            EXPECT_TRUE(s.shows(screen.shown)) << "\n" << all;
        }
        // Makes sure that the key opened its real screen and not just a notice, which would fit in
        // 24 rows easily.
        EXPECT_FALSE(s.shows("is not available yet"));
    }
}

}  // namespace
