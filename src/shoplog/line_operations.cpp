/*
 * Adds, edits and moves lines between the in-shop and completed lists, clearing data_saved at each
 * change. A move checks index and room first and only then takes the owning pointer out of one
 * list and puts it into the other, so a refusal leaves both lists as they were. Lines entering the
 * shop are sorted in, while completed ones go to the end. The prompt functions only build text.
 */
#include "shoplog/line_operations.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "shoplog/data_files.h"
#include "shoplog/decimal_text.h"
#include "shoplog/sort_orders.h"

namespace shoplog {
namespace {

inline constexpr int COMPLETION_TIME_LIMIT = 2400;

std::unique_ptr<VehicleLine>& entry(LineList& list, int i) {
    return list.lines[static_cast<std::size_t>(i)];
}

// The caller must have checked full(): with 100 lines the slot at count lies outside the array.
// The result is the new line's index, which is the count before the increment.
int append(LineList& list, std::unique_ptr<VehicleLine> line) {
    entry(list, list.count) = std::move(line);
    return list.count++;
}

// Takes the line out of the list; the entries behind it move up by one.
std::unique_ptr<VehicleLine> take(LineList& list, int i) {
    std::unique_ptr<VehicleLine> line = std::move(entry(list, i));
    for (int j = i; j + 1 < list.count; ++j)
        entry(list, j) = std::move(entry(list, j + 1));
    --list.count;
    return line;
}

bool in_range(const LineList& list, int i) {
    return i >= 0 && i < list.count;
}

// Appends to the in-shop list and sorts it; the line's new position.
int insert_in_shop(ShopLog& log, std::unique_ptr<VehicleLine> line, platform::Clock& clock) {
    // Noted before ownership moves away; the address still identifies the line after sorting has
    // changed its index.
    const VehicleLine* address = line.get();
    append(log.in_shop_lines, std::move(line));
    sort_list(log, log.in_shop_lines, clock);
    return index_of(log.in_shop_lines, address);
}

}  // namespace

int index_of(const LineList& list, const VehicleLine* line) {
    for (int i = 0; i < list.count; ++i) {
        if (list.lines[static_cast<std::size_t>(i)].get() == line) return i;
    }
    return -1;
}

LineMoveResult add_line(ShopLog& log, const VehicleLine& typed, platform::Clock& clock) {
    if (line_is_blank(typed)) return {LineMove::dropped_blank};
    if (log.in_shop_lines.full()) return {LineMove::list_full};
    const int index = insert_in_shop(log, std::make_unique<VehicleLine>(typed), clock);
    log.data_saved = false;
    return {LineMove::moved, index};
}

bool line_edit_changed(const VehicleLine& line, const VehicleLine& working_copy) {
    // Compares raw bytes, so a difference behind the end of a slot's text counts as a change too.
    return std::memcmp(&line, &working_copy, sizeof line) != 0;
}

void apply_line_edit(ShopLog& log, VehicleLine& line, const VehicleLine& working_copy) {
    line = working_copy;
    log.data_saved = false;
}

std::string complete_prompt(const VehicleLine& line) {
    std::string text = "Delete ";
    text += slot_text(line.station_id);
    text += " Vehicle ";
    text += slot_text(line.vehicle_number);
    text += " at";
    return text;
}

std::string completion_time_for_answer(std::string_view answer) {
    if (answer.empty()) return " ";
    int time = decimal_value(answer);
    // Limiting the number before formatting keeps the text at four digits: 7 gives "0007".
    if (time > COMPLETION_TIME_LIMIT) time = COMPLETION_TIME_LIMIT;
    if (time < 0) time = 0;
    char text[8];
    std::snprintf(text, sizeof text, "%04d", time);
    return text;
}

LineMoveResult complete_line(ShopLog& log, int in_shop_index, std::string_view answer) {
    if (!in_range(log.in_shop_lines, in_shop_index)) return {LineMove::no_such_line};
    const bool blank = line_is_blank(log.in_shop_lines[in_shop_index]);
    // A blank line needs no room, so it can be dropped even when the completed list is full.
    if (!blank && log.completed_lines.full()) return {LineMove::list_full};
    std::unique_ptr<VehicleLine> line = take(log.in_shop_lines, in_shop_index);
    log.data_saved = false;
    // The line is already out of its list and is freed on return.
    if (blank) return {LineMove::dropped_blank};
    set_slot(line->completion_time, completion_time_for_answer(answer));
    return {LineMove::moved, append(log.completed_lines, std::move(line))};
}

std::string restore_question(const VehicleLine& line) {
    std::string text = "Restore ";
    text += slot_text(line.station_id);
    text += " Vehicle ";
    text += slot_text(line.vehicle_number);
    text += "?";
    return text;
}

LineMoveResult restore_line(ShopLog& log, int completed_index, platform::Clock& clock) {
    if (!in_range(log.completed_lines, completed_index)) return {LineMove::no_such_line};
    if (log.in_shop_lines.full()) return {LineMove::list_full};
    std::unique_ptr<VehicleLine> line = take(log.completed_lines, completed_index);
    // Clears the whole slot, so no digit of the old time stays behind.
    std::memset(line->completion_time, 0, sizeof line->completion_time);
    log.data_saved = false;
    return {LineMove::moved, insert_in_shop(log, std::move(line), clock)};
}

}  // namespace shoplog
