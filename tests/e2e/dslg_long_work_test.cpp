// Long work in the real DSLG in a pseudo-terminal: a word search over a history file read
// slowly (every read of the file waits, as over a slow network share) shows the busy box, the
// blinking title and the clock as it runs, with few bytes for them; a SIGTERM in the middle
// of it ends DSLG within a second with the unsaved lists kept in the recovery files.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>

#include "dslg_in_terminal.h"
#include "shoplog/closeout.h"
#include "shoplog/recovery_files.h"
#include "support/dslg_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DataFiles;
using testing_support::Dslg;
using testing_support::in_shop_file;
using testing_support::LineFields;
using testing_support::PtyTerminal;
using testing_support::today_mm_dd;

// Each read of a data file waits this long: a history file of HISTORY_PIECES pieces of the
// reader then takes about three seconds to search.
constexpr char READ_DELAY[] = "DSLG_TEST_READ_DELAY_US=100000";
constexpr std::size_t HISTORY_BYTES = 30 * 256 * 1024;

// Day after day of closeouts, and last a day with the one vehicle the test looks for.
std::string long_history() {
    auto block = [](const char* vehicle, const char* reason, const char* date) {
        shoplog::LineList completed;
        completed.lines[0] = std::make_unique<shoplog::VehicleLine>(testing_support::make_line(
            {"WEST", "JONES", vehicle, "", "", "", "", "03/08", "0700", "  2", reason, "1125"}));
        completed.count = 1;
        return shoplog::history_block(completed, date);
    };
    const std::string day = block("300", "TOW", "03/09/96");
    std::string history;
    history.reserve(HISTORY_BYTES + 2 * day.size());
    while (history.size() < HISTORY_BYTES)
        history += day;
    history += block("900", "LASTONE", "03/10/96");
    return history;
}

PtyTerminal::Options slow_reads(const testing_support::ScratchDirectory& temp) {
    PtyTerminal::Options options;
    options.environment = {READ_DELAY, "TEMP=" + temp.path().string()};
    return options;
}

// The day's in-shop lines were stored with a count the start-up recount changes: unsaved.
struct SlowHistory {
    SlowHistory()
        : dslg(DataFiles{{"DSLG.DAT",
                          in_shop_file({LineFields{"NORTH", "", "100", "", "", "", "",
                                                   today_mm_dd(), "0800", "  5", "BRAKES"}})},
                         {"DSLGDEL.DAT", long_history()}},
               {}, "Location", slow_reads(temp)) {}

    // Search, Search Past DSLG, Match Word for the word; true once the search runs.
    bool start_word_search(const std::string& word) {
        dslg.term.send("\x1bs");  // Alt+S, the Search menu
        if (!dslg.term.wait_for_text("Search Past DSLG")) return false;
        dslg.term.send("p");
        if (!dslg.term.wait_for_text("Match Word", 10s)) return false;
        dslg.term.send("m");
        if (!dslg.term.wait_for_text("Search for")) return false;
        dslg.term.send(word + "\r");
        return dslg.term.wait_for_text("Please Wait...", 10s);
    }
    std::string clock() const { return dslg.term.row_text(1).substr(1, 8); }

    testing_support::ScratchDirectory temp;
    Dslg dslg;
};

TEST(DslgLongWork, ASlowSearchShowsTheBoxTheBlinkingTitleAndTheClockAsItRuns) {
    SlowHistory h;
    ASSERT_TRUE(h.dslg.started) << h.dslg.term.screen_text();
    ASSERT_TRUE(h.start_word_search("LASTONE")) << h.dslg.term.screen_text();
    const std::size_t bytes_at_start = h.dslg.term.output().size();
    const auto started = std::chrono::steady_clock::now();

    // The title on row 1, blinking: found cell by cell (the band's blocks are wider in UTF-8).
    ASSERT_NE(h.dslg.term.row_text(1).find(" Searching... "), std::string::npos)
        << h.dslg.term.screen_text();
    int title_col = 0;
    for (int col = 1; col <= 80 && title_col == 0; ++col) {
        if (h.dslg.term.cell(1, col).text == "S" && h.dslg.term.cell(1, col + 1).text == "e")
            title_col = col;
    }
    ASSERT_GT(title_col, 0);
    EXPECT_TRUE(h.dslg.term.cell(1, title_col).blink);
    EXPECT_TRUE(h.dslg.term.cell(1, title_col + 8).blink);

    // The shade line grows and the clock moves on while the box is up.
    const std::string first_clock = h.clock();
    ASSERT_TRUE(h.dslg.term.wait_until(
        [&] { return h.dslg.term.row_text(13).find("░░░░░") != std::string::npos; }, 10s))
        << h.dslg.term.screen_text();
    ASSERT_TRUE(h.dslg.term.wait_until([&] { return h.clock() != first_clock; }, 10s))
        << h.dslg.term.screen_text();
    EXPECT_TRUE(h.dslg.find("Please Wait...")) << "the clock moved during the search";

    ASSERT_TRUE(h.dslg.term.wait_for_text("1 Matches in", 20s)) << h.dslg.term.screen_text();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const double bytes = static_cast<double>(h.dslg.term.output().size() - bytes_at_start);
    // A frame a tick of a few cells, and the result viewer's page at the end.
    EXPECT_LT(bytes, 400 * took.count() + 4000) << "bytes for the progress: " << bytes;
    EXPECT_GT(took.count(), 1.5) << "the search was slow enough to watch";
}

TEST(DslgLongWork, TerminateDuringASlowSearchEndsKeepingTheLists) {
    SlowHistory h;
    ASSERT_TRUE(h.dslg.started) << h.dslg.term.screen_text();
    ASSERT_TRUE(h.start_word_search("LASTONE")) << h.dslg.term.screen_text();
    h.dslg.term.pump(300ms);
    ASSERT_TRUE(h.dslg.find("Please Wait...")) << "still searching";

    // Ends long before the search would have run through (its response time is measured
    // by bench/interrupt_response.sh).
    h.dslg.term.signal(SIGTERM);
    const std::optional<int> status = h.dslg.term.wait_exit(20s);
    ASSERT_TRUE(status) << h.dslg.term.screen_text();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_FALSE(h.dslg.term.alternate_screen()) << "the terminal is given back";
    EXPECT_TRUE(h.dslg.dir.has(shoplog::RECOVERY_IN_SHOP_FILE_NAME));
    EXPECT_TRUE(h.dslg.dir.has(shoplog::RECOVERY_COMPLETED_FILE_NAME));
}

}  // namespace
