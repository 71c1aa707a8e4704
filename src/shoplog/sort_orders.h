#pragma once
// The orders either pane can be sorted by, and the sort itself.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"

namespace shoplog {

// Negative, zero or positive as x sorts before, level with or after y.
// Days in shop: larger count first, then smaller time in shop first.
int compare_days_in_shop(const VehicleLine& x, const VehicleLine& y);
// Text fields compare byte by byte; all but vehicle and work order number fall back to the
// days-in-shop comparison on a tie.
int compare_station(const VehicleLine& x, const VehicleLine& y);
int compare_vehicle_number(const VehicleLine& x, const VehicleLine& y);
int compare_work_order_number(const VehicleLine& x, const VehicleLine& y);
int compare_reason(const VehicleLine& x, const VehicleLine& y);
int compare_service_type(const VehicleLine& x, const VehicleLine& y);
int compare_completion_time(const VehicleLine& x, const VehicleLine& y);

int compare_lines(SortOrder order, const VehicleLine& x, const VehicleLine& y);

// The F4 key, the sort menu's pass key; it chooses the days-in-shop order.
inline constexpr std::uint16_t SORT_BY_DAYS_KEY = platform::KEY_F4;

// One entry of the sort menu: its label (a backtick before the hot letter) and the command
// the menu returns for it, the hot letter in capitals.
struct SortMenuEntry {
    std::string_view label;
    char command;
    SortOrder order;
};

inline constexpr SortMenuEntry SORT_MENU_ENTRIES[] = {
    {"Sort by `Days in shop   F4", 'D', SortOrder::days_in_shop},
    {"By `Station name", 'S', SortOrder::station},
    {"By `Vehicle number", 'V', SortOrder::vehicle_number},
    {"By `Work order number", 'W', SortOrder::work_order_number},
    {"By `Reason", 'R', SortOrder::reason},
    {"By Service `Type", 'T', SortOrder::service_type},
    {"By `Completion time", 'C', SortOrder::completion_time},
};

// The entries the menu offers: the completion time order only for the completed pane.
std::span<const SortMenuEntry> sort_menu_entries(bool completed_pane_active);

// The order a menu result chooses: a command letter or F4; nothing for any other result
// (Esc gives 0), which keeps the current order.
std::optional<SortOrder> sort_order_for_menu_result(int result);

// Sorts the list by log.current_sort_order, comparing the day counts of the computer's date:
// the in-shop counts are recomputed with day offset 0 for the sort and with log.day_offset
// afterwards. Returns false, changing nothing, when the list holds fewer than two lines.
bool sort_list(ShopLog& log, LineList& list, platform::Clock& clock);

}  // namespace shoplog
