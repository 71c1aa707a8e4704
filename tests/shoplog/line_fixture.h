#pragma once
// Lines for the shop log tests, built from the texts of their fields.

#include <memory>
#include <string>

#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"
#include "support/line_fields.h"

namespace shoplog::testing {

using LineFields = testing_support::LineFields;

// A line with every field filled, as a clerk would type it.
inline constexpr LineFields FULL_LINE{.station_id = "NORTHSIDE",
                                      .employee = "JQT",
                                      .vehicle_number = "1234567",
                                      .service_code = "SM",
                                      .spare_vehicle = "7654321",
                                      .work_order_number = "8812",
                                      .work_order_date = "03/07",
                                      .date_in_shop = "03/08",
                                      .time_in_shop = "1350",
                                      .days_in_shop = "  3",
                                      .reason = "BRAKES"};

inline std::unique_ptr<VehicleLine> make_line(const LineFields& f) {
    return std::make_unique<VehicleLine>(testing_support::line_record(f));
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
