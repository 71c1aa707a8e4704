#pragma once
// The daily totals box (command 105, F5): the totals table of page 1 of the form in a
// notice box. A count that does not fit its 2-character cell (100 or more) shows as "**"
// in the table, which keeps its shape, and its exact value is listed under the table.

#include <string>
#include <vector>

#include "config/config_record.h"
#include "print/totals.h"
#include "shoplog/shop_log.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace print {

// The lines under the table that give every count the table could not show ("" items
// when all fit): "** Tour 1 End Day: 104, SM tour 2: 100, SM total: 100", wrapped to the
// table's width.
std::vector<std::string> totals_overflow_notes(const config::ConfigRecord& config,
                                               const TourCounts& tours,
                                               const ServiceTotals& totals);

// The box's lines: the title on the frame, an empty line, the table, the notes, and
// "^Press any key to continue...".
tui::BoxLines daily_totals_lines(const config::ConfigRecord& config, const TourCounts& tours,
                                 const ServiceTotals& totals);

// Computes the totals and shows them until a key or a click.
void show_daily_totals(tui::Tui& ui, const shoplog::ShopLog& log,
                       const config::ConfigRecord& config);

}  // namespace print
