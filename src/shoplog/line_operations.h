#pragma once
// The list side of adding, editing, completing and restoring lines: where a line goes, what
// it carries along, and when there is no room. The dialogs that ask first live with the
// screens; they call these once the clerk has answered.

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"

namespace shoplog {

enum class LineMove {
    moved,          // the line is in its new list at `index`
    dropped_blank,  // a blank line went to neither list
    list_full,      // no room in the list it would go to; nothing moved
    no_such_line,   // the index is not a line of the list; nothing moved
};

struct LineMoveResult {
    LineMove outcome;
    int index = -1;  // the line's position in the list it went to, when moved
    friend bool operator==(const LineMoveResult&, const LineMoveResult&) = default;
};

// What the screen shows when the in-shop list is full at Add, one centred row each.
inline constexpr std::string_view IN_SHOP_FULL_LINES[] = {
    "YOU BETTER GET SOME TRUCKS BACK INTO SERVICE\n",
    "BEFORE YOU BRING ANY MORE IN TO THE SHOP\n",
    "100 line maximum... If you really need more contact the Wexmoor GRG",
};
// Notices for a move refused for want of room.
inline constexpr char RESTORE_LIST_FULL_NOTICE[] =
    "The in-shop list already holds 100 vehicles.\n"
    "Complete a vehicle before restoring this one.";
inline constexpr char COMPLETE_LIST_FULL_NOTICE[] =
    "The completed list already holds 100 vehicles.\n"
    "Close out the day before completing more.";

// Position of a line in a list, found by its address; -1 when it is not there.
int index_of(const LineList& list, const VehicleLine* line);

// Add: a copy of the typed line joins the in-shop list, which is sorted again by the current
// order. A blank line is dropped; a full list refuses. Clears data_saved when the line went in.
LineMoveResult add_line(ShopLog& log, const VehicleLine& typed, platform::Clock& clock);

// Edit: whether the form changed any of the line's 83 bytes, and the copy made on Yes. The
// edited line keeps its place.
bool line_edit_changed(const VehicleLine& line, const VehicleLine& working_copy);
void apply_line_edit(ShopLog& log, VehicleLine& line, const VehicleLine& working_copy);

// Complete: the question and the completion time the answer gives: empty is a single blank,
// otherwise the number limited to 0..2400 with four digits ("930" -> "0930", "2500" -> "2400").
std::string complete_prompt(const VehicleLine& line);
std::string completion_time_for_answer(std::string_view answer);
// Moves the in-shop line at index to the end of the completed list with its completion time;
// a blank line is dropped instead. A full completed list refuses a line that is not blank.
LineMoveResult complete_line(ShopLog& log, int in_shop_index, std::string_view answer);

// Restore: the question, and the move of the completed line at index back into the shop
// with its completion time zeroed; the in-shop list is sorted again. A full in-shop list
// refuses.
std::string restore_question(const VehicleLine& line);
LineMoveResult restore_line(ShopLog& log, int completed_index, platform::Clock& clock);

}  // namespace shoplog
