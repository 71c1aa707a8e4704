#pragma once
// The daily closeout without its screens: clearing Employee fields as the clerk answers,
// the block appended to the history file, the day advance and the save.

#include <functional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shoplog/data_files.h"
#include "shoplog/shop_log.h"

namespace shoplog {

inline constexpr char CLEAR_EMPLOYEE_TITLE[] = " Closeout: Clear Employee field ";
inline constexpr char CLOSEOUT_TITLE[] = " Daily Closeout ";
inline constexpr char CLOSEOUT_QUESTION[] = "Close out and Rewrite form KVDSLG?";

// --- Employee fields --------------------------------------------------------------------
enum class EmployeeAnswer { yes, no, all, none, cancel };

// The buttons of the Employee question: the code the message box returns and the label.
struct EmployeeButton {
    char code;
    std::string_view label;
};
inline constexpr EmployeeButton EMPLOYEE_BUTTONS[] = {
    {'Y', " `Yes "},
    {'N', "\t\t\t `No "},
    {'A', "\t\t\t `All "},
    {'O', "\t\t\t N`one "},
};

// The answer a button code stands for; Esc (0) and anything else cancel.
EmployeeAnswer employee_answer_for_button(int code);

// "Clear \"%s\" from Employee field?" for the line's employee.
std::string clear_employee_question(const VehicleLine& line);

// Goes through the in-shop lines in order; for each line with an employee asks `ask` (given
// the line's index), unless All was answered before. Yes clears that line's employee, All
// clears it and every later one without asking, None or cancel ends the questions. Returns
// how many fields were cleared.
int clear_employees(LineList& in_shop_lines,
                    const std::function<EmployeeAnswer(int index, const VehicleLine& line)>& ask);

// --- the history file -------------------------------------------------------------------
// One record line of the history file, without its line end: the line text, a blank, and the
// completion time right-aligned in four characters with zeros on the left (" " -> "000 ").
std::string history_record_line(const VehicleLine& line);

// The block a closeout appends: "Completed on MM/DD/YY:" and one record line per completed
// line in list order, each ending in CR LF. Empty when there are no completed lines.
std::string history_block(const LineList& completed_lines, std::string_view form_date);

// The configured history file name (never read past its slot).
std::string history_file_name(const config::ConfigRecord& config);

// --- the closeout -----------------------------------------------------------------------
enum class CloseoutStatus {
    closed,                // the completed lines are in the history file and left the form
    history_not_opened,    // the history file could not be opened: the lines stay
    history_write_failed,  // writing or flushing the block failed: the lines stay
};

struct CloseoutResult {
    CloseoutStatus status = CloseoutStatus::closed;
    // For the two failures: what the clerk is told, after the write error box.
    std::string message;
    int lines_written = 0;     // completed lines that went to the history
    bool files_saved = false;  // both data files written whole
};

// The notice for a failed history write, in short lines for a message box; the file name
// has a line of its own.
std::string history_kept_notice(std::string_view history_name);

// After the confirmation: appends the completed lines to the history file and flushes it to
// the disk before anything else changes, then drops them from the form; advances the form
// date by one day, recomputes the day counts and saves both data files. When the history
// block cannot be written whole the completed lines stay in the completed list and are saved
// there, so a crash or a failure can at worst repeat a block, never lose one; the write error
// box is shown for the history file. The form date of the block is the one before the advance.
CloseoutResult close_out_day(ShopLog& log, const config::ConfigRecord& config,
                             platform::Files& files, platform::Clock& clock,
                             DataFileReporter& reporter);

}  // namespace shoplog
