/*
 * Tests the closeout below its screens: the questions that clear employee fields, the text of a
 * history line, and the closing of a day. Closing appends the completed lines to the history under
 * a dated heading, empties their list, moves the day offset on by one and saves both data files.
 * When the history cannot be written, the completed lines must survive in memory and on disk,
 * though the day still moves on. The fixture works on real files in a scratch directory, with a
 * fixed clock and a reporter that records write errors.
 */
#include "shoplog/closeout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "line_fixture.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

using testing::append_line;

// Lists the employee texts in line order, with an empty string for a blank field, so one
// comparison covers the whole list.
std::vector<std::string> employees(const LineList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(slot_text(list[i].employee));
    return out;
}

// N stands for no, which is why none answers to O. A result of 0 means cancel.
TEST(EmployeeButtons, CodesGiveAnswers) {
    EXPECT_EQ(employee_answer_for_button('Y'), EmployeeAnswer::yes);
    EXPECT_EQ(employee_answer_for_button('N'), EmployeeAnswer::no);
    EXPECT_EQ(employee_answer_for_button('A'), EmployeeAnswer::all);
    EXPECT_EQ(employee_answer_for_button('O'), EmployeeAnswer::none);
    EXPECT_EQ(employee_answer_for_button(0), EmployeeAnswer::cancel);
    // Goes through the button table itself, so a button added there without an answer of its own
    // shows up here as a cancel.
    for (const EmployeeButton& b : EMPLOYEE_BUTTONS) {
        SCOPED_TRACE(b.code);
        EXPECT_EQ(employee_answer_for_button(b.code) == EmployeeAnswer::cancel, false);
    }
}

