#pragma once
// Lines for the shop log tests, built from the texts of their fields.

#include <memory>
#include <string>
#include <string_view>

#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"

namespace shoplog::testing {

struct LineFields {
    std::string_view station_id = {};
    std::string_view employee = {};
    std::string_view vehicle_number = {};
    std::string_view service_code = {};
    std::string_view spare_vehicle = {};
    std::string_view work_order_number = {};
    std::string_view work_order_date = {};
    std::string_view date_in_shop = {};
    std::string_view time_in_shop = {};
    std::string_view days_in_shop = {};
    std::string_view reason = {};
    std::string_view completion_time = {};
};

inline std::unique_ptr<VehicleLine> make_line(const LineFields& f) {
    auto line = std::make_unique<VehicleLine>();
    set_slot(line->station_id, f.station_id);
    set_slot(line->employee, f.employee);
    set_slot(line->vehicle_number, f.vehicle_number);
    set_slot(line->service_code, f.service_code);
    set_slot(line->spare_vehicle, f.spare_vehicle);
    set_slot(line->work_order_number, f.work_order_number);
    set_slot(line->work_order_date, f.work_order_date);
    set_slot(line->date_in_shop, f.date_in_shop);
    set_slot(line->time_in_shop, f.time_in_shop);
    set_slot(line->days_in_shop, f.days_in_shop);
    set_slot(line->reason, f.reason);
    set_slot(line->completion_time, f.completion_time);
    return line;
}

// Appends a line to a list and returns its address, which stays valid while it moves.
inline VehicleLine* append_line(LineList& list, const LineFields& f) {
    auto& entry = list.lines[static_cast<std::size_t>(list.count++)];
    entry = make_line(f);
    return entry.get();
}

// Fills a list to its capacity with lines numbered from V0.
inline void fill_list(LineList& list) {
    while (!list.full()) {
        const std::string number = "V" + std::to_string(list.count);
        append_line(list, {.vehicle_number = number});
    }
}

}  // namespace shoplog::testing
