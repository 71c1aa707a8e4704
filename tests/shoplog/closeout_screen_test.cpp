// Daily Close & Save at its screens: the Employee questions answered every way, the
// confirmation, a closeout without completed lines, and a history file that cannot be written.

#include <string>
#include <vector>

#include "line_fixture.h"
#include "shop_screen_fixture.h"
#include "shoplog/daily_backup.h"
#include "shoplog/dates.h"
#include "shoplog/pane_updates.h"
#include "tui/events.h"

namespace shoplog::screen_testing {
namespace {

using platform::ScriptExhausted;
using testing::append_line;

class CloseoutScreenTest : public ShopScreenTest {
  protected:
    void three_employees() {
        append_line(log.in_shop_lines,
                    {.station_id = "S1", .employee = "ANN", .date_in_shop = "01/20"});
        append_line(log.in_shop_lines, {.station_id = "S2", .date_in_shop = "01/20"});
        append_line(log.in_shop_lines,
                    {.station_id = "S3", .employee = "BOB", .date_in_shop = "01/20"});
        append_line(log.in_shop_lines,
                    {.station_id = "S4", .employee = "CY", .date_in_shop = "01/20"});
        update_days_in_shop(log.in_shop_lines, f.clock, 0);
        show_panes();
    }
    std::vector<std::string> employees() const {
        std::vector<std::string> out;
        for (int i = 0; i < log.in_shop_lines.count; ++i)
            out.emplace_back(slot_text(log.in_shop_lines[i].employee));
        return out;
    }
};

// Each answer script ends with Esc at the confirmation: what was cleared stays cleared in
// memory, nothing else changes and nothing is written.
TEST_F(CloseoutScreenTest, EmployeeQuestionsClearWhatIsAnswered) {
    struct Case {
        const char* answers;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"nnn", {"ANN", "", "BOB", "CY"}},
        {"yo", {"", "", "BOB", "CY"}},
        {"a", {"", "", "", ""}},
        {"na", {"ANN", "", "", ""}},
        {"\x1b", {"ANN", "", "BOB", "CY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "S1", .employee = "ANN"});
        append_line(w.log.in_shop_lines, {.station_id = "S2"});
        append_line(w.log.in_shop_lines, {.station_id = "S3", .employee = "BOB"});
        append_line(w.log.in_shop_lines, {.station_id = "S4", .employee = "CY"});
        w.show_panes();
        select_line(w.f.ui, w.upper, 2);
        for (const char* p = c.answers; *p; ++p)
            w.f.term.key(*p == '\x1b' ? tui::KEY_ESC : platform::key_for_char(*p));
        w.f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(daily_closeout(w.screens));
        std::vector<std::string> left;
        for (int i = 0; i < 4; ++i)
            left.emplace_back(slot_text(w.log.in_shop_lines[i].employee));
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(w.f.term.script_done());
        EXPECT_EQ(w.upper.lw_index, 2);  // the selection is back where it was
        EXPECT_EQ(w.log.day_offset, 0);
        EXPECT_EQ(w.dir.listing(), "");
    }
}

TEST_F(CloseoutScreenTest, EachQuestionSelectsItsLineAndStandsBelowIt) {
    three_employees();
    f.term.type("n");
    EXPECT_THROW(daily_closeout(screens), ScriptExhausted);
    // The second question, about BOB on the third line (row 8); its box starts on row 9.
    EXPECT_EQ(upper.lw_index, 2);
    EXPECT_EQ(f.attr(8, 1), SELECTED_LINE);
    EXPECT_NE(f.row(9).find("┌"), std::string::npos);
    EXPECT_NE(f.row(10).find("Clear \"BOB\" from Employee field?"), std::string::npos);
    EXPECT_NE(f.row(12).find("Yes"), std::string::npos);
    EXPECT_NE(f.row(12).find("None"), std::string::npos);
    EXPECT_NE(f.row(1).find("Closeout: Clear Employee field"), std::string::npos);
}

TEST_F(CloseoutScreenTest, WithoutCompletedLinesTheHistoryIsUntouchedAndTheDayMovesOn) {
    dir.put("DSLGDEL.DAT", "Completed on 01/21/96:\r\n");
    three_employees();
    f.term.type("o");
    f.term.key(tui::KEY_ENTER);
    EXPECT_TRUE(daily_closeout(screens));
    EXPECT_EQ(dir.get("DSLGDEL.DAT"), "Completed on 01/21/96:\r\n");
    EXPECT_EQ(log.day_offset, 1);
    EXPECT_EQ(std::string(slot_text(log.in_shop_lines[0].days_in_shop)), "  4");
    EXPECT_EQ(dir.get("DSLG.DAT").size(), 4 * IN_SHOP_RECORD_SIZE);
    EXPECT_EQ(dir.get("DSLGDV.DAT"), "");
    EXPECT_TRUE(log.data_saved);
    EXPECT_EQ(f.tone_frequencies(), std::vector<unsigned>{});
}

// After the confirmation, and before anything is written, the closeout asks whether the
// data files may be written (another program may have saved them); on no it writes nothing.
TEST_F(CloseoutScreenTest, AskedAfterTheConfirmationWhetherTheFilesMayBeWritten) {
    append_line(log.in_shop_lines, {.station_id = "S1", .date_in_shop = "01/20"});
    append_line(log.completed_lines, {.station_id = "DONE", .completion_time = "1350"});
    show_panes();
    f.term.key(tui::KEY_ESC);  // cancelled at the confirmation: not asked
    EXPECT_FALSE(daily_closeout(screens));
    EXPECT_EQ(write_questions, 0);

    may_write = false;
    f.term.key(tui::KEY_ENTER);
    EXPECT_FALSE(daily_closeout(screens));
    EXPECT_EQ(write_questions, 1);
    EXPECT_EQ(dir.listing(), "") << "no history, no data files";
    EXPECT_EQ(log.completed_lines.count, 1);
    EXPECT_EQ(log.day_offset, 0);
}

// The history append fails: the write error, then the notice; the completed line stays in
// its pane and in the completed file, to be closed out another day.
TEST_F(CloseoutScreenTest, FailedHistoryWriteKeepsTheCompletedLines) {
    append_line(log.in_shop_lines, {.station_id = "S1", .date_in_shop = "01/20"});
    append_line(log.completed_lines, {.station_id = "DONE", .completion_time = "1350"});
    show_panes();
    // Write 0 is the daily backup's marker (there are no data files yet to copy); write 1
    // is the history block.
    files.fail_write = [](std::uint64_t index) { return index == 1; };
    f.term.key(tui::KEY_ENTER);
    EXPECT_THROW(daily_closeout(screens), ScriptExhausted);
    bool notice = false;
    for (int r = 1; r <= 25; ++r)
        notice = notice || f.row(r).find("Could not write the history file") != std::string::npos;
    EXPECT_TRUE(notice);

    ShopWorld w;
    append_line(w.log.in_shop_lines, {.station_id = "S1", .date_in_shop = "01/20"});
    VehicleLine* done =
        append_line(w.log.completed_lines, {.station_id = "DONE", .completion_time = "1350"});
    w.show_panes();
    w.files.fail_write = [](std::uint64_t index) { return index == 1; };
    w.f.term.key(tui::KEY_ENTER);
    w.f.term.key(tui::KEY_ESC);  // dismisses the notice
    EXPECT_TRUE(daily_closeout(w.screens));
    EXPECT_EQ(w.reporter.write_errors, std::vector<std::string>{"DSLGDEL.DAT"});
    ASSERT_EQ(w.log.completed_lines.count, 1);
    EXPECT_EQ(tui::list_count(w.lower), 1);
    EXPECT_EQ(w.f.text(LOWER_TOP, 1, 4), "DONE");
    EXPECT_EQ(w.dir.get("DSLGDV.DAT"),
              std::string(reinterpret_cast<const char*>(done), COMPLETED_RECORD_SIZE));
    EXPECT_EQ(w.dir.get("DSLGDEL.DAT"), "");
    EXPECT_EQ(w.log.day_offset, 1);
}

// The backup before the closeout fails (a full disk): the clerk is asked; No leaves every
// file and the form as they were, Yes closes out without a backup.
TEST_F(CloseoutScreenTest, AFailedBackupAsksWhetherToCloseOutAnyway) {
    for (const char answer : {'n', 'y'}) {
        ShopWorld w;
        append_line(w.log.in_shop_lines, {.station_id = "S1", .date_in_shop = "01/20"});
        append_line(w.log.completed_lines, {.station_id = "DONE", .completion_time = "1350"});
        w.show_panes();
        w.dir.put("DSLGDEL.DAT", "Completed on 01/21/96:\r\n");
        // The copy of the history is the first write.
        w.files.fail_write = [](std::uint64_t index) { return index == 0; };
        w.f.term.key(tui::KEY_ENTER);
        EXPECT_THROW(daily_closeout(w.screens), ScriptExhausted);
        std::string box;
        for (int r = 1; r <= 25; ++r)
            box += w.f.row(r) + "\n";
        EXPECT_NE(box.find("The daily backup could not be made:"), std::string::npos) << box;
        EXPECT_NE(box.find("Could not write the copy of DSLGDEL.DAT (disk full?)"),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find("Close out anyway, without a backup?"), std::string::npos) << box;

        ShopWorld again;
        append_line(again.log.in_shop_lines, {.station_id = "S1", .date_in_shop = "01/20"});
        append_line(again.log.completed_lines, {.station_id = "DONE", .completion_time = "1350"});
        again.show_panes();
        again.dir.put("DSLGDEL.DAT", "Completed on 01/21/96:\r\n");
        again.files.fail_write = [](std::uint64_t index) { return index == 0; };
        again.f.term.key(tui::KEY_ENTER);
        again.f.term.type(std::string(1, answer));
        const bool closed = daily_closeout(again.screens);
        const std::string history = again.dir.get("DSLGDEL.DAT");
        if (answer == 'n') {
            EXPECT_FALSE(closed);
            EXPECT_EQ(history, "Completed on 01/21/96:\r\n");
            EXPECT_EQ(again.log.completed_lines.count, 1);
            EXPECT_EQ(again.log.day_offset, 0);
        } else {
            EXPECT_TRUE(closed);
            EXPECT_NE(history.find("DONE"), std::string::npos);
            EXPECT_EQ(again.log.completed_lines.count, 0);
        }
        EXPECT_TRUE(complete_backups(again.files).empty());
    }
}

}  // namespace
}  // namespace shoplog::screen_testing
