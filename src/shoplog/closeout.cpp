/*
 * Ends a shop day in the data rather than on the screen. The caller first runs clear_employees,
 * which gets its answers through a callback, and then close_out_day. That builds one text block
 * from the completed lines, appends it to the history file and empties the completed list once the
 * append has succeeded. The day advance and the save follow whether or not the history was
 * written, so lines that stayed are saved with the completed list.
 */
#include "shoplog/closeout.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "shoplog/dates.h"
#include "shoplog/line_format.h"

namespace shoplog {

EmployeeAnswer employee_answer_for_button(int code) {
    switch (code) {
        case 'Y':
            return EmployeeAnswer::yes;
        case 'N':
            return EmployeeAnswer::no;
        case 'A':
            return EmployeeAnswer::all;
        case 'O':
            return EmployeeAnswer::none;
        default:
            return EmployeeAnswer::cancel;
    }
}

std::string clear_employee_question(const VehicleLine& line) {
    std::string text = "Clear \"";
    text += slot_text(line.employee);
    text += "\" from Employee field?";
    return text;
}

int clear_employees(LineList& in_shop_lines,
                    const std::function<EmployeeAnswer(int index, const VehicleLine& line)>& ask) {
    bool clear_all = false;
    int cleared = 0;
    for (int i = 0; i < in_shop_lines.count; ++i) {
        VehicleLine& line = in_shop_lines[i];
        if (slot_text(line.employee).empty()) continue;
        if (!clear_all) {
            const EmployeeAnswer answer = ask(i, line);
            // Stopping here keeps the fields already cleared: after Yes, Yes, None the result is
            // 2.
            if (answer == EmployeeAnswer::none || answer == EmployeeAnswer::cancel) break;
            if (answer == EmployeeAnswer::no) continue;
            // Yes leaves this false, so the next employee is asked about again; after All, `ask`
            // is not called any more.
            clear_all = answer == EmployeeAnswer::all;
        }
        std::memset(line.employee, 0, sizeof line.employee);
        ++cleared;
    }
    return cleared;
}

std::string history_record_line(const VehicleLine& line) {
    std::string text = format_line(line);
    text += ' ';
    // Four characters at most, also when a damaged record's slot has no terminator: a record
    // line is 82 characters.
    const std::string_view time = slot_text(line.completion_time).substr(0, 4);
    // The zeros go in before the time, so "930" ends the record as "0930" and an empty slot gives
    // "0000".
    if (time.size() < 4) text.append(4 - time.size(), '0');
    text += time;
    return text;
}

std::string history_block(const LineList& completed_lines, std::string_view form_date) {
    if (completed_lines.count == 0) return {};
    std::string block = "Completed on ";
    block += form_date;
    block += ":\r\n";
    for (int i = 0; i < completed_lines.count; ++i) {
        block += history_record_line(completed_lines[i]);
        block += "\r\n";
    }
    return block;
}

std::string history_file_name(const config::ConfigRecord& config) {
    return std::string(config.history_file_name,
                       strnlen(config.history_file_name, sizeof config.history_file_name));
}

std::string history_kept_notice(std::string_view history_name) {
    std::string text = "Could not write the history file\n";
    text += history_name;
    text += "\nThe completed vehicles stay in the\ncompleted list for the next closeout.";
    return text;
}

namespace {

// Appends the block and flushes it to the disk; false when any step failed.
bool append_history(platform::OutputFile& out, std::string_view block) {
    const bool written = out.write(block) && out.ok() && out.sync();
    // commit() stands first so that it runs even when a write failed; the other way round, &&
    // would skip it.
    return out.commit() && written;
}

}  // namespace

CloseoutResult close_out_day(ShopLog& log, const config::ConfigRecord& config,
                             platform::Files& files, platform::Clock& clock,
                             DataFileReporter& reporter) {
    CloseoutResult result;
    if (log.completed_lines.count > 0) {
        const std::string name = history_file_name(config);
        const std::string block =
            history_block(log.completed_lines, form_date_text(clock, log.day_offset));
        // Measured before the file is opened and written, because the truncate below cuts back to
        // this length.
        const std::uint64_t length_before = files.length(name).value_or(0);
        std::unique_ptr<platform::OutputFile> out = files.open_append(name);
        if (!out) {
            result.status = CloseoutStatus::history_not_opened;
        } else if (!append_history(*out, block)) {
            result.status = CloseoutStatus::history_write_failed;
            // A full disk can take part of the block; cut it off, or the next closeout
            // would append the whole block after a torn one.
            out.reset();
            files.truncate(name, length_before);
        } else {
            // Reached only when the whole append succeeded. The count has to be taken before
            // clear_lines sets it to 0.
            result.lines_written = log.completed_lines.count;
            clear_lines(log.completed_lines);
        }
        if (result.status != CloseoutStatus::closed) {
            reporter.show_write_error(name);
            result.message = history_kept_notice(name);
        }
    }
    // The largest int16_t is 32767; there the offset stays where it is.
    if (log.day_offset < std::numeric_limits<std::int16_t>::max()) ++log.day_offset;
    // Needs the advanced offset: the day counts belong to the new form date, while the history
    // block above carries the old one.
    update_days_in_shop(log.in_shop_lines, clock, log.day_offset);
    result.files_saved = save_files(log, config, files, reporter);
    return result;
}

}  // namespace shoplog
