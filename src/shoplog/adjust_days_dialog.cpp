// Adjust Days: the choice of Recalculate, Add a day or Subtract a day.

#include <array>
#include <cstddef>

#include "shoplog/adjust_days.h"
#include "shoplog/shop_screens.h"
#include "tui/choice_list.h"
#include "tui/menu_bar.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

constexpr int LIST_TOP = 8;

constexpr std::size_t ITEM_COUNT = std::size(ADJUST_DAYS_ITEMS);
constexpr std::array<tui::ChoiceItem, ITEM_COUNT> adjust_days_items() {
    std::array<tui::ChoiceItem, ITEM_COUNT> items{};
    for (std::size_t i = 0; i < ITEM_COUNT; ++i)
        items[i] = {static_cast<std::uint16_t>(ADJUST_DAYS_ITEMS[i].id),
                    ADJUST_DAYS_ITEMS[i].label.data()};
    return items;
}
constexpr auto ITEMS = adjust_days_items();

}  // namespace

bool adjust_days(ShopScreens& s) {
    // '+' and '-' must reach the list: with the bar installed the list would hand its pass
    // keys back to the bar, and the shortcuts would add or complete a line.
    tui::remove_menu_bar(s.ui);
    tui::show_title(s.ui, ADJUST_DAYS_TITLE);
    const int result = tui::choice_list(s.ui, LIST_TOP, -1, ITEMS, 0, ADJUST_DAYS_PASS_KEYS);
    const std::optional<AdjustDaysChoice> choice = adjust_days_choice(result);
    return choice && adjust_days(s.log, *choice, s.clock);
}

}  // namespace shoplog
