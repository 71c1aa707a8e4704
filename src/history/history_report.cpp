/*
 * Boils record lines down to small facts, counts these per period and service code and per
 * vehicle, and lays the counts out as a text table. FactReader turns a line into packed numbers
 * without touching the builder's tables; ReportBuilder::add then does the counting. Facts must be
 * added in file order, since a comeback is judged against the completions of the same vehicle
 * added before it. ReportBuilder::finish unpacks the keys, sorts and totals, and report_text only
 * formats what it is given.
 */
#include "history/history_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace history {

// days must not be negative, as it is used as an index. days_value gives at most 1000, so a
// group's histogram stays within 1001 entries however many records it counts.
void GroupFigures::add_days(int days) {
    ++with_days;
    days_sum += static_cast<std::uint64_t>(days);
    longest = std::max(longest, days);
    if (days_histogram.size() <= static_cast<std::size_t>(days))
        days_histogram.resize(static_cast<std::size_t>(days) + 1);
    ++days_histogram[static_cast<std::size_t>(days)];
}

// Histograms are added day by day, so the median of a merged group is exact; it could not be
// worked out from the medians of its parts.
void GroupFigures::merge(const GroupFigures& other) {
    completed += other.completed;
    with_days += other.with_days;
    days_sum += other.days_sum;
    longest = std::max(longest, other.longest);
    comebacks += other.comebacks;
    if (days_histogram.size() < other.days_histogram.size())
        days_histogram.resize(other.days_histogram.size());
    for (std::size_t d = 0; d < other.days_histogram.size(); ++d)
        days_histogram[d] += other.days_histogram[d];
}

double GroupFigures::mean_days() const {
    return with_days == 0 ? 0.0 : static_cast<double>(days_sum) / static_cast<double>(with_days);
}

// Walks the histogram as if it were the sorted list of days. Days 1, 1, 4, 6 give ranks 1 and 2:
// after day 1 two values are seen, so low is 1; after day 4 three are seen, so the result is (1 +
// 4) / 2 = 2.5. With an odd count both ranks are the same and the middle value comes out.
double GroupFigures::median_days() const {
    if (with_days == 0) return 0.0;
    // The values at ranks (n-1)/2 and n/2 (from 0), averaged.
    const std::uint64_t low_rank = (with_days - 1) / 2, high_rank = with_days / 2;
    std::uint64_t seen = 0;
    int low = -1;
    for (std::size_t d = 0; d < days_histogram.size(); ++d) {
        seen += days_histogram[d];
        // Must come before the test of high_rank: when both ranks fall on the same day, low is set
        // and used in one pass.
        if (low < 0 && seen > low_rank) low = static_cast<int>(d);
        if (seen > high_rank) return (low + static_cast<double>(d)) / 2.0;
    }
    return 0.0;
}

// The result is 0 to 999 for digits, or 1000 for the stars. Anything else, a blank between digits
// included, counts as no days at all rather than as zero.
std::optional<int> days_value(std::string_view text) {
    if (text == "***") return DAYS_SHOWN_AS_STARS;
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Keys of one kind sort in time order. For 1996-03-07, a Thursday, the week key is the day number
// of Monday 03-04, and the month key is 1996 * 12 + 2 = 23954.
std::int64_t period_key(PeriodKind by, const Date& date) {
    switch (by) {
        case PeriodKind::day:
            return day_number(date);
        case PeriodKind::week:
            return day_number(date) - (weekday(date) - 1);  // its Monday
        case PeriodKind::month:
            break;
    }
    return static_cast<std::int64_t>(date.year) * 12 + (date.month - 1);
}

// Undoes period_key, so the kind must be the one the key was made with: month key 23954 gives
// 23954 / 12 = 1996 and 23954 % 12 + 1 = 3, "1996-03".
std::string period_label(PeriodKind by, std::int64_t key) {
    char text[16];
    if (by == PeriodKind::month) {
        std::snprintf(text, sizeof text, "%04d-%02d", static_cast<int>(key / 12),
                      static_cast<int>(key % 12) + 1);
        return text;
    }
    const Date date = date_of_day_number(key);
    if (by == PeriodKind::week) {
        // The year printed is that of the ISO week, which can differ from the Monday's own:
        // 1996-12-30 is in 1997-W01.
        const IsoWeek week = iso_week(date);
        std::snprintf(text, sizeof text, "%04d-W%02d", week.year, week.week);
        return text;
    }
    write_iso_date(text, date);
    return std::string(text, 10);
}

RecordFacts FactReader::read(const HistoryRecord& record, bool in_range) {
    // Day 0 stands for nothing worked out yet; without that test a first record whose closeout
    // equals the initial closeout_ would be given period 0.
    if (record.closeout != closeout_ || closeout_day_ == 0) {
        closeout_ = record.closeout;
        closeout_day_ = day_number(closeout_);
        closeout_period_ = period_key(by_, closeout_);
    }
    RecordFacts facts;
    facts.in_range = in_range;
    facts.closeout_day = closeout_day_;
    const std::string_view code = record.field(Field::service_code);
    // The low 16 bits hold the code, first character high, a missing one as 0. The casts to
    // uint8_t keep characters above 127 from spreading sign bits into the period.
    facts.group = static_cast<std::uint64_t>(closeout_period_) << 16;
    if (!code.empty())
        facts.group |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(code[0])) << 8;
    if (code.size() > 1) facts.group |= static_cast<std::uint8_t>(code[1]);
    if (const auto days = days_value(record.field(Field::days_in_shop))) facts.days = *days;
    const std::string_view number = record.field(Field::vehicle);
    if (!number.empty()) {
        // The length in the top byte makes the key of every vehicle number non-zero, so 0 is free
        // to mean none. The first character goes in the lowest byte, and the seven at most never
        // reach the length.
        facts.vehicle = static_cast<std::uint64_t>(number.size()) << 56;
        for (std::size_t i = 0; i < number.size() && i < 7; ++i)
            facts.vehicle |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(number[i]))
                             << (8 * i);
        if (const auto came_in = in_shop_date(record.field(Field::date_in_shop), closeout_))
            facts.came_in_day = day_number(*came_in);
    }
    return facts;
}

