// Writes the demo data files of data/demo: a few vehicles in the shop (DSLG.DAT) and a few
// completed today (DSLGDV.DAT), as valid line records. The day counts are those of the
// dates below; DSLG brings them up to date when it starts.
//
//   make_demo_data <directory>

#include <cstdio>
#include <fstream>
#include <string>

#include "shoplog/vehicle_line.h"

namespace {

struct DemoLine {
    const char* station;
    const char* employee;
    const char* vehicle;
    const char* service;
    const char* spare;
    const char* work_order;
    const char* work_order_date;
    const char* date_in_shop;
    const char* time_in_shop;
    const char* days;
    const char* reason;
    const char* completion_time;
};

shoplog::VehicleLine make_line(const DemoLine& d) {
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.station_id, d.station);
    shoplog::set_slot(line.employee, d.employee);
    shoplog::set_slot(line.vehicle_number, d.vehicle);
    shoplog::set_slot(line.service_code, d.service);
    shoplog::set_slot(line.spare_vehicle, d.spare);
    shoplog::set_slot(line.work_order_number, d.work_order);
    shoplog::set_slot(line.work_order_date, d.work_order_date);
    shoplog::set_slot(line.date_in_shop, d.date_in_shop);
    shoplog::set_slot(line.time_in_shop, d.time_in_shop);
    shoplog::set_slot(line.days_in_shop, d.days);
    shoplog::set_slot(line.reason, d.reason);
    shoplog::set_slot(line.completion_time, d.completion_time);
    return line;
}

bool write_lines(const std::string& path, const DemoLine* lines, std::size_t count,
                 std::size_t record_size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < count; ++i) {
        const shoplog::VehicleLine line = make_line(lines[i]);
        out.write(reinterpret_cast<const char*>(&line), static_cast<std::streamsize>(record_size));
    }
    out.close();
    return static_cast<bool>(out);
}

const DemoLine IN_SHOP[] = {
    {"NORTH", "JS", "7401122", "PM", "7400990", "4411", "03/04", "03/04", "0850", "  7", "BRAKES",
     ""},
    {"SOUTH", "*RK", "8812034", "OS", "", "4415", "03/08", "03/08", "1350", "  3", "TRANSMISSION",
     ""},
    {"EAST", "MB", "6620451", "PM", "6620100", "4420", "03/09", "03/09", "0725", "  2", "A/C INOP",
     ""},
    {"HARBOR", "", "9903310", "", "", "4422", "03/10", "03/10", "1015", "  1", "TIRE REPLACE", ""},
};

const DemoLine COMPLETED[] = {
    {"WEST", "TL", "5510276", "PM", "", "4409", "03/09", "03/09", "0700", "  2", "LIGHTS", "1525"},
    {"NORTH", "JS", "7400877", "OS", "7400990", "4418", "03/10", "03/10", "0800", "  1", "WIPERS",
     "1050"},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_data <directory>\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!write_lines(dir + "/DSLG.DAT", IN_SHOP, std::size(IN_SHOP),
                     shoplog::IN_SHOP_RECORD_SIZE) ||
        !write_lines(dir + "/DSLGDV.DAT", COMPLETED, std::size(COMPLETED),
                     shoplog::COMPLETED_RECORD_SIZE)) {
        std::fprintf(stderr, "make_demo_data: cannot write the files in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
