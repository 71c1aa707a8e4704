/*
 * Draws a history report with cairo, as a PDF with a page of three bar charts followed by the
 * report text, or as one PNG image of the chart page alone. The entry function sets up surface,
 * faces and context, and the chart page turns the periods into value lists that one shared routine
 * draws. Coordinates are in points for both formats. The faces are reached through a pointer
 * shared by the whole file, so drawings must not overlap in time. An empty result means success;
 * otherwise it is cairo's error text.
 */
#include "history/charts/report_charts.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace history {
namespace {

constexpr double PAGE_WIDTH = 842;  // A4 landscape, in points
constexpr double PAGE_HEIGHT = 595;
constexpr double MARGIN = 36;
// Applied as a scale on the context, so no drawing code has to know about pixels.
constexpr double PNG_SCALE = 2;  // 1684 x 1190 pixels

struct Colour {
    double r, g, b;
};
// Colours are picked by series index modulo the eight entries, so a ninth service code shares the
// first one's colour.
constexpr Colour PALETTE[] = {{0.16, 0.38, 0.67}, {0.89, 0.47, 0.13}, {0.20, 0.60, 0.29},
                              {0.80, 0.17, 0.20}, {0.53, 0.36, 0.70}, {0.55, 0.34, 0.29},
                              {0.86, 0.45, 0.71}, {0.50, 0.50, 0.50}};
constexpr Colour AXIS{0.25, 0.25, 0.25};

void set_colour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The faces of the pages, made once per drawing and given back after it (a face selected
// by name at every text keeps fontconfig patterns that are never given back).
struct Faces {
    cairo_font_face_t* normal =
        cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_face_t* bold =
        cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_font_face_t* mono =
        cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Faces() = default;
    // Each object owns its three faces, and a copy would release them a second time.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
        cairo_font_face_destroy(normal);
        cairo_font_face_destroy(bold);
        cairo_font_face_destroy(mono);
    }
};
// The faces of the drawing under way.
const Faces* faces = nullptr;

// Draws text with its baseline at y. The align value is the share of the text's width that lies
// left of x: 0 starts at x, 0.5 centres on it and 1 ends there.
void text_at(cairo_t* cr, double x, double y, std::string_view text, double size, bool bold = false,
             double align = 0.0) {
    cairo_set_font_face(cr, bold ? faces->bold : faces->normal);
    cairo_set_font_size(cr, size);
    // cairo needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - align * extents.x_advance, y);
    cairo_show_text(cr, s.c_str());
}

// A round step for an axis running up to top, about five ticks.
double tick_step(double top) {
    // Avoids the logarithm of 0 when there is nothing to show.
    if (top <= 0) return 1;
    const double raw = top / 5;
    // The power of ten at or below the raw step. For a top of 23 the raw step is 4.6 and the
    // magnitude 1, so the first of 1, 2, 5 and 10 that is large enough gives 5.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (raw <= f * magnitude) return f * magnitude;
    return 10 * magnitude;
}

struct Box {
    double x, y, width, height;
};

// One bar chart: per period a bar made of stacked segments (values per series).
void bar_chart(cairo_t* cr, const Box& box, std::string_view title,
               const std::vector<std::string>& labels,
               const std::vector<std::vector<double>>& segments, bool whole_numbers) {
    set_colour(cr, AXIS);
    text_at(cr, box.x, box.y + 11, title, 11, true);
    // The space taken off holds the tick numbers on the left, the title above and the period
    // labels below.
    const Box plot{box.x + 40, box.y + 20, box.width - 44, box.height - 42};
    double top = 0;
    for (const auto& bar : segments) {
        // Segments are stacked, so the axis must reach the highest sum, not the highest single
        // value.
        double sum = 0;
        for (double v : bar)
            sum += v;
        top = std::max(top, sum);
    }
    const double step = tick_step(top);
    // Rounds up to a whole number of steps: 23 with step 5 gives 25. At least one step is kept, so
    // the divisions by axis_top stay valid for a chart of zeros.
    const double axis_top = std::max(step, std::ceil(top / step) * step);
    cairo_set_line_width(cr, 0.5);
    // The extra half step keeps rounding errors in the repeated addition from losing the topmost
    // line.
    for (double v = 0; v <= axis_top + step / 2; v += step) {
        const double y = plot.y + plot.height - v / axis_top * plot.height;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, plot.x, y);
        cairo_line_to(cr, plot.x + plot.width, y);
        cairo_stroke(cr);
        set_colour(cr, AXIS);
        char text[32];
        std::snprintf(text, sizeof text, whole_numbers || step >= 1 ? "%.0f" : "%.1f", v);
        text_at(cr, plot.x - 4, y + 3, text, 7, false, 1.0);
    }
    const std::size_t n = segments.size();
    // Without periods just the title and the grid are drawn, and the slot width is not divided by
    // 0.
    if (n == 0) return;
    const double slot = plot.width / static_cast<double>(n);
    const double bar_width = std::max(1.0, slot * 0.75);
    // Thins out the labels of long reports: 60 periods label every fifth bar, and fewer than 24
    // label each one.
    const std::size_t label_every = std::max<std::size_t>(1, n / 12);
    for (std::size_t i = 0; i < n; ++i) {
        // Centres the bar in its slot, with the unused quarter split between both sides.
        const double x = plot.x + slot * static_cast<double>(i) + (slot - bar_width) / 2;
        double base = plot.y + plot.height;
        for (std::size_t s = 0; s < segments[i].size(); ++s) {
            const double h = segments[i][s] / axis_top * plot.height;
            // Skipping an empty segment still advances s, so the colours of the later ones stay
            // tied to their series.
            if (h <= 0) continue;
            set_colour(cr, PALETTE[s % std::size(PALETTE)]);
            cairo_rectangle(cr, x, base - h, bar_width, h);
            cairo_fill(cr);
            base -= h;
        }
        if (i % label_every == 0) {
            set_colour(cr, AXIS);
            text_at(cr, x + bar_width / 2, plot.y + plot.height + 10, labels[i], 7, false, 0.5);
        }
    }
    set_colour(cr, AXIS);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, plot.x, plot.y);
    cairo_line_to(cr, plot.x, plot.y + plot.height);
    cairo_line_to(cr, plot.x + plot.width, plot.y + plot.height);
    cairo_stroke(cr);
}