// Counts the group first, then the vehicle. A record without a vehicle number still counts as
// completed but can't be a comeback.
void ReportBuilder::add(const RecordFacts& facts) {
    GroupFigures* group = nullptr;
    if (facts.in_range) {
        // The pointer is still used after the lookup in vehicles_; that is a separate table, so an
        // insertion there doesn't move this entry.
        group = &groups_[facts.group];
        ++group->completed;
        if (facts.days >= 0) group->add_days(facts.days);
    }
    if (facts.vehicle == 0) return;
    VehicleState& state = vehicles_[facts.vehicle];
    if (group != nullptr) {
        // Both INT64_MIN tests come before the subtraction, which could overflow otherwise. After
        // a completion on day 100, coming in on days 100 to 130 is a comeback; day 99 or 131 is
        // not.
        const bool comeback = state.last_completed != INT64_MIN && facts.came_in_day != INT64_MIN &&
                              facts.came_in_day >= state.last_completed &&
                              facts.came_in_day - state.last_completed <= COMEBACK_DAYS;
        if (comeback) {
            ++group->comebacks;
            ++state.comebacks;
        }
        ++state.completions;
    }
    // Done after the comeback test, or the record would be compared with its own completion. The
    // maximum keeps an older closeout later in the file from moving the date back.
    state.last_completed = std::max(state.last_completed, facts.closeout_day);
}

ReportData ReportBuilder::finish() const {
    ReportData data;
    data.by = by_;
    // Puts the groups in order of period, then code. The pointers lead into groups_, which stays
    // unchanged here; the rows below take copies.
    std::map<std::int64_t, std::map<std::string, const GroupFigures*>> ordered;
    groups_.for_each([&ordered](std::uint64_t key, const GroupFigures& figures) {
        std::string code;
        if (const char first = static_cast<char>((key >> 8) & 0xFF); first != 0) code += first;
        if (const char second = static_cast<char>(key & 0xFF); second != 0) code += second;
        ordered[static_cast<std::int64_t>(key >> 16)][code] = &figures;
    });
    for (const auto& [period, services] : ordered) {
        PeriodRow row;
        row.label = period_label(by_, period);
        for (const auto& [code, figures] : services) {
            row.services.push_back({code, *figures});
            row.total.merge(*figures);
        }
        data.total.merge(row.total);
        data.periods.push_back(std::move(row));
    }
    vehicles_.for_each([&data](std::uint64_t key, const VehicleState& state) {
        if (state.completions == 0) return;  // only seen before the report's dates
        VehicleRow row;
        const std::size_t length = static_cast<std::size_t>(key >> 56);
        for (std::size_t i = 0; i < length; ++i)
            row.vehicle += static_cast<char>((key >> (8 * i)) & 0xFF);
        row.completions = state.completions;
        row.comebacks = state.comebacks;
        row.last_completed = date_of_day_number(state.last_completed);
        data.most_seen.push_back(std::move(row));
    });
    // Equal counts are ordered by vehicle number, so the list doesn't depend on the order in which
    // the table is walked.
    const auto by_completions = [](const VehicleRow& a, const VehicleRow& b) {
        if (a.completions != b.completions) return a.completions > b.completions;
        return a.vehicle < b.vehicle;
    };
    const std::size_t top = std::min(TOP_VEHICLES, data.most_seen.size());
    std::partial_sort(data.most_seen.begin(), data.most_seen.begin() + static_cast<long>(top),
                      data.most_seen.end(), by_completions);
    data.most_seen.resize(top);
    return data;
}

