#pragma once
// The empty KV DSLG form, described once: its header blocks, the totals grid, the line
// table with its column headings, and the page-number box. Every box is derived from where
// the form writers put their text (the constants of print/laser_form.h and
// print/dot_matrix_form.h) and from the printer's text measures, so each text lands inside
// its box. The result is a picture in device units: filled rectangles and captions.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "print/dot_matrix_form.h"
#include "print/laser_form.h"

namespace form_templates {

struct Rect {
    int x, y, w, h;
};

enum class CaptionStyle { small, title };

// y is the printer's text reference: the baseline on the LaserJet, the top of the print
// head's band on the Epson.
struct Caption {
    int x, y;
    std::string text;
    CaptionStyle style;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rect> rects;
    std::vector<Caption> captions;
};

// How far text reaches around its reference y, and how wide a character is.
struct TextMeasure {
    int above, below, advance;
};

// One printer's measures, all in its device units.
struct Printer {
    int x_per_position;  // device units per horizontal unit of the writer's positions
    TextMeasure text, small, title;
    int rule;  // thickness of a rule
    int pad;   // room between a text and the rule beside it
};

inline constexpr Printer LASER = {1, {38, 13, 30}, {27, 9, 18}, {50, 17, 38}, 3, 20};
// Epson: 1/120 inch across (positions in 1/60), 1/180 inch down; 10 characters an inch,
// condensed captions at 17.14.
inline constexpr Printer EPSON = {2, {0, 21, 12}, {0, 21, 7}, {0, 21, 12}, 2, 4};

namespace detail {

inline void hrule(Picture& p, const Printer& pr, int x0, int x1, int y) {
    p.rects.push_back({x0, y - pr.rule / 2, x1 - x0 + pr.rule, pr.rule});
}
inline void vrule(Picture& p, const Printer& pr, int x, int y0, int y1) {
    p.rects.push_back({x - pr.rule / 2, y0, pr.rule, y1 - y0 + pr.rule});
}
inline void box(Picture& p, const Printer& pr, int x0, int y0, int x1, int y1) {
    hrule(p, pr, x0, x1, y0);
    hrule(p, pr, x0, x1, y1);
    vrule(p, pr, x0, y0, y1);
    vrule(p, pr, x1, y0, y1);
}
inline int text_width(const TextMeasure& m, std::size_t chars) {
    return static_cast<int>(chars) * m.advance;
}
// A caption centred between two x positions.
inline void centred(Picture& p, const Printer& pr, int x0, int x1, int y, const std::string& text) {
    const int w = text_width(pr.small, text.size());
    p.captions.push_back({(x0 + x1 - w) / 2, y, text, CaptionStyle::small});
}

// The horizontal rules of a column of text rows: one above the first, one between each two,
// one below the last.
inline std::vector<int> row_rules(const Printer& pr, const std::vector<int>& ys, int top,
                                  int bottom) {
    std::vector<int> rules{top};
    for (std::size_t i = 0; i + 1 < ys.size(); ++i)
        rules.push_back((ys[i] + pr.text.below + ys[i + 1] - pr.text.above) / 2);
    rules.push_back(bottom);
    return rules;
}

// The vertical rules of a row of fields (start x in device units, width in characters).
inline std::vector<int> column_rules(const Printer& pr,
                                     const std::vector<std::pair<int, int>>& fields, int right) {
    std::vector<int> rules{fields.front().first - pr.pad};
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
        rules.push_back((fields[i].first +
                         text_width(pr.text, static_cast<std::size_t>(fields[i].second)) +
                         fields[i + 1].first) /
                        2);
    rules.push_back(right);
    return rules;
}

inline void grid(Picture& p, const Printer& pr, const std::vector<int>& xs,
                 const std::vector<int>& ys) {
    for (int y : ys)
        hrule(p, pr, xs.front(), xs.back(), y);
    for (int x : xs)
        vrule(p, pr, x, ys.front(), ys.back());
}

// Column headings of the line table, two lines each.
inline const std::array<std::array<const char*, 2>, 13> LINE_HEADINGS = {{{"STATION", ""},
                                                                          {"EMPL", ""},
                                                                          {"VEHICLE", "NUMBER"},
                                                                          {"SC", ""},
                                                                          {"SPARE", "VEHICLE"},
                                                                          {"W/O", "NO."},
                                                                          {"W/O", "DATE"},
                                                                          {"DATE", "IN"},
                                                                          {"TIME", "IN"},
                                                                          {"DATE", "OUT"},
                                                                          {"TIME", "OUT"},
                                                                          {"DAYS", ""},
                                                                          {"REASON", ""}}};

inline constexpr int LINE_FIELD_CHARS[13] = {9, 5, 7, 2, 7, 4, 5, 5, 4, 5, 4, 3, 16};

// The line table: two heading caption lines at heading_y and heading_y + line_gap under the
// rule at heading_top, then the rows, down to the rule at bottom.
inline void line_table(Picture& p, const Printer& pr, const int* field_x,
                       const std::vector<int>& row_y, int heading_top, int heading_y, int line_gap,
                       int bottom, int right) {
    std::vector<std::pair<int, int>> fields;
    for (int f = 0; f < 13; ++f)
        fields.push_back({field_x[f] * pr.x_per_position, LINE_FIELD_CHARS[f]});
    const std::vector<int> xs = column_rules(pr, fields, right);
    const int below_heading =
        (heading_y + line_gap + pr.small.below + row_y.front() - pr.text.above) / 2;
    std::vector<int> ys = row_rules(pr, row_y, below_heading, bottom);
    ys.insert(ys.begin(), heading_top);
    grid(p, pr, xs, ys);
    for (std::size_t f = 0; f < 13; ++f) {
        centred(p, pr, xs[f], xs[f + 1], heading_y, LINE_HEADINGS[f][0]);
        if (*LINE_HEADINGS[f][1])
            centred(p, pr, xs[f], xs[f + 1], heading_y + line_gap, LINE_HEADINGS[f][1]);
    }
}

// The rule below the last row of a table.
inline int below_rows(const Printer& pr, int last_row_y) {
    return last_row_y + pr.text.below + pr.pad / 2 + pr.rule;
}

inline constexpr const char* SERVICE_HEADINGS[13] = {"P",  "L",  "SM", "UR", "RC", "W", "M",
                                                     "AC", "CR", "V",  "C",  "VS", "O"};

// The totals grid: a label column, begin and end counts, and the 13 service columns whose
// counts end at the given character positions of the totals text.
struct TotalsLayout {
    int label_left, begin_x, begin_chars, end_x, end_chars;  // device units
    int service_x;                                           // start of the service text
    std::array<int, 13> service_end_chars;                   // end of each count, in characters
    std::array<int, 4> row_y;                                // tours 1-3, then all tours
    int heading_top, heading_y, right;
    const char* all_label;  // label of the all-tours row
};

inline void totals_grid(Picture& p, const Printer& pr, const TotalsLayout& t) {
    const int cw = pr.text.advance;
    std::vector<int> xs{t.label_left, (t.label_left + t.begin_x) / 2 + cw / 2};
    xs.push_back((t.begin_x + t.begin_chars * cw + t.end_x) / 2);
    int previous_end = t.end_x + t.end_chars * cw;
    for (int j = 0; j < 13; ++j) {
        const int end = t.service_x + t.service_end_chars[static_cast<std::size_t>(j)] * cw;
        xs.push_back((previous_end + end - 3 * cw) / 2);
        previous_end = end;
    }
    xs.push_back(t.right);
    const std::vector<int> row_y(t.row_y.begin(), t.row_y.end());
    std::vector<int> ys =
        row_rules(pr, row_y, (t.heading_y + pr.small.below + row_y.front() - pr.text.above) / 2,
                  below_rows(pr, row_y.back()));
    ys.insert(ys.begin(), t.heading_top);
    grid(p, pr, xs, ys);
    centred(p, pr, xs[0], xs[1], t.heading_y, "TR");
    centred(p, pr, xs[1], xs[2], t.heading_y, "BEGIN");
    centred(p, pr, xs[2], xs[3], t.heading_y, "END");
    for (int j = 0; j < 13; ++j)
        centred(p, pr, xs[static_cast<std::size_t>(3 + j)], xs[static_cast<std::size_t>(4 + j)],
                t.heading_y, SERVICE_HEADINGS[j]);
    const char* labels[4] = {"1", "2", "3", t.all_label};
    for (int r = 0; r < 4; ++r)
        centred(p, pr, xs[0], xs[1], t.row_y[static_cast<std::size_t>(r)], labels[r]);
}

}  // namespace detail

inline constexpr char FORM_TITLE[] = "KV DSLG   DAILY SHOP LOG";

// Page 1 on the LaserJet (1/300 inch, relative to the logical page; y of text the baseline).
inline Picture laser_page1() {
    using namespace detail;
    const Printer& pr = LASER;
    Picture p{3180, 2550, {}, {}};
    p.captions.push_back({60, 170, FORM_TITLE, CaptionStyle::title});
    const int right = 3100, left = 40;
    // Header blocks: city, state, zip / GRG location / date, each with its caption.
    const int top = 215, caption_y = 250, bottom = print::LASER_CITY_Y + pr.text.below + pr.pad;
    const int split1 = 1265, split2 = 2700;
    box(p, pr, left, top, right, bottom);
    vrule(p, pr, split1, top, bottom);
    vrule(p, pr, split2, top, bottom);
    p.captions.push_back({left + 20, caption_y, "CITY, STATE, ZIP", CaptionStyle::small});
    p.captions.push_back({split1 + 20, caption_y, "GRG LOCATION", CaptionStyle::small});
    p.captions.push_back({split2 + 20, caption_y, "DATE", CaptionStyle::small});
    totals_grid(p, pr,
                {left,
                 print::LASER_TOUR_X,
                 3,
                 print::LASER_TOUR_END_X,
                 3,
                 print::LASER_SERVICE_X,
                 {3, 10, 17, 24, 30, 36, 43, 49, 55, 62, 69, 75, 82},
                 {print::LASER_TOUR_Y[0], print::LASER_TOUR_Y[1], print::LASER_TOUR_Y[2],
                  print::LASER_SERVICE_ALL_Y},
                 395,
                 438,
                 right,
                 "ALL"});
    const std::vector<int> rows(std::begin(print::LASER_PAGE1_ROW_Y),
                                std::end(print::LASER_PAGE1_ROW_Y));
    line_table(p, pr, print::LASER_PAGE1_FIELD_X, rows, 800, 855, 40, below_rows(pr, rows.back()),
               right);
    return p;
}

// A continuation page on the LaserJet.
inline Picture laser_continuation() {
    using namespace detail;
    const Printer& pr = LASER;
    Picture p{3180, 2550, {}, {}};
    p.captions.push_back({60, 150, std::string(FORM_TITLE) + " (CONTINUED)", CaptionStyle::title});
    const int right = 3100;
    box(p, pr, 2380, 90, 2880, print::LASER_CONTINUATION_DATE_Y + pr.text.below + pr.pad);
    p.captions.push_back({2400, print::LASER_CONTINUATION_DATE_Y, "DATE", CaptionStyle::small});
    const std::vector<int> rows(std::begin(print::LASER_CONTINUATION_ROW_Y),
                                std::end(print::LASER_CONTINUATION_ROW_Y));
    // The table's bottom rule is also the top of the page-number box.
    const int shared =
        (rows.back() + pr.text.below + print::LASER_PAGE_NUMBER_Y - pr.text.above) / 2;
    line_table(p, pr, print::LASER_CONTINUATION_FIELD_X, rows, 250, 305, 40, shared, right);
    box(p, pr, 2380, shared, 2700, print::LASER_PAGE_NUMBER_Y + pr.text.below + pr.pad);
    p.captions.push_back({2400, print::LASER_PAGE_NUMBER_Y, "PAGE", CaptionStyle::small});
    return p;
}

// Epson pictures: x in 1/120 inch from the left offset, y in 1/180 inch from the top of the
// template; a caption's y is the top of its band (captions never sit in the first band,
// which prints before the top margin's feed).
inline constexpr int EPSON_PAGE1_HEIGHT = 1176;
inline constexpr int EPSON_CONTINUATION_HEIGHT = 1440;  // 60 bands: the last holds the page number
inline constexpr int EPSON_RIGHT = 1240;

inline std::vector<int> slot_rows(std::span<const print::DotMatrixSlot> slots, std::size_t from) {
    std::vector<int> rows;
    for (std::size_t i = from; i < slots.size() && slots[i].position != print::SLOT_LIST_END; ++i)
        rows.push_back(slots[i].position);
    return rows;
}

inline Picture epson_page1() {
    using namespace detail;
    const Printer& pr = EPSON;
    const auto& slots = print::DOT_MATRIX_PAGE1_SLOTS;
    Picture p{EPSON_RIGHT + 4, EPSON_PAGE1_HEIGHT, {}, {}};
    p.captions.push_back({12, 24, FORM_TITLE, CaptionStyle::title});
    // Header line " %-43s%-47s%s": city from character 1, location from 44, date from 91.
    const int top = 62, bottom = slots[0].position + pr.text.below + pr.pad;
    const int split1 = 504, split2 = 1044;
    box(p, pr, 2, top, EPSON_RIGHT, bottom);
    vrule(p, pr, split1, top, bottom);
    vrule(p, pr, split2, top, bottom);
    p.captions.push_back({12, 72, "CITY, STATE, ZIP", CaptionStyle::small});
    p.captions.push_back({split1 + 12, 72, "GRG LOCATION", CaptionStyle::small});
    p.captions.push_back({split2 + 12, 72, "DATE", CaptionStyle::small});
    // Totals rows "%5d%9d    " then the 13 counts.
    totals_grid(p, pr,
                {2,
                 2 * 12,
                 3,
                 11 * 12,
                 3,
                 18 * 12,
                 {5, 11, 18, 25, 32, 38, 45, 51, 58, 65, 72, 78, 84},
                 {slots[1].position, slots[2].position, slots[3].position, slots[4].position},
                 184,
                 192,
                 EPSON_RIGHT,
                 "A"});
    const std::vector<int> rows = slot_rows(slots, 5);
    line_table(p, pr, print::DOT_MATRIX_PAGE1_COLUMNS, rows, 446, 456, 24,
               below_rows(pr, rows.back()), EPSON_RIGHT);
    return p;
}

inline Picture epson_continuation() {
    using namespace detail;
    const Printer& pr = EPSON;
    const auto& slots = print::DOT_MATRIX_CONTINUATION_SLOTS;
    Picture p{EPSON_RIGHT + 4, EPSON_CONTINUATION_HEIGHT, {}, {}};
    p.captions.push_back({12, 24, std::string(FORM_TITLE) + " (CONTINUED)", CaptionStyle::title});
    // The date and the page number are placed from the paper's left edge, not from the left
    // offset: their boxes are wide enough for every left margin (0 to 1 inch = 120 here).
    box(p, pr, 940, 24, 1190, slots[0].position + pr.text.below + pr.pad);
    p.captions.push_back({900, 24, "DATE", CaptionStyle::small});
    const std::vector<int> rows = slot_rows(slots, 1);
    const int number_top = EPSON_CONTINUATION_HEIGHT - 24;
    const int shared = (rows.back() + pr.text.below + number_top) / 2;
    line_table(p, pr, print::DOT_MATRIX_CONTINUATION_COLUMNS, rows, 110, 120, 24, shared,
               EPSON_RIGHT);
    box(p, pr, 880, shared, 1090, EPSON_CONTINUATION_HEIGHT - 2);
    p.captions.push_back({884, number_top, "PAGE", CaptionStyle::small});
    return p;
}

}  // namespace form_templates
