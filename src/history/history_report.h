#pragma once
// The report over the history: per period and service code the vehicles completed and their
// days in shop (mean, median, longest), the comebacks (a vehicle back in the shop within 30
// days of a completion), and the vehicles seen most often.
//
// Records are gathered as they are read, in memory that grows with the number of periods
// and vehicles, never with the size of the file: the days of a group are kept as counts per
// day value, the vehicles as one small entry each.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/flat_table.h"
#include "history/history_dates.h"
#include "history/history_reader.h"

namespace history {

enum class PeriodKind { day, week, month };

inline constexpr int COMEBACK_DAYS = 30;
inline constexpr std::size_t TOP_VEHICLES = 10;
// A days count the form shows as "***" (1000 or more) counts as this.
inline constexpr int DAYS_SHOWN_AS_STARS = 1000;

// The figures of one group of records.
struct GroupFigures {
    std::uint64_t completed = 0;
    std::uint64_t with_days = 0;  // records whose days in shop is a count
    std::uint64_t days_sum = 0;
    int longest = 0;
    std::uint64_t comebacks = 0;
    std::vector<std::uint32_t> days_histogram;  // [d] = records with d days

    void add_days(int days);
    void merge(const GroupFigures& other);
    double mean_days() const;
    double median_days() const;
};

struct ServiceRow {
    std::string service_code;  // empty for lines without one
    GroupFigures figures;
};

struct PeriodRow {
    std::string label;                 // "1996-03-07", "1996-W10", "1996-03"
    std::vector<ServiceRow> services;  // by service code
    GroupFigures total;
};

struct VehicleRow {
    std::string vehicle;
    std::uint64_t completions = 0;
    std::uint64_t comebacks = 0;
    Date last_completed;
};

struct ReportData {
    PeriodKind by = PeriodKind::month;
    std::vector<PeriodRow> periods;  // in time order
    GroupFigures total;
    std::vector<VehicleRow> most_seen;  // most completions first
};

// What the report takes of a record, read off its line. Made for many records at once in
// other threads; ReportBuilder then only counts.
struct RecordFacts {
    std::uint64_t group = 0;    // period key << 16 | the service code's two bytes
    std::uint64_t vehicle = 0;  // the number's up to 7 bytes, its length in the top byte; 0: none
    std::int64_t closeout_day = 0;
    std::int64_t came_in_day = INT64_MIN;  // INT64_MIN: no valid date in shop
    int days = -1;                         // -1: no days count
    bool in_range = true;                  // within the report's dates
};

// Reads the facts of records; keeps the figures of the last closeout date, which the
// records of a block share.
class FactReader {
  public:
    explicit FactReader(PeriodKind by) : by_(by) {}
    RecordFacts read(const HistoryRecord& record, bool in_range);

  private:
    PeriodKind by_;
    Date closeout_{};
    std::int64_t closeout_day_ = 0, closeout_period_ = 0;
};

// The period key of a date: its day number, its week's Monday's, or year * 12 + month - 1.
std::int64_t period_key(PeriodKind by, const Date& date);

class ReportBuilder {
  public:
    explicit ReportBuilder(PeriodKind by) : by_(by), facts_(by) {}

    // A record within the report's dates.
    void add(const HistoryRecord& record) { add(facts_.read(record, true)); }
    // A record outside the report's dates: only its completion is noted, so that a comeback
    // just after the first date is found.
    void note_completion(const HistoryRecord& record) { add(facts_.read(record, false)); }
    // A record by its facts, in file order.
    void add(const RecordFacts& facts);

    ReportData finish() const;

  private:
    struct VehicleState {
        std::uint64_t completions = 0;
        std::uint64_t comebacks = 0;
        std::int64_t last_completed = INT64_MIN;
    };

    PeriodKind by_;
    FactReader facts_;
    FlatTable<GroupFigures> groups_;    // by RecordFacts::group
    FlatTable<VehicleState> vehicles_;  // by RecordFacts::vehicle
};

// The days in shop of a record as a count, or nullopt when the line has none.
std::optional<int> days_value(std::string_view days_text);

// The label of a period key of the kind.
std::string period_label(PeriodKind by, std::int64_t key);

// The report as a text table.
std::string report_text(const ReportData& data, std::string_view source);

}  // namespace history
