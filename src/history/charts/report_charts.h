#pragma once
// The report drawn with bar charts: vehicles completed per period by service code, the mean
// days in shop and the comebacks per period. A PDF has the charts on its first page and the
// report's text table on the pages after; a PNG is the chart page.

#include <string>
#include <string_view>

#include "history/history_report.h"

namespace history {

enum class ChartFormat { pdf, png };

// The most periods a chart shows: the latest ones.
inline constexpr std::size_t MAX_CHART_PERIODS = 60;

// Draws into the file; returns what went wrong, or the empty text.
std::string draw_report_charts(const ReportData& data, std::string_view source,
                               const std::string& path, ChartFormat format);

// Gives cairo's and fontconfig's caches back; once, after the last chart.
void release_chart_caches();

}  // namespace history