void chart_page(cairo_t* cr, const ReportData& data, std::string_view source) {
    // A new RGB24 image starts out black, so the page has to be painted before anything is drawn
    // on it.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Long reports keep their last periods; the title then says how many were left out of the
    // total.
    const std::size_t first =
        data.periods.size() > MAX_CHART_PERIODS ? data.periods.size() - MAX_CHART_PERIODS : 0;
    std::string title = "History report of " + std::string(source);
    if (!data.periods.empty())
        title += ", " + data.periods[first].label + " to " + data.periods.back().label;
    if (first > 0)
        title += " (the last " + std::to_string(MAX_CHART_PERIODS) + " of " +
                 std::to_string(data.periods.size()) + " periods)";
    set_colour(cr, AXIS);
    text_at(cr, MARGIN, MARGIN, title, 14, true);

    // The service codes of the periods shown, each with its colour.
    std::map<std::string, std::size_t> series;
    for (std::size_t p = first; p < data.periods.size(); ++p)
        for (const ServiceRow& s : data.periods[p].services)
            series.emplace(s.service_code, 0);
    // The map is ordered by code, so numbering it in a second pass gives colours that follow the
    // sorted codes, whichever period a code first appears in.
    std::size_t index = 0;
    for (auto& [code, i] : series)
        i = index++;

    std::vector<std::string> labels;
    std::vector<std::vector<double>> completed, mean_days, comebacks;
    for (std::size_t p = first; p < data.periods.size(); ++p) {
        const PeriodRow& period = data.periods[p];
        labels.push_back(period.label);
        // One entry per series, in series order, because the bar chart takes the position as the
        // colour. A code without figures in this period stays 0 and draws nothing.
        std::vector<double> by_code(series.size(), 0.0);
        for (const ServiceRow& s : period.services)
            by_code[series[s.service_code]] = static_cast<double>(s.figures.completed);
        completed.push_back(std::move(by_code));
        // A list of one value makes a plain bar in the first colour.
        mean_days.push_back({period.total.mean_days()});
        comebacks.push_back({static_cast<double>(period.total.comebacks)});
    }

    const double width = PAGE_WIDTH - 2 * MARGIN;
    const double top = MARGIN + 14;
    // Two rows of charts share what is left under the title: 595 - 50 - 36 - 14 is 495, so each is
    // 247.5 high and the lower one ends at the bottom margin.
    const double height = (PAGE_HEIGHT - top - MARGIN - 14) / 2;
    bar_chart(cr, {MARGIN, top, width - 90, height}, "Vehicles completed, by service code", labels,
              completed, true);
    // Legend beside the first chart.
    double y = top + 30;
    for (const auto& [code, i] : series) {
        // Same index and same modulo as in the bars, which is what makes the legend match them.
        set_colour(cr, PALETTE[i % std::size(PALETTE)]);
        cairo_rectangle(cr, MARGIN + width - 80, y - 8, 10, 10);
        cairo_fill(cr);
        set_colour(cr, AXIS);
        text_at(cr, MARGIN + width - 65, y, code.empty() ? "none" : code, 9);
        y += 14;
    }
    bar_chart(cr, {MARGIN, top + height + 14, width / 2 - 10, height}, "Mean days in shop", labels,
              mean_days, false);
    bar_chart(cr, {MARGIN + width / 2 + 10, top + height + 14, width / 2 - 10, height},
              "Comebacks (back within 30 days)", labels, comebacks, true);
}

