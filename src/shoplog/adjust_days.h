#pragma once
// The Adjust Days command: move the form date one day forward, one day back, or back to the
// computer's date, and recompute every day count of the in-shop list.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "shoplog/shop_log.h"

namespace shoplog {

enum class AdjustDaysChoice { recalculate, add_a_day, subtract_a_day };

// The choice list's items in the order shown: the item id and its label (a backtick before
// the hot letter).
struct AdjustDaysItem {
    char id;
    std::string_view label;
};
inline constexpr AdjustDaysItem ADJUST_DAYS_ITEMS[] = {
    {'R', "`Recalculate"},
    {'A', "`Add a day"},
    {'S', "`Subtract a day"},
};

// The list's pass keys, in order: '+', '-', Alt+S, Alt+A, Alt+R.
inline constexpr std::uint16_t ADJUST_DAYS_PASS_KEYS[] = {'+', '-', platform::alt_letter_key('S'),
                                                          platform::alt_letter_key('A'),
                                                          platform::alt_letter_key('R')};

inline constexpr char ADJUST_DAYS_TITLE[] = " Change \"Days in Shop\" for ALL vehicles ";

// What a result of the choice list asks for: an item id in either case or a pass key;
// nothing for any other result (0 after Esc).
std::optional<AdjustDaysChoice> adjust_days_choice(int result);

// Applies the choice to log.day_offset and recomputes the in-shop day counts. Returns true
// when any count changed. The offset stays within its 16-bit range: a step past the end
// leaves it where it is.
bool adjust_days(ShopLog& log, AdjustDaysChoice choice, platform::Clock& clock);

}  // namespace shoplog
