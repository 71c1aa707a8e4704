#include "history/history_run.h"

#include "history/csv_rows.h"

namespace history {
namespace {

// Passes damage on and counts it; the derived sinks take the records.
class CountingSink : public HistorySink {
  public:
    explicit CountingSink(const DamageReport& damage) : damage_(damage) {}
    void damaged(std::uint64_t line_number, std::string_view reason) override {
        ++result.damaged;
        damage_(line_number, reason);
    }
    RunResult result;

  private:
    const DamageReport& damage_;
};

class CsvSink final : public CountingSink {
  public:
    CsvSink(const Options& options, OutputBuffer& out, const DamageReport& damage)
        : CountingSink(damage), options_(options), out_(out) {}
    void record(const HistoryRecord& record) override {
        if (!options_.in_range(record.closeout)) return;
        ++result.records;
        out_.commit(rows_.write(out_.reserve(MAX_CSV_ROW), record));
    }

  private:
    const Options& options_;
    OutputBuffer& out_;
    CsvRowWriter rows_;
};

class ReportSink final : public CountingSink {
  public:
    ReportSink(const Options& options, const DamageReport& damage)
        : CountingSink(damage), options_(options), builder(options.by) {}
    void record(const HistoryRecord& record) override {
        if (!options_.in_range(record.closeout)) {
            builder.note_completion(record);
            return;
        }
        ++result.records;
        builder.add(record);
    }

  private:
    const Options& options_;

  public:
    ReportBuilder builder;
};

RunResult read_through(platform::InputFile& input, CountingSink& sink) {
    HistoryReader reader(sink);
    sink.result.read_whole = read_history(input, reader);
    return sink.result;
}

}  // namespace

RunResult write_csv(platform::InputFile& input, const Options& options, OutputBuffer& out,
                    const DamageReport& damage) {
    out.write(CSV_HEADER);
    CsvSink sink(options, out, damage);
    return read_through(input, sink);
}

RunResult gather_report(platform::InputFile& input, const Options& options, ReportData& data,
                        const DamageReport& damage) {
    ReportSink sink(options, damage);
    const RunResult result = read_through(input, sink);
    data = sink.builder.finish();
    return result;
}

}  // namespace history