namespace {

// Texts of the file are code page 437; the report is UTF-8.
std::string utf8(std::string_view text) {
    std::string out;
    for (char c : text)
        platform::cp437::append_utf8(out, static_cast<std::uint8_t>(c));
    return out;
}

const char* period_heading(PeriodKind by) {
    switch (by) {
        case PeriodKind::day:
            return "Day";
        case PeriodKind::week:
            return "Week";
        case PeriodKind::month:
            break;
    }
    return "Month";
}

// A group without any days count shows dashes, since a mean of 0.0 would read as vehicles finished
// on the day they came in.
void append_row(std::string& out, std::string_view period, std::string_view code,
                const GroupFigures& f) {
    char text[160];
    if (f.with_days == 0) {
        std::snprintf(text, sizeof text, "%-10.10s  %-4.4s %9llu %9s %7s %8s %10llu\n",
                      std::string(period).c_str(), std::string(code).c_str(),
                      static_cast<unsigned long long>(f.completed), "-", "-", "-",
                      static_cast<unsigned long long>(f.comebacks));
    } else {
        std::snprintf(text, sizeof text, "%-10.10s  %-4.4s %9llu %9.1f %7.1f %8d %10llu\n",
                      std::string(period).c_str(), std::string(code).c_str(),
                      static_cast<unsigned long long>(f.completed), f.mean_days(), f.median_days(),
                      f.longest, static_cast<unsigned long long>(f.comebacks));
    }
    out += text;
}

}  // namespace

std::string report_text(const ReportData& data, std::string_view source) {
    std::string out = "History report of ";
    out += source;
    if (!data.periods.empty()) {
        out += ", ";
        out += data.periods.front().label;
        out += " to ";
        out += data.periods.back().label;
    }
    out += "\n\n";
    char heading[160];
    std::snprintf(heading, sizeof heading, "%-10s  %-4s %9s %9s %7s %8s %10s\n",
                  period_heading(data.by), "SC", "Completed", "Mean days", "Median", "Longest",
                  "Comebacks");
    out += heading;
    for (const PeriodRow& period : data.periods) {
        bool first = true;
        for (const ServiceRow& service : period.services) {
            // The label stands only on the first row of its period; the "all" row follows only
            // where there are several codes to add up.
            append_row(out, first ? period.label : "",
                       service.service_code.empty() ? "--" : utf8(service.service_code),
                       service.figures);
            first = false;
        }
        if (period.services.size() > 1) append_row(out, "", "all", period.total);
    }
    out += "\n";
    append_row(out, "All", "", data.total);

    char line[160];
    const double share = data.total.completed == 0
                             ? 0.0
                             : 100.0 * static_cast<double>(data.total.comebacks) /
                                   static_cast<double>(data.total.completed);
    std::snprintf(line, sizeof line,
                  "\nComebacks (back in the shop within %d days of a completion): %llu of %llu "
                  "completions, %.1f %%\n",
                  COMEBACK_DAYS, static_cast<unsigned long long>(data.total.comebacks),
                  static_cast<unsigned long long>(data.total.completed), share);
    out += line;

    out += "\nVehicles seen most often\n";
    std::snprintf(line, sizeof line, "%-8s %11s %10s  %s\n", "Vehicle", "Completions", "Comebacks",
                  "Last completed");
    out += line;
    for (const VehicleRow& v : data.most_seen) {
        // Zero-filled, so that the ten characters of the date are followed by the NUL that %s
        // needs.
        char date[11] = {};
        write_iso_date(date, v.last_completed);
        std::snprintf(line, sizeof line, "%-8s %11llu %10llu  %s\n", utf8(v.vehicle).c_str(),
                      static_cast<unsigned long long>(v.completions),
                      static_cast<unsigned long long>(v.comebacks), date);
        out += line;
    }
    return out;
}

}  // namespace history