// Yes and no settle one line each. All clears the line asked about and every later one without
// asking again, while none keeps that line and the rest but does not restore what an earlier yes
// cleared.
TEST(ClearEmployees, AnswersDecideWhichFieldsAreCleared) {
    using A = EmployeeAnswer;
    struct Case {
        const char* name;
        std::vector<A> answers;
        std::vector<int> asked;  // indexes of the lines asked about
        std::vector<std::string> left;
    };
    // Line 1 has no employee and is never asked about.
    const Case cases[] = {
        {.name = "all at the first",
         .answers = {A::all},
         .asked = {0},
         .left = {"", "", "", "", ""}},
        {.name = "all at the second",
         .answers = {A::no, A::all},
         .asked = {0, 2},
         .left = {"AB", "", "", "", ""}},
        {.name = "no to every line",
         .answers = {A::no, A::no, A::no, A::no},
         .asked = {0, 2, 3, 4},
         .left = {"AB", "", "CD", "EF", "GH"}},
        {.name = "yes then none",
         .answers = {A::yes, A::none},
         .asked = {0, 2},
         .left = {"", "", "CD", "EF", "GH"}},
        {.name = "yes, no, yes, yes",
         .answers = {A::yes, A::no, A::yes, A::yes},
         .asked = {0, 2, 3, 4},
         .left = {"", "", "CD", "", ""}},
        {.name = "esc at the first",
         .answers = {A::cancel},
         .asked = {0},
         .left = {"AB", "", "CD", "EF", "GH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineList list;
        for (const char* e : {"AB", "", "CD", "EF", "GH"})
            append_line(list, {.employee = e});
        std::vector<int> asked;
        std::size_t next = 0;
        clear_employees(list, [&](int index, const VehicleLine& line) {
            asked.push_back(index);
            EXPECT_EQ(
                clear_employee_question(line),
                "Clear \"" + std::string(slot_text(line.employee)) + "\" from Employee field?");
            // Once the scripted answers run out the callback cancels, so a question too many
            // appears as an extra index in the asked list instead of a read past the end of the
            // answers.
            return next < c.answers.size() ? c.answers[next++] : A::cancel;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(employees(list), c.left);
    }
}

// Comparing the text alone would miss the stray byte, because the text ends at the terminator. The
// check therefore takes all six bytes by length.
TEST(ClearEmployees, ClearsAllSixBytes) {
    LineList list;
    VehicleLine* line = append_line(list, {.employee = "JQ"});
    line->employee[4] = 'Z';  // a stray byte behind the terminator
    EXPECT_EQ(clear_employees(list, [](int, const VehicleLine&) { return EmployeeAnswer::yes; }),
              1);
    EXPECT_EQ(std::string(line->employee, 6), std::string(6, '\0'));
}

TEST(HistoryRecordLine, CompletionTimeIsZeroPaddedOnTheLeft) {
    struct Case {
        const char* time;
        const char* ending;
    };
    // The time is filled with zeros to four characters, and a blank counts as a character: "930"
    // becomes "0930" and a single blank becomes "000 ". With 77 characters of pane text and a
    // separating blank that makes 77 + 1 + 4 = 82.
    const Case cases[] = {{"1350", " 1350"}, {" ", " 000 "}, {"", " 0000"}, {"930", " 0930"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.time << '"');
        auto line = testing::make_line({.vehicle_number = "42", .completion_time = c.time});
        const std::string text = history_record_line(*line);
        EXPECT_EQ(text.size(), 82u);
        EXPECT_EQ(text.substr(77), c.ending);
    }
}

// A damaged completed record, every slot full to its end without a terminator: the line is
// still the 77-character pane text, a blank and four characters of the time.
TEST(HistoryRecordLine, ADamagedRecordStillGivesAn82CharacterLine) {
    VehicleLine line{};
    // No byte of the record is a blank or a terminator, so the blank expected at position 77 has
    // to come from the formatting, and each slot has to be cut at its own width.
    std::memset(&line, '7', sizeof line);
    const std::string text = history_record_line(line);
    EXPECT_EQ(text.size(), 82u);
    EXPECT_EQ(text.substr(77), " 7777");
}

// A reporter that remembers what save_files and the closeout show.
struct RecordingReporter : DataFileReporter {
    void show_title(std::string_view title) override { titles.emplace_back(title); }
    void show_write_error(std::string_view name) override { write_errors.emplace_back(name); }
    std::vector<std::string> titles;
    std::vector<std::string> write_errors;
};

// Keeps the pieces a closeout needs, with one line in the shop and no completed lines until a test
// adds them.
class CloseoutTest : public ::testing::Test {
  protected:
    CloseoutTest() {
        config::set_default_configuration(config);
        // Starts as unsaved, so that finding it true afterwards shows the closeout saved the
        // files.
        log.data_saved = false;
        // 03/08 to 03/10 is 3 days with both ends counted, and the closeout's move to the next day
        // must make it 4.
        in_shop = append_line(log.in_shop_lines, {.station_id = "NORTH",
                                                  .vehicle_number = "1234567",
                                                  .date_in_shop = "03/08",
                                                  .days_in_shop = "  3",
                                                  .reason = "BRAKES"});
    }

    // One line has its fields filled and the other is nearly empty with a blank time, so the block
    // shows both the column layout and the zero padding.
    void complete_two_lines() {
        testing::LineFields done = testing::FULL_LINE;
        done.completion_time = "1350";
        append_line(log.completed_lines, done);
        append_line(log.completed_lines,
                    {.station_id = "EAST", .vehicle_number = "200", .completion_time = " "});
    }

    testing_support::ScratchDirectory dir;
    // Built from the path of dir, so dir must stay declared before it: members are initialized in
    // declaration order.
    platform::Files files{dir.path()};
    platform::FixedClock clock{platform::make_local_time(2026, 3, 10, 17, 0)};
    config::ConfigRecord config;
    RecordingReporter reporter;
    ShopLog log;
    VehicleLine* in_shop = nullptr;
};

// An array and not a pointer, so that sizeof less one for the terminator gives the length of the
// block. The field widths of the second line add up to 77, and the time part brings it to 82
// before the line end.
const char TWO_LINE_BLOCK[] =
    "Completed on 03/10/26:\r\n"
    "NORTHSIDE JQT   1234567 SM 7654321 8812 03/07 03/08 1350   3 BRAKES           1350\r\n"
    // The second line field by field: a station and a vehicle number, all else blank.
    "EAST      "
    "      "
    "200     "
    "   "
    "        "
    "     "
    "      "
    "      "
    "     "
    "    "
    "                "
    " 000 \r\n";

// Earlier history must stay in front of the new block, byte for byte.
TEST_F(CloseoutTest, AppendsTheBlockAndEmptiesTheCompletedList) {
    dir.put("DSLGDEL.DAT", "EARLIER BLOCK\r\n");
    complete_two_lines();

    const CloseoutResult result = close_out_day(log, config, files, clock, reporter);

    EXPECT_EQ(result.status, CloseoutStatus::closed);
    EXPECT_EQ(result.lines_written, 2);
    EXPECT_TRUE(result.files_saved);
    EXPECT_EQ(dir.get("DSLGDEL.DAT"), std::string("EARLIER BLOCK\r\n") + TWO_LINE_BLOCK);
    EXPECT_EQ(log.completed_lines.count, 0);
    EXPECT_EQ(dir.get("DSLGDV.DAT"), "");
    EXPECT_TRUE(reporter.write_errors.empty());
    // The form date moved on and the counts with it; both files were saved.
    EXPECT_EQ(log.day_offset, 1);
    EXPECT_EQ(slot_text(in_shop->days_in_shop), "  4");
    // Compared with the line as it stands after the closeout, not as the fixture made it.
    EXPECT_EQ(dir.get("DSLG.DAT"), std::string(reinterpret_cast<const char*>(in_shop), 78));
    EXPECT_TRUE(log.data_saved);
}

// The heading takes the clock's date plus the day offset. The clock stays at 10 March, so the
// first block says 03/10 with offset 0 and the second 03/11 with offset 1.
TEST_F(CloseoutTest, SecondCloseoutOfTheDayCarriesTomorrowsDate) {
    complete_two_lines();
    close_out_day(log, config, files, clock, reporter);
    append_line(log.completed_lines, {.vehicle_number = "9", .completion_time = "0800"});
    close_out_day(log, config, files, clock, reporter);
    const std::string history = dir.get("DSLGDEL.DAT");
    EXPECT_EQ(history.substr(0, sizeof TWO_LINE_BLOCK - 1), TWO_LINE_BLOCK);
    // The heading is 22 characters and a two-byte line end, hence 24.
    EXPECT_EQ(history.substr(sizeof TWO_LINE_BLOCK - 1, 24), "Completed on 03/11/26:\r\n");
    EXPECT_EQ(log.day_offset, 2);
}

// Not even a heading is written for an empty list, so no history file comes into being, but the
// day moves on and both data files are saved all the same.
TEST_F(CloseoutTest, WithoutCompletedLinesNothingIsAppended) {
    const CloseoutResult result = close_out_day(log, config, files, clock, reporter);
    EXPECT_EQ(result.status, CloseoutStatus::closed);
    EXPECT_EQ(result.lines_written, 0);
    EXPECT_FALSE(dir.has("DSLGDEL.DAT"));
    EXPECT_EQ(log.day_offset, 1);
    EXPECT_EQ(slot_text(in_shop->days_in_shop), "  4");
    EXPECT_TRUE(dir.has("DSLG.DAT"));
    EXPECT_TRUE(dir.has("DSLGDV.DAT"));
}

TEST_F(CloseoutTest, FailedHistoryWriteKeepsTheCompletedLines) {
    dir.put("DSLGDEL.DAT", "EARLIER BLOCK\r\n");
    complete_two_lines();
    // Remembered to show later that the list still holds the very same line, not a copy put back
    // after the failure.
    const VehicleLine* first = &log.completed_lines[0];
    // Only the first write fails, so the saves of the data files that follow can succeed.
    files.fail_write = [](std::uint64_t index) { return index == 0; };  // the history block

    const CloseoutResult result = close_out_day(log, config, files, clock, reporter);

    EXPECT_EQ(result.status, CloseoutStatus::history_write_failed);
    EXPECT_NE(result.message.find("DSLGDEL.DAT"), std::string::npos);
    EXPECT_EQ(result.lines_written, 0);
    EXPECT_EQ(reporter.write_errors, std::vector<std::string>{"DSLGDEL.DAT"});
    EXPECT_EQ(dir.get("DSLGDEL.DAT"), "EARLIER BLOCK\r\n");
    ASSERT_EQ(log.completed_lines.count, 2);
    EXPECT_EQ(&log.completed_lines[0], first);
    // The lines are saved again in the completed file, for another day's closeout.
    EXPECT_TRUE(result.files_saved);
    const std::string completed = dir.get("DSLGDV.DAT");
    ASSERT_EQ(completed.size(), 2 * COMPLETED_RECORD_SIZE);
    EXPECT_EQ(completed.substr(0, COMPLETED_RECORD_SIZE),
              std::string(reinterpret_cast<const char*>(first), COMPLETED_RECORD_SIZE));
    EXPECT_EQ(log.day_offset, 1);
}

// A file that cannot be opened has its own status, apart from a write that fails, but the
// completed lines are kept and saved in the same way.
TEST_F(CloseoutTest, HistoryFileThatCannotBeOpenedKeepsTheCompletedLines) {
    std::memset(config.history_file_name, 0, sizeof config.history_file_name);
    // These 15 bytes are the name without its terminator, which the zero fill above supplies.
    std::memcpy(config.history_file_name, "NO\\SUCH\\DIR.DAT", 15);
    complete_two_lines();

    const CloseoutResult result = close_out_day(log, config, files, clock, reporter);

    EXPECT_EQ(result.status, CloseoutStatus::history_not_opened);
    EXPECT_EQ(reporter.write_errors, std::vector<std::string>{"NO\\SUCH\\DIR.DAT"});
    EXPECT_EQ(log.completed_lines.count, 2);
    EXPECT_EQ(dir.get("DSLGDV.DAT").size(), 2 * COMPLETED_RECORD_SIZE);
}

// A name as long as its slot has no terminator, so reading must stop after 68 characters and not
// run on into whatever follows the slot.
TEST_F(CloseoutTest, HistoryNameFillingItsSlotIsReadToTheSlotEndOnly) {
    std::memset(config.history_file_name, 'H', sizeof config.history_file_name);
    EXPECT_EQ(history_file_name(config), std::string(68, 'H'));
}

}  // namespace
}  // namespace shoplog
