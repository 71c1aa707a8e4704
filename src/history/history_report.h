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

class ReportBuilder {
  public:
    explicit ReportBuilder(PeriodKind by) : by_(by) {}

    // A record within the report's dates.
    void add(const HistoryRecord& record);
    // A record outside the report's dates: only its completion is noted, so that a comeback
    // just after the first date is found.
    void note_completion(const HistoryRecord& record);

    ReportData finish() const;

  private:
    struct VehicleState {
        std::uint64_t completions = 0;
        std::uint64_t comebacks = 0;
        std::int64_t last_completed = INT64_MIN;
    };
    std::int64_t period_key(const Date& date) const;
    void note_closeout(const Date& closeout);
    VehicleState& vehicle(std::string_view number);
    bool is_comeback(const VehicleState& state, const HistoryRecord& record) const;

    PeriodKind by_;
    // Key: period key << 16 | the service code's two bytes.
    FlatTable<GroupFigures> groups_;
    // Key: the vehicle number's up to 7 bytes, its length in the top byte.
    FlatTable<VehicleState> vehicles_;
    // The closeout date of the last record and its day and period keys: the records of a
    // block share them.
    Date closeout_{};
    std::int64_t closeout_day_ = 0, closeout_period_ = 0;
};

// The days in shop of a record as a count, or nullopt when the line has none.
std::optional<int> days_value(std::string_view days_text);

// The label of a period key of the kind.
std::string period_label(PeriodKind by, std::int64_t key);

// The report as a text table.
std::string report_text(const ReportData& data, std::string_view source);

}  // namespace history
