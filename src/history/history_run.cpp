#include "history/history_run.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "history/csv_rows.h"

namespace history {
namespace {

// A record copied out of the reader's buffers.
struct CopiedRecord {
    Date closeout;
    std::uint64_t line_number;
    bool in_range;
    char text[RECORD_LINE_WIDTH];
};

// Records in file order.
struct RecordBatch {
    std::vector<CopiedRecord> records;

    std::size_t size() const { return records.size(); }
    bool in_range(std::size_t i) const { return records[i].in_range; }
    HistoryRecord operator[](std::size_t i) const {
        const CopiedRecord& r = records[i];
        return {r.closeout, r.line_number, {r.text, RECORD_LINE_WIDTH}};
    }
};

// Gathers the records into batches and hands each full batch on; passes damage on at once.
class BatchingSink final : public HistorySink {
  public:
    using Submit = std::function<void(RecordBatch&&)>;
    BatchingSink(const Options& options, bool keep_outside_range, std::size_t batch_records,
                 const DamageReport& damage, Submit submit)
        : options_(options),
          keep_outside_range_(keep_outside_range),
          batch_records_(std::max<std::size_t>(1, batch_records)),
          damage_(damage),
          submit_(std::move(submit)) {}

    void record(const HistoryRecord& record) override {
        const bool in_range = options_.in_range(record.closeout);
        if (!in_range && !keep_outside_range_) return;
        if (in_range) ++result.records;
        if (batch_.records.empty()) batch_.records.reserve(batch_records_);
        CopiedRecord& copy = batch_.records.emplace_back();
        copy.closeout = record.closeout;
        copy.line_number = record.line_number;
        copy.in_range = in_range;
        std::memcpy(copy.text, record.text.data(), RECORD_LINE_WIDTH);
        if (batch_.size() >= batch_records_) hand_on();
    }
    void damaged(std::uint64_t line_number, std::string_view reason) override {
        ++result.damaged;
        damage_(line_number, reason);
    }
    void hand_on() {
        if (batch_.size() == 0) return;
        submit_(std::move(batch_));
        batch_ = RecordBatch{};
    }

    RunResult result;

  private:
    const Options& options_;
    bool keep_outside_range_;
    std::size_t batch_records_;
    const DamageReport& damage_;
    Submit submit_;
    RecordBatch batch_;
};

unsigned worker_count(const RunTuning& tuning) {
    if (tuning.workers > 0) return tuning.workers;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

// Runs the job in a thread of its own, or here when no thread can be had. The future must be
// kept: destroying it waits for the job.
template <typename Job>
auto start(Job job) -> std::future<decltype(job())> {
    using Result = decltype(job());
    try {
        return std::async(std::launch::async, std::move(job));
    } catch (const std::system_error&) {
        std::promise<Result> done;
        if constexpr (std::is_void_v<Result>) {
            job();
            done.set_value();
        } else {
            done.set_value(job());
        }
        return done.get_future();
    }
}

RunResult read_through(platform::InputFile& input, BatchingSink& sink) {
    HistoryReader reader(sink);
    const bool whole = read_history(input, reader);
    sink.hand_on();
    sink.result.read_whole = whole;
    return sink.result;
}

struct CsvRows {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

CsvRows csv_rows(const RecordBatch& batch) {
    CsvRows rows;
    rows.bytes = std::make_unique_for_overwrite<char[]>(batch.size() * MAX_CSV_ROW);
    CsvRowWriter writer;
    for (std::size_t i = 0; i < batch.size(); ++i)
        rows.size += writer.write(rows.bytes.get() + rows.size, batch[i]);
    return rows;
}

std::vector<RecordFacts> facts_of(const RecordBatch& batch, PeriodKind by) {
    std::vector<RecordFacts> facts;
    facts.reserve(batch.size());
    FactReader reader(by);
    for (std::size_t i = 0; i < batch.size(); ++i)
        facts.push_back(reader.read(batch[i], batch.in_range(i)));
    return facts;
}

}  // namespace

RunResult write_csv(platform::InputFile& input, const Options& options, OutputBuffer& out,
                    const DamageReport& damage, const RunTuning& tuning) {
    out.write(CSV_HEADER);
    const unsigned workers = worker_count(tuning);
    // The batches being made into rows, oldest first; written in that order.
    std::deque<std::future<CsvRows>> pending;
    auto write_oldest = [&pending, &out] {
        const CsvRows rows = pending.front().get();
        pending.pop_front();
        out.write({rows.bytes.get(), rows.size});
    };
    BatchingSink sink(options, false, tuning.batch_records, damage, [&](RecordBatch&& batch) {
        if (workers == 1) {
            const CsvRows rows = csv_rows(batch);
            out.write({rows.bytes.get(), rows.size});
            return;
        }
        auto shared = std::make_shared<RecordBatch>(std::move(batch));
        pending.push_back(start([shared] { return csv_rows(*shared); }));
        while (pending.size() > workers)
            write_oldest();
    });
    const RunResult result = read_through(input, sink);
    while (!pending.empty())
        write_oldest();
    return result;
}

RunResult gather_report(platform::InputFile& input, const Options& options, ReportData& data,
                        const DamageReport& damage, const RunTuning& tuning) {
    ReportBuilder builder(options.by);
    const unsigned workers = worker_count(tuning);
    // The facts of the batches are read in worker threads; one thread adds them up in file
    // order, one batch after the other, while the reader reads on.
    std::deque<std::future<std::vector<RecordFacts>>> pending;
    std::future<void> adding;
    auto add_oldest = [&pending, &adding, &builder] {
        auto oldest = std::move(pending.front());
        pending.pop_front();
        if (adding.valid()) adding.get();
        adding = start([&builder, facts = std::move(oldest)]() mutable {
            for (const RecordFacts& f : facts.get())
                builder.add(f);
        });
    };
    BatchingSink sink(options, true, tuning.batch_records, damage, [&](RecordBatch&& batch) {
        if (workers == 1) {
            for (const RecordFacts& f : facts_of(batch, options.by))
                builder.add(f);
            return;
        }
        auto shared = std::make_shared<RecordBatch>(std::move(batch));
        pending.push_back(start([shared, by = options.by] { return facts_of(*shared, by); }));
        while (pending.size() > workers)
            add_oldest();
    });
    const RunResult result = read_through(input, sink);
    while (!pending.empty())
        add_oldest();
    if (adding.valid()) adding.get();
    data = builder.finish();
    return result;
}

}  // namespace history
