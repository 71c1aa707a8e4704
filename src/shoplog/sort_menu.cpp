// Order: the sort menu over the sort of sort_orders.

#include <span>

#include "shoplog/help_texts.h"
#include "shoplog/pane_updates.h"
#include "shoplog/shop_screens.h"
#include "shoplog/sort_orders.h"
#include "tui/choice_list.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

constexpr char SORT_TITLE[] = " Sort the DSLG ";
constexpr std::uint16_t SORT_MENU_PASS_KEYS[] = {SORT_BY_DAYS_KEY};

// The items are the letters of the sort orders.
constexpr tui::ChoiceItem ORDER_MENU_ITEMS[] = {
    {'D', "Sort by `Days in shop   F4"}, {'S', "By `Station name"}, {'V', "By `Vehicle number"},
    {'W', "By `Work order number"},      {'R', "By `Reason"},       {'T', "By Service `Type"},
    {'C', "By `Completion time"},
};

// Completion time, the last item, only for the completed pane.
std::span<const tui::ChoiceItem> order_menu_items(bool completed_pane) {
    const std::span<const tui::ChoiceItem> all = ORDER_MENU_ITEMS;
    return completed_pane ? all : all.first(all.size() - 1);
}

}  // namespace

bool sort_list(ShopScreens& s, std::optional<tui::TextPosition> menu_position,
               tui::ListWindow& pane) {
    if (menu_position) {
        s.ui.events.help_context = SORT_MENU_HELP;
        tui::show_title(s.ui, SORT_TITLE);
        const int choice =
            tui::choice_list(s.ui, menu_position->row, menu_position->col,
                             order_menu_items(s.completed_pane_active()), 0, SORT_MENU_PASS_KEYS);
        if (choice == 0) return false;
        if (const std::optional<SortOrder> order = sort_order_for_menu_result(choice))
            s.log.current_sort_order = *order;
    }
    return sort_list(s.log, list_of(s, pane), s.clock);
}

}  // namespace shoplog
