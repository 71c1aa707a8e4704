/*
 * Fills a configuration, vehicle lines and service totals with fixed values worked out from the
 * line index, so the same arguments give the same form. make_demo_form builds everything inside
 * one heap object. demo_input then hands the form writers pointers into that object, so it must
 * stay alive as long as the FormInput is in use.
 */
#pragma once
// A demo form for the preview pictures and the layout tests: a full day of lines with every
// field at its longest, through the real writers and the shipped templates.

#include <memory>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "print/dot_matrix_form.h"
#include "print/laser_form.h"
#include "shoplog/vehicle_line.h"

namespace preview {

// lines owns the vehicle lines and refs lists the same objects in the same order. Each line has
// its own allocation, so the pointers in refs stay valid while lines grows.
struct DemoForm {
    config::ConfigRecord config{};
    std::vector<std::unique_ptr<shoplog::VehicleLine>> lines;
    std::vector<const shoplog::VehicleLine*> refs;
    print::TourCounts tours{{12, 14, 14, 13, 13, 15}};
    print::ServiceTotals totals{};
};

// `count` lines (in-shop first, then completed), margins in 1/100 inch.
inline std::unique_ptr<DemoForm> make_demo_form(int count, int margin) {
    auto demo = std::make_unique<DemoForm>();
    config::ConfigRecord& c = demo->config;
    shoplog::set_slot(c.city_state_zip, "SPRINGFIELD, IL 62701-1234 NORTH YARD X");
    shoplog::set_slot(c.grg_location, "GRG 114 - NORTH YARD MAINTENANCE CENTER");
    shoplog::set_slot(c.tour_end_times[0], "0800");
    shoplog::set_slot(c.tour_end_times[1], "1600");
    shoplog::set_slot(c.tour_end_times[2], "2400");
    c.top_margin.set(margin);
    c.left_margin.set(margin);
    static const char* const CODES[] = {"P",  "L",  "SM", "UR", "RC", "W", "M",
                                        "AC", "CR", "V",  "C",  "VS", "O"};
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<shoplog::VehicleLine>();
        // Integer division puts the extra line of an odd count on the completed side: of 5 lines,
        // 0 and 1 are in shop and 2 to 4 completed.
        const bool completed = i >= count / 2;
        const std::string n = std::to_string(1000000 + i);
        shoplog::set_slot(line->station_id, "STATION" + std::to_string(10 + i % 90));
        shoplog::set_slot(line->employee, i % 3 == 0 ? "*WXYZ" : "MMMMM");
        shoplog::set_slot(line->vehicle_number, n);
        shoplog::set_slot(line->service_code, CODES[i % 13]);
        shoplog::set_slot(line->spare_vehicle, std::to_string(2000000 + i));
        shoplog::set_slot(line->work_order_number, std::to_string(1000 + i));
        shoplog::set_slot(line->work_order_date, "03/01");
        shoplog::set_slot(line->date_in_shop, "03/12");
        shoplog::set_slot(line->time_in_shop, "0830");
        shoplog::set_slot(line->days_in_shop, i % 4 == 0 ? "  1" : "999");
        shoplog::set_slot(line->reason, "WWWWWWWWWWWWWWWW");
        if (completed) shoplog::set_slot(line->completion_time, "1545");
        // The address is taken before the move below, which leaves line null.
        demo->refs.push_back(line.get());
        demo->lines.push_back(std::move(line));
    }
    for (auto& row : demo->totals.rows)
        row.fill(100);
    return demo;
}

inline print::FormInput demo_input(const DemoForm& demo) {
    return {&demo.config, "03/14/24", demo.tours, &demo.totals, demo.refs};
}

}  // namespace preview
