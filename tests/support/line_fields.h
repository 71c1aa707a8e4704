/*
 * Lets a test name just the fields it cares about and turns them into a complete vehicle record
 * with the remaining fields empty.
 */
#pragma once
// Vehicle lines for tests, built from the texts of their fields.

#include <string_view>

#include "shoplog/vehicle_line.h"

namespace testing_support {

// The texts of a line's fields, in record order; absent ones are empty.
struct LineFields {
    // These views own no text, so the strings behind them must live until line_record has run.
    // Designated initialisers must follow this declaration order, for example days_in_shop before
    // reason.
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

inline shoplog::VehicleLine line_record(const LineFields& f) {
    // The braces initialise the whole record before any slot is set, so no field starts out
    // indeterminate when the record's raw bytes are later written to a fixture file.
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.station_id, f.station_id);
    shoplog::set_slot(line.employee, f.employee);
    shoplog::set_slot(line.vehicle_number, f.vehicle_number);
    shoplog::set_slot(line.service_code, f.service_code);
    shoplog::set_slot(line.spare_vehicle, f.spare_vehicle);
    shoplog::set_slot(line.work_order_number, f.work_order_number);
    shoplog::set_slot(line.work_order_date, f.work_order_date);
    shoplog::set_slot(line.date_in_shop, f.date_in_shop);
    shoplog::set_slot(line.time_in_shop, f.time_in_shop);
    shoplog::set_slot(line.days_in_shop, f.days_in_shop);
    shoplog::set_slot(line.reason, f.reason);
    shoplog::set_slot(line.completion_time, f.completion_time);
    return line;
}

}  // namespace testing_support