// The report's text on pages of its own, in a fixed-width face.
void text_pages(cairo_t* cr, std::string_view text) {
    constexpr double SIZE = 8;
    constexpr double LEADING = 10;
    // 523 points at 10 per line give 52 lines, the last with its baseline at 556, above the margin
    // at 559.
    const int lines_per_page = static_cast<int>((PAGE_HEIGHT - 2 * MARGIN) / LEADING);
    int line = 0;
    std::size_t pos = 0;
    cairo_set_font_face(cr, faces->mono);
    cairo_set_font_size(cr, SIZE);
    while (pos < text.size()) {
        // The background is painted when a page gets its first line, so a text that ends exactly
        // at a page end starts no blank page.
        if (line == 0) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
        }
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string row(text.substr(pos, end - pos));
        cairo_move_to(cr, MARGIN, MARGIN + LEADING * (line + 1));
        cairo_show_text(cr, row.c_str());
        // Steps over the newline; at the end of a text without one this passes the size and ends
        // the loop.
        pos = end + 1;
        if (++line == lines_per_page) {
            cairo_show_page(cr);
            line = 0;
        }
    }
    // Emits the last, partly filled page; a full one was already emitted in the loop.
    if (line > 0) cairo_show_page(cr);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string status_text(cairo_status_t status) {
    return cairo_status_to_string(status);
}

}  // namespace

std::string draw_report_charts(const ReportData& data, std::string_view source,
                               const std::string& path, ChartFormat format) {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        format == ChartFormat::pdf
            ? cairo_pdf_surface_create(path.c_str(), PAGE_WIDTH, PAGE_HEIGHT)
            : cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                         static_cast<int>(PAGE_WIDTH * PNG_SCALE),
                                         static_cast<int>(PAGE_HEIGHT * PNG_SCALE)));
    // cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return status_text(cairo_surface_status(surface.get()));
    const Faces page_faces;
    // Has to be set before the first text is drawn, since the text routines read the faces through
    // it.
    faces = &page_faces;
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    if (format == ChartFormat::png) cairo_scale(cr.get(), PNG_SCALE, PNG_SCALE);
    chart_page(cr.get(), data, source);
    if (format == ChartFormat::pdf) {
        // Ends the chart page, so the report text starts on a new one.
        cairo_show_page(cr.get());
        text_pages(cr.get(), report_text(data, source));
    }
    // A cairo context keeps its first error and ignores later drawing, so one check covers
    // everything drawn so far.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return status_text(cairo_status(cr.get()));
    cr.reset();
    if (format == ChartFormat::png) {
        const cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
        if (written != CAIRO_STATUS_SUCCESS) return status_text(written);
    } else {
        // Finishing writes out the rest of the PDF. Done explicitly, because a write error that
        // appears here would go unnoticed if the surface were simply destroyed.
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return status_text(cairo_surface_status(surface.get()));
    }
    return {};
}

void release_chart_caches() {
    // Call this only when no cairo objects are left. cairo goes first, because its font caches
    // hold fontconfig data that must be released before fontconfig itself shuts down.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace history
