// history_gen OUTPUT BYTES [SEED]
//
// Writes a made-up history file of at least BYTES bytes in the closeout's block format:
// one block per day from 01/02/90 on, each a header "Completed on MM/DD/YY:" and 1 to 30
// record lines (the 77-character line text, a blank, the completion time in four digits),
// every line ending in CR LF. Vehicles come from a fleet of 5000 numbers (2000000 + 37 k),
// so any one vehicle recurs through the file. The same seed gives the same file.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "shoplog/line_format.h"
#include "shoplog/vehicle_line.h"

namespace {

constexpr const char* REASONS[] = {"BRAKES",       "TIRES",      "OIL CHANGE", "PM SERVICE",
                                   "ACCIDENT",     "GLASS",      "ELECTRICAL", "NO START",
                                   "TRANSMISSION", "A/C REPAIR", "BODY WORK",  "RECALL"};
constexpr const char* EMPLOYEES[] = {"JQT", "RBM", "KLS", "", "ADW", "MPC"};
constexpr const char* SERVICES[] = {"PM", "RP", "AC", "TW", "IN"};

struct Calendar {
    int month = 1, day = 2, year = 90;
    void advance() {
        static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int length = lengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year = (year + 1) % 100;
            }
        }
    }
};

std::string two_digits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

std::string record_line(std::mt19937& random, const Calendar& today) {
    shoplog::VehicleLine line{};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    shoplog::set_slot(line.station_id, "STA" + std::to_string(100 + pick(40)));
    shoplog::set_slot(line.employee, EMPLOYEES[pick(6)]);
    shoplog::set_slot(line.vehicle_number, std::to_string(2000000 + 37 * pick(5000)));
    shoplog::set_slot(line.service_code, SERVICES[pick(5)]);
    if (pick(3) == 0) shoplog::set_slot(line.spare_vehicle, std::to_string(3000000 + pick(900)));
    shoplog::set_slot(line.work_order_number, std::to_string(1000 + pick(9000)));
    int days = 1 + pick(12);
    std::string in_date = two_digits(today.month) + "/" + two_digits(1 + pick(28));
    shoplog::set_slot(line.work_order_date, in_date);
    shoplog::set_slot(line.date_in_shop, in_date);
    shoplog::set_slot(line.time_in_shop, two_digits(6 + pick(12)) + two_digits(pick(99)));
    char days_text[12];  // room for any int
    std::snprintf(days_text, sizeof days_text, "%3d", days);
    shoplog::set_slot(line.days_in_shop, days_text);
    shoplog::set_slot(line.reason, REASONS[pick(12)]);
    std::string completion = two_digits(7 + pick(14)) + two_digits(pick(99));
    return shoplog::format_line(line) + " " + completion + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: history_gen OUTPUT BYTES [SEED]\n");
        return 2;
    }
    const unsigned long long target = std::strtoull(argv[2], nullptr, 10);
    std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    Calendar today;
    unsigned long long written = 0;
    std::string block;
    while (written < target) {
        block = "Completed on " + two_digits(today.month) + "/" + two_digits(today.day) + "/" +
                two_digits(today.year) + ":\r\n";
        int vehicles = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < vehicles; ++i)
            block += record_line(random, today);
        if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
            std::perror(argv[1]);
            std::fclose(out);
            return 1;
        }
        written += block.size();
        today.advance();
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
