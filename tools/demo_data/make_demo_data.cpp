// Writes the demo shop log: vehicles in the shop (DSLG.DAT) and vehicles completed today
// (DSLGDV.DAT), as valid line records. Each line came in a number of days before "today",
// so the day counts look like a real shop's. The shipped data/demo files use a fixed today
// (March 10), so they are the same on every run; tools/demo.sh writes a fresh copy with the
// real date.
//
//   make_demo_data <directory> [--today MM/DD]

#include <chrono>
#include <cstdio>
#include <cstring>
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
    int days_ago;  // the work order and the arrival were that many days before today
    const char* time_in_shop;
    const char* reason;
    const char* completion_time;
};

const DemoLine IN_SHOP[] = {
    {"NORTH", "JS", "7401122", "SM", "7400990", "4411", 6, "0850", "BRAKES", ""},
    {"SOUTH", "RK", "8812034", "UR", "", "4415", 2, "1350", "TRANSMISSION", ""},
    {"EAST", "MB", "6620451", "RC", "6620100", "4420", 1, "0725", "A/C INOP", ""},
    {"HARBOR", "", "9903310", "P", "", "4422", 0, "1015", "TIRE REPLACE", ""},
    {"NORTH", "AV", "1234567", "AC", "2345678", "4424", 12, "1425", "BODY DAMAGE", ""},
    {"WEST", "TL", "2778691", "M", "", "4426", 3, "0910", "MOD 1147", ""},
    {"SOUTH", "", "3456789", "L", "", "4427", 0, "0640", "LUBE + FILTER", ""},
};

const DemoLine COMPLETED[] = {
    {"WEST", "TL", "5510276", "SM", "", "4409", 1, "0700", "LIGHTS", "1525"},
    {"NORTH", "JS", "7400877", "W", "7400990", "4418", 0, "0800", "WIPERS", "1050"},
};

struct MonthDay {
    unsigned month;
    unsigned day;
};

std::string date_text(MonthDay today, int days_ago) {
    using namespace std::chrono;
    // The year only decides February; the shop log's dates carry none.
    const sys_days day =
        sys_days{year{2024} / month{today.month} / std::chrono::day{today.day}} - days{days_ago};
    const year_month_day ymd{day};
    char text[8];
    std::snprintf(text, sizeof text, "%02u/%02u", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

shoplog::VehicleLine make_line(const DemoLine& d, MonthDay today) {
    const std::string date = date_text(today, d.days_ago);
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.station_id, d.station);
    shoplog::set_slot(line.employee, d.employee);
    shoplog::set_slot(line.vehicle_number, d.vehicle);
    shoplog::set_slot(line.service_code, d.service);
    shoplog::set_slot(line.spare_vehicle, d.spare);
    shoplog::set_slot(line.work_order_number, d.work_order);
    shoplog::set_slot(line.work_order_date, date);
    shoplog::set_slot(line.date_in_shop, date);
    shoplog::set_slot(line.time_in_shop, d.time_in_shop);
    char days[16];
    std::snprintf(days, sizeof days, "%3d", d.days_ago + 1);
    shoplog::set_slot(line.days_in_shop, days);
    shoplog::set_slot(line.reason, d.reason);
    shoplog::set_slot(line.completion_time, d.completion_time);
    return line;
}

template <std::size_t N>
bool write_lines(const std::string& path, const DemoLine (&lines)[N], MonthDay today,
                 std::size_t record_size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const DemoLine& d : lines) {
        const shoplog::VehicleLine line = make_line(d, today);
        out.write(reinterpret_cast<const char*>(&line), static_cast<std::streamsize>(record_size));
    }
    out.close();
    return static_cast<bool>(out);
}

bool parse_month_day(const char* text, MonthDay& out) {
    unsigned month = 0;
    unsigned day = 0;
    if (std::sscanf(text, "%u/%u", &month, &day) != 2) return false;
    if (!std::chrono::year_month_day{std::chrono::year{2024} / month / day}.ok()) return false;
    out = {month, day};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    MonthDay today{3, 10};
    const bool with_date = argc == 4 && std::strcmp(argv[2], "--today") == 0;
    if ((argc != 2 && !with_date) || (with_date && !parse_month_day(argv[3], today))) {
        std::fprintf(stderr, "usage: make_demo_data <directory> [--today MM/DD]\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!write_lines(dir + "/DSLG.DAT", IN_SHOP, today, shoplog::IN_SHOP_RECORD_SIZE) ||
        !write_lines(dir + "/DSLGDV.DAT", COMPLETED, today, shoplog::COMPLETED_RECORD_SIZE)) {
        std::fprintf(stderr, "make_demo_data: cannot write the files in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
