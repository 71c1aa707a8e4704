#pragma once
// The day's totals at the top of page 1 of the form: for each of the three tours the
// vehicles in the shop at its beginning and at its end, and the completed services by
// service code, per tour and for the whole day.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "shoplog/shop_log.h"

namespace print {

inline constexpr int TOUR_COUNT = 3;
inline constexpr int SERVICE_COLUMNS = 13;

// Six counts in this order: tour 1 begin, tour 1 end, tour 2 begin, tour 2 end, tour 3
// begin, tour 3 end.
struct TourCounts {
    std::array<std::int16_t, 2 * TOUR_COUNT> counts{};

    // tour 1 to 3
    std::int16_t& begin(int tour) { return counts[static_cast<std::size_t>(2 * (tour - 1))]; }
    std::int16_t& end(int tour) { return counts[static_cast<std::size_t>(2 * (tour - 1) + 1)]; }
    std::int16_t begin(int tour) const { return counts[static_cast<std::size_t>(2 * (tour - 1))]; }
    std::int16_t end(int tour) const {
        return counts[static_cast<std::size_t>(2 * (tour - 1) + 1)];
    }
    friend bool operator==(const TourCounts&, const TourCounts&) = default;
};
static_assert(sizeof(TourCounts) == 12);

// Row 0 counts the whole day, rows 1 to 3 the tours; column j the completed lines with the
// j-th code of SERVICE_COLUMN_CODES.
struct ServiceTotals {
    std::array<std::array<std::int16_t, SERVICE_COLUMNS>, TOUR_COUNT + 1> rows{};
    friend bool operator==(const ServiceTotals&, const ServiceTotals&) = default;
};
static_assert(sizeof(ServiceTotals) == 104);

// The column order; an empty code, or one not among these, counts as "O" (the last).
inline constexpr std::string_view SERVICE_COLUMN_CODES[SERVICE_COLUMNS] = {
    "P", "L", "SM", "UR", "RC", "W", "M", "AC", "CR", "V", "C", "VS", "O"};

// Whether the end time of tour 1 to 3 is configured (its text is not empty).
bool tour_is_set(const config::ConfigRecord& config, int tour);
// The end time of tour 1 to 3 as a number (hours and hundredths), 0 when not set.
int tour_end_time(const config::ConfigRecord& config, int tour);

// Fills both records from the two lists and the tour end times; changes nothing else.
void compute_totals(const shoplog::ShopLog& log, const config::ConfigRecord& config,
                    TourCounts& tours, ServiceTotals& totals);

// The table the totals box shows: 64 characters a line, code page 437 rules, a heading row
// and the three tour rows and the totals row, each separated by a rule. A count that does
// not fit its cell shows as asterisks.
inline constexpr int TOTALS_TABLE_WIDTH = 64;
inline constexpr int TOTALS_TABLE_LINES = 11;
std::array<std::string, TOTALS_TABLE_LINES> daily_totals_table(const config::ConfigRecord& config,
                                                               const TourCounts& tours,
                                                               const ServiceTotals& totals);

}  // namespace print
