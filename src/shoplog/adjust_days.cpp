/*
 * Turns a key or list result into a choice and applies it as a signed day offset from the
 * computer's date. adjust_days changes the offset first and then recounts the in-shop lines with
 * it.
 */
#include "shoplog/adjust_days.h"

#include <cstdint>
#include <limits>

#include "shoplog/dates.h"

namespace shoplog {

std::optional<AdjustDaysChoice> adjust_days_choice(int result) {
    switch (result) {
        case '+':
        case 'A':
        case 'a':
        case platform::alt_letter_key('A'):
            return AdjustDaysChoice::add_a_day;
        case '-':
        case 'S':
        case 's':
        case platform::alt_letter_key('S'):
            return AdjustDaysChoice::subtract_a_day;
        case 'R':
        case 'r':
        case platform::alt_letter_key('R'):
            return AdjustDaysChoice::recalculate;
        default:
            return std::nullopt;
    }
}

bool adjust_days(ShopLog& log, AdjustDaysChoice choice, platform::Clock& clock) {
    switch (choice) {
        case AdjustDaysChoice::recalculate:
            log.day_offset = 0;
            break;
        case AdjustDaysChoice::add_a_day:
            if (log.day_offset < std::numeric_limits<std::int16_t>::max()) ++log.day_offset;
            break;
        case AdjustDaysChoice::subtract_a_day:
            if (log.day_offset > std::numeric_limits<std::int16_t>::min()) --log.day_offset;
            break;
    }
    // The recount runs even when the offset did not move, as with a day added at 32767 or a
    // recalculate at 0, so the counts still follow the clock.
    return update_days_in_shop(log.in_shop_lines, clock, log.day_offset);
}

}  // namespace shoplog
