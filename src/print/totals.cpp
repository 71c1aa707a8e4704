/*
 * Counts the vehicles in the shop at the start and end of each tour and the completed services per
 * tour, then draws both as a boxed text table. compute_totals first gathers the net change of each
 * tour, then chains these into running counts. daily_totals_table only lays out finished numbers,
 * so the totals must be computed before it is called. A tour counts as set when its end time is
 * not blank, and both halves use that same test.
 */
#include "print/totals.h"

#include <cstdio>

#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/decimal_text.h"

namespace print {
namespace {

// Tours are numbered from 1 and the config array from 0; a tour outside 1 to 3 would index past
// it.
std::string_view tour_text(const config::ConfigRecord& config, int tour) {
    return shoplog::slot_text(config.tour_end_times[tour - 1]);
}

// A code that matches no column, a blank one included, is counted in the last column.
int service_column(std::string_view code) {
    for (int j = 0; j < SERVICE_COLUMNS; ++j)
        if (SERVICE_COLUMN_CODES[j] == code) return j;
    return SERVICE_COLUMNS - 1;  // "O"
}

}  // namespace

bool tour_is_set(const config::ConfigRecord& config, int tour) {
    return !tour_text(config, tour).empty();
}

int tour_end_time(const config::ConfigRecord& config, int tour) {
    return shoplog::decimal_value(tour_text(config, tour));
}

void compute_totals(const shoplog::ShopLog& log, const config::ConfigRecord& config,
                    TourCounts& tours, ServiceTotals& totals) {
    const bool set1 = tour_is_set(config, 1);
    const bool set2 = tour_is_set(config, 2);
    const bool set3 = tour_is_set(config, 3);
    const int t1 = tour_end_time(config, 1);
    const int t2 = tour_end_time(config, 2);
    int t3 = tour_end_time(config, 3);
    // With tour ends 700, 1500 and 0, t3 becomes 2400, so a completion at 2330 falls in tour 3
    // instead of counting as past its end.
    if (t3 < t1) t3 += 2400;  // tour 3 ends after midnight

    tours = TourCounts{};
    for (int i = 0; i < log.in_shop_lines.count; ++i) {
        const shoplog::VehicleLine& line = log.in_shop_lines[i];
        const int days = shoplog::days_in_shop_value(line);
        // More than one day means the vehicle was here when the day began; exactly one means it
        // arrived today. Until the chaining at the end, tours.end holds only the net change of a
        // tour.
        if (days > 1) {
            ++tours.begin(1);
        } else if (days == 1) {
            const int t = shoplog::decimal_value(shoplog::slot_text(line.time_in_shop));
            // The tests run from late to early so that the earliest matching tour wins: with ends
            // 700 and 1500, an arrival at 630 is first set to 2, then to 1.
            int arrival = 3;
            if (set2 && t <= t2) arrival = 2;
            if (set1 && t <= t1) arrival = 1;
            ++tours.end(arrival);
        }
    }

    totals = ServiceTotals{};
    for (int i = 0; i < log.completed_lines.count; ++i) {
        const shoplog::VehicleLine& line = log.completed_lines[i];
        const int t = shoplog::decimal_value(shoplog::slot_text(line.completion_time));
        int completion = 2;
        if (set3 && t <= t3) completion = 3;
        if (set2 && t <= t2) completion = 2;
        // A completion later than the end of tour 3 belongs to tour 1: with t3 at 2300, one at
        // 2330 counts there.
        if ((set1 && t <= t1) || t > t3) completion = 1;
        // A finished vehicle from an earlier day was here at the start, so it is added to the
        // opening count and taken off in the tour that completed it.
        if (shoplog::days_in_shop_value(line) > 1) {
            --tours.end(completion);
            ++tours.begin(1);
        }
        const auto column =
            static_cast<std::size_t>(service_column(shoplog::slot_text(line.service_code)));
        // Row 0 sums all tours, so each completed line is counted twice: there and in its tour's
        // row.
        ++totals.rows[0][column];
        ++totals.rows[static_cast<std::size_t>(completion)][column];
    }

    // Each tour begins with what the one before left. An opening count of 5 with changes of +2 and
    // -1 gives ends of 7 and 6, and tour 3 begins with 6. The order matters, since each step reads
    // the one before. The last end comes straight from the log's count.
    tours.end(1) = static_cast<std::int16_t>(tours.end(1) + tours.begin(1));
    tours.begin(2) = tours.end(1);
    tours.end(2) = static_cast<std::int16_t>(tours.end(2) + tours.begin(2));
    tours.begin(3) = tours.end(2);
    tours.end(3) = static_cast<std::int16_t>(shoplog::count_in_shop(log));
}

namespace {

constexpr char V = '\xB3';  // │
constexpr char H = '\xC4';  // ─

// A count right-aligned in a cell of the given width; asterisks when it does not fit.
std::string cell(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    std::string s(text);
    // The width given to snprintf is only a minimum, so 123 in a cell of 2 comes back as three
    // characters and would shift the rules; it becomes two asterisks.
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return s;
}

// The rule columns of a row: the left and right rules, the Begin/End separator (11), the
// Tr column's rules (20, 23) and the rule behind each service cell.
constexpr int RULE_BEGIN_END = 11;
constexpr int RULE_BEFORE_TR = 20;
constexpr int RULE_AFTER_TR = 23;
// Two characters of text and one rule per column: cell 0 starts at 24 with its rule at 26, cell 1
// at 27.
constexpr int service_cell(int j) {
    return 24 + 3 * j;
}
constexpr int LAST_RULE = service_cell(SERVICE_COLUMNS - 1) + 2;  // 62

// A horizontal rule line. `above` / `below` say whether the rows on either side have a rule
// at column 11 (the totals row has none there).
std::string rule_line(char left, char right, char cross, char up, char down, bool begin_end_above,
                      bool begin_end_below) {
    std::string s(TOTALS_TABLE_WIDTH, ' ');
    for (int c = 1; c <= LAST_RULE; ++c)
        s[static_cast<std::size_t>(c)] = H;
    s[1] = left;
    s[static_cast<std::size_t>(LAST_RULE)] = right;
    auto put = [&](int c, bool above, bool below) {
        // Rules on both sides give a cross, on one side a joint pointing that way, on neither a
        // plain line.
        s[static_cast<std::size_t>(c)] = above && below ? cross : above ? up : below ? down : H;
    };
    put(RULE_BEGIN_END, begin_end_above, begin_end_below);
    put(RULE_BEFORE_TR, true, true);
    put(RULE_AFTER_TR, true, true);
    for (int j = 0; j + 1 < SERVICE_COLUMNS; ++j)
        put(service_cell(j) + 2, true, true);
    return s;
}

// Leaves out the rule at column 11, which the heading and tour rows add themselves; the totals row
// needs that space for its label.
std::string row_frame() {
    std::string s(TOTALS_TABLE_WIDTH, ' ');
    s[1] = V;
    s[static_cast<std::size_t>(RULE_BEFORE_TR)] = V;
    s[static_cast<std::size_t>(RULE_AFTER_TR)] = V;
    for (int j = 0; j < SERVICE_COLUMNS; ++j)
        s[static_cast<std::size_t>(service_cell(j) + 2)] = V;
    return s;
}

void put_text(std::string& line, int at, std::string_view text) {
    // Replaces as many characters as it writes, so the line keeps its width and later columns stay
    // in place.
    line.replace(static_cast<std::size_t>(at), text.size(), text);
}

}  // namespace

std::array<std::string, TOTALS_TABLE_LINES> daily_totals_table(const config::ConfigRecord& config,
                                                               const TourCounts& tours,
                                                               const ServiceTotals& totals) {
    std::array<std::string, TOTALS_TABLE_LINES> table;
    // Box corners and joints of code page 437.
    const char tl = '\xDA', tr = '\xBF', bl = '\xC0', br = '\xD9', lt = '\xC3', rt = '\xB4',
               cross = '\xC5', up = '\xC1', down = '\xC2';
    // The top line has no rows above it, the bottom line none below.
    table[0] = rule_line(tl, tr, down, H, down, false, true);

    std::string heading = row_frame();
    heading[RULE_BEGIN_END] = V;
    put_text(heading, 2, "Begin Day");
    put_text(heading, 12, "End Day");
    put_text(heading, 21, "Tr");
    for (int j = 0; j < SERVICE_COLUMNS; ++j) {
        std::string code(SERVICE_COLUMN_CODES[j]);
        if (j == 0) code = "PS";
        if (code.size() < 2) code.insert(0, 1, ' ');
        put_text(heading, service_cell(j), code);
    }
    table[1] = heading;

    for (int tour = 1; tour <= TOUR_COUNT; ++tour) {
        table[static_cast<std::size_t>(2 * tour)] = rule_line(lt, rt, cross, up, down, true, true);
        std::string row = row_frame();
        row[RULE_BEGIN_END] = V;
        put_text(row, 21, std::string(" ").append(std::to_string(tour)));
        // A tour that is not set keeps its number and rules but has blank cells.
        if (tour_is_set(config, tour)) {
            put_text(row, 5, cell(tours.begin(tour), 3));
            put_text(row, 15, cell(tours.end(tour), 2));
            for (int j = 0; j < SERVICE_COLUMNS; ++j)
                put_text(
                    row, service_cell(j),
                    cell(totals.rows[static_cast<std::size_t>(tour)][static_cast<std::size_t>(j)],
                         2));
        }
        table[static_cast<std::size_t>(2 * tour + 1)] = row;
    }

    table[8] = rule_line(lt, rt, cross, up, down, true, false);
    std::string total_row = row_frame();
    put_text(total_row, 12, "TOTALS >");
    for (int j = 0; j < SERVICE_COLUMNS; ++j)
        put_text(total_row, service_cell(j), cell(totals.rows[0][static_cast<std::size_t>(j)], 2));
    table[9] = total_row;

    // The up joint is passed as the cross too, because the other columns claim rules on both
    // sides; column 11 gets a plain line.
    table[10] = rule_line(bl, br, up, up, H, false, false);
    return table;
}

}  // namespace print
