/*
 * Sorts a list of vehicle lines in place by the order held in the log, and turns a menu result
 * into such an order. sort_list sends every comparison through compare_lines, which picks one
 * comparison for each order. Four of the text comparisons settle a tie by days and time in shop,
 * which are read as numbers.
 */
#include "shoplog/sort_orders.h"

#include <utility>

#include "shoplog/dates.h"
#include "shoplog/decimal_text.h"

namespace shoplog {
namespace {

template <std::size_t N>
int compare_text(const char (&x)[N], const char (&y)[N]) {
    // Bytes behind the terminator do not count, and an empty slot sorts first. Digits compare as
    // characters, so "10" comes before "9".
    return slot_text(x).compare(slot_text(y));
}

template <std::size_t N>
int compare_text_then_days(const char (&x)[N], const char (&y)[N], const VehicleLine& lx,
                           const VehicleLine& ly) {
    const int by_text = compare_text(x, y);
    return by_text != 0 ? by_text : compare_days_in_shop(lx, ly);
}

}  // namespace

int compare_days_in_shop(const VehicleLine& x, const VehicleLine& y) {
    // The operands are swapped to put larger counts first: with x at 3 days and y at 10, the
    // result is 7, so x goes after y.
    const int by_days = days_in_shop_value(y) - days_in_shop_value(x);
    if (by_days != 0) return by_days;
    const int tx = decimal_value(slot_text(x.time_in_shop));
    const int ty = decimal_value(slot_text(y.time_in_shop));
    return tx < ty ? -1 : (tx > ty ? 1 : 0);
}

int compare_station(const VehicleLine& x, const VehicleLine& y) {
    return compare_text_then_days(x.station_id, y.station_id, x, y);
}

int compare_vehicle_number(const VehicleLine& x, const VehicleLine& y) {
    return compare_text(x.vehicle_number, y.vehicle_number);
}

int compare_work_order_number(const VehicleLine& x, const VehicleLine& y) {
    return compare_text(x.work_order_number, y.work_order_number);
}

int compare_reason(const VehicleLine& x, const VehicleLine& y) {
    return compare_text_then_days(x.reason, y.reason, x, y);
}

int compare_service_type(const VehicleLine& x, const VehicleLine& y) {
    return compare_text_then_days(x.service_code, y.service_code, x, y);
}

int compare_completion_time(const VehicleLine& x, const VehicleLine& y) {
    return compare_text_then_days(x.completion_time, y.completion_time, x, y);
}

int compare_lines(SortOrder order, const VehicleLine& x, const VehicleLine& y) {
    switch (order) {
        case SortOrder::days_in_shop:
            return compare_days_in_shop(x, y);
        case SortOrder::station:
            return compare_station(x, y);
        case SortOrder::vehicle_number:
            return compare_vehicle_number(x, y);
        case SortOrder::work_order_number:
            return compare_work_order_number(x, y);
        case SortOrder::reason:
            return compare_reason(x, y);
        case SortOrder::service_type:
            return compare_service_type(x, y);
        case SortOrder::completion_time:
            return compare_completion_time(x, y);
    }
    // Reached only for a value that no case names; all lines are then level and the sort swaps
    // nothing.
    return 0;
}

std::span<const SortMenuEntry> sort_menu_entries(bool completed_pane_active) {
    std::span<const SortMenuEntry> all(SORT_MENU_ENTRIES);
    // Relies on completion time staying the last entry of the table: 7 entries become 6.
    return completed_pane_active ? all : all.first(all.size() - 1);
}

std::optional<SortOrder> sort_order_for_menu_result(int result) {
    if (result == SORT_BY_DAYS_KEY) return SortOrder::days_in_shop;
    for (const SortMenuEntry& entry : SORT_MENU_ENTRIES) {
        if (result == entry.command) return entry.order;
    }
    return std::nullopt;
}

bool sort_list(ShopLog& log, LineList& list, platform::Clock& clock) {
    if (list.count < 2) return false;
    // Only the in-shop lines are recounted, whichever list is being sorted.
    update_days_in_shop(log.in_shop_lines, clock, 0);
    // An exchange sort: the line at i is swapped with every later line that must precede it.
    for (int i = 0; i < list.count; ++i) {
        for (int j = i + 1; j < list.count; ++j) {
            // Level lines are not swapped with each other, yet may still change places: 2a, 2b, 1
            // becomes 1, 2b, 2a.
            if (compare_lines(log.current_sort_order, list[i], list[j]) > 0) {
                std::swap(list.lines[static_cast<std::size_t>(i)],
                          list.lines[static_cast<std::size_t>(j)]);
            }
        }
    }
    // Must follow the sort, so that the offset changes the counts left in the lines but not their
    // order.
    update_days_in_shop(log.in_shop_lines, clock, log.day_offset);
    return true;
}

}  // namespace shoplog
