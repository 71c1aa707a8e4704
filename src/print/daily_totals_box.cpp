/*
 * Builds the text of the totals box and shows it. The totals are computed once and go both to the
 * table and to the overflow notes, so the two describe the same counts. The notes use the cell
 * widths given here to pick out the values that need spelling out, and these widths have to agree
 * with those of the table.
 */
#include "print/daily_totals_box.h"

#include <string_view>

#include "print/help_texts.h"

namespace print {
namespace {

bool fits(int value, int width) {
    // The width is counted in characters of the decimal text, so 99 fits 2 and 100 does not; a
    // minus sign takes a place too.
    return std::to_string(value).size() <= static_cast<std::size_t>(width);
}

std::string service_name(int column) {
    return std::string(SERVICE_COLUMN_CODES[column]);
}

}  // namespace

std::vector<std::string> totals_overflow_notes(const config::ConfigRecord& config,
                                               const TourCounts& tours,
                                               const ServiceTotals& totals) {
    std::vector<std::string> items;
    auto note = [&](std::string what, int value) {
        items.push_back(std::move(what) + ": " + std::to_string(value));
    };
    for (int tour = 1; tour <= TOUR_COUNT; ++tour) {
        if (!tour_is_set(config, tour)) continue;  // an unset tour shows no counts at all
        const std::string name = "Tour " + std::to_string(tour);
        if (!fits(tours.begin(tour), 3)) note(name + " Begin Day", tours.begin(tour));
        if (!fits(tours.end(tour), 2)) note(name + " End Day", tours.end(tour));
    }
    for (int j = 0; j < SERVICE_COLUMNS; ++j) {
        for (int tour = 1; tour <= TOUR_COUNT; ++tour) {
            const int value =
                totals.rows[static_cast<std::size_t>(tour)][static_cast<std::size_t>(j)];
            if (tour_is_set(config, tour) && !fits(value, 2))
                note(service_name(j) + " tour " + std::to_string(tour), value);
        }
        // Row 0 is the total over the day, so it is checked without asking whether a tour is set.
        const int day = totals.rows[0][static_cast<std::size_t>(j)];
        if (!fits(day, 2)) note(service_name(j) + " total", day);
    }

    std::vector<std::string> lines;
    std::string line = "**";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string piece = (i == 0 ? " " : line.size() > 3 ? ", " : "") + items[i];
        // Room is kept for the comma that ends a full line.
        if (line.size() + piece.size() + 1 > static_cast<std::size_t>(TOTALS_TABLE_WIDTH)) {
            lines.push_back(line + ",");
            // Three spaces stand in for "** ", so the items of a wrapped line start under those of
            // the first.
            line = "   " + items[i];
        } else {
            line += piece;
        }
    }
    // With no items the lone "**" is dropped and the list stays empty, so the box gets no extra
    // line.
    if (!items.empty()) lines.push_back(line);
    return lines;
}

tui::BoxLines daily_totals_lines(const config::ConfigRecord& config, const TourCounts& tours,
                                 const ServiceTotals& totals) {
    tui::BoxLines lines = {"\t^\xB4 Today's Totals \xC3", ""};
    for (const std::string& row : daily_totals_table(config, tours, totals))
        lines.push_back(row);
    for (const std::string& note : totals_overflow_notes(config, tours, totals))
        lines.push_back(note);
    lines.push_back("^Press any key to continue...");
    return lines;
}

void show_daily_totals(tui::Tui& ui, const shoplog::ShopLog& log,
                       const config::ConfigRecord& config) {
    // Set before the box opens, so that the topic is in place while the box waits.
    ui.events.help_context = TOTALS_HELP;
    TourCounts tours;
    ServiceTotals totals;
    compute_totals(log, config, tours, totals);
    tui::notice_box(ui, daily_totals_lines(config, tours, totals));
}

}  // namespace print
