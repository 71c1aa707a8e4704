#include "history/history_run.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "history/csv_rows.h"

namespace history {
namespace {

constexpr unsigned MAX_WORKERS = 8;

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

// Where a part of the file begins: the closeout of the records before its first header (none
// when no header came before it) and the number of lines before it.
struct PartStart {
    std::optional<Date> closeout;
    std::uint64_t lines_before = 0;
};

struct FoundDamage {
    std::uint64_t line_number;
    std::string reason;
    bool only_without_earlier_header;
};

// What the reader finds in a part of the file, in file order, until the part's start is known.
class PartSink final : public HistorySink {
  public:
    void record(const HistoryRecord& record) override { keep(record); }
    void record_of_earlier_closeout(const HistoryRecord& record) override {
        ++of_earlier_closeout_;  // all before the part's first record with a closeout
        keep(record);
        damage.push_back({record.line_number, std::string(RECORD_BEFORE_ANY_HEADER), true});
    }
    void damaged(std::uint64_t line_number, std::string_view reason) override {
        damage.push_back({line_number, std::string(reason), false});
    }

    // Gives the records their closeout and the findings their line numbers in the file; drops
    // the records outside the dates unless they are kept.
    void settle(const PartStart& start, const Options& options, bool keep_outside_range) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < batch.records.size(); ++i) {
            CopiedRecord& r = batch.records[i];
            if (i < of_earlier_closeout_) {
                if (!start.closeout) continue;
                r.closeout = *start.closeout;
            }
            r.line_number += start.lines_before;
            r.in_range = options.in_range(r.closeout);
            if (!r.in_range && !keep_outside_range) continue;
            if (r.in_range) ++records_in_range;
            batch.records[kept++] = r;
        }
        batch.records.resize(kept);
        std::erase_if(damage, [&start](const FoundDamage& d) {
            return d.only_without_earlier_header && start.closeout;
        });
        for (FoundDamage& d : damage)
            d.line_number += start.lines_before;
    }

    RecordBatch batch;
    std::vector<FoundDamage> damage;
    std::uint64_t records_in_range = 0;

  private:
    void keep(const HistoryRecord& record) {
        CopiedRecord& copy = batch.records.emplace_back();
        copy.closeout = record.closeout;
        copy.line_number = record.line_number;
        std::memcpy(copy.text, record.text.data(), RECORD_LINE_WIDTH);
    }

    std::size_t of_earlier_closeout_ = 0;
};

// A part of the file: the end of the line begun before it, then whole lines (the last part:
// the file's last line, without its line end).
struct Part {
    PartialLine begun;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    bool last = false;
};

template <typename Output>
struct PartDone {
    Output output;
    std::vector<FoundDamage> damage;
    std::uint64_t records_in_range = 0;
};

// Reads the part's lines, then (once the part before has been read) settles them and makes
// them into the output.
template <typename Make>
auto read_part(Part part, const std::shared_future<PartStart>& before,
               std::promise<PartStart>& after, const Options& options, bool keep_outside_range,
               const Make& make) {
    PartSink sink;
    // A record line takes 83 bytes or more with its line end.
    sink.batch.records.reserve(part.size / (RECORD_LINE_WIDTH + 1) + 1);
    HistoryReader reader(sink, std::move(part.begun));
    reader.feed({part.bytes.get(), part.size});
    if (part.last) reader.finish();
    part.bytes.reset();
    const PartStart start = before.get();
    const std::optional<Date> last_closeout = reader.closeout();
    after.set_value(
        {last_closeout ? last_closeout : start.closeout, start.lines_before + reader.lines()});
    sink.settle(start, options, keep_outside_range);
    PartDone<decltype(make(sink.batch))> done;
    done.output = make(sink.batch);
    done.damage = std::move(sink.damage);
    done.records_in_range = sink.records_in_range;
    return done;
}

unsigned worker_count(const RunTuning& tuning) {
    if (tuning.workers > 0) return tuning.workers;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, MAX_WORKERS);
}

// Runs the job in a thread of its own, or here when no thread can be had. The future must be
// kept: destroying it waits for the job.
template <typename Job>
auto start(Job job) -> std::future<decltype(job())> {
    using Result = decltype(job());
    const auto shared = std::make_shared<Job>(std::move(job));
    try {
        return std::async(std::launch::async, [shared] { return (*shared)(); });
    } catch (const std::system_error&) {
        std::promise<Result> done;
        if constexpr (std::is_void_v<Result>) {
            (*shared)();
            done.set_value();
        } else {
            done.set_value((*shared)());
        }
        return done.get_future();
    }
}

// Reads the file in blocks; the lines of each block (from the end of the line begun in the
// blocks before to its last line end) are read and made into output by `make` in a worker
// thread, and the outputs given to `use` in file order, the damage reported before each.
template <typename Make, typename Use>
RunResult read_in_parts(platform::InputFile& input, const Options& options, bool keep_outside_range,
                        const DamageReport& damage, const RunTuning& tuning, const Make& make,
                        const Use& use) {
    using Done =
        decltype(read_part(Part{}, std::shared_future<PartStart>{},
                           std::declval<std::promise<PartStart>&>(), options, false, make));
    const unsigned workers = worker_count(tuning);
    const std::size_t block = std::max<std::size_t>(1, tuning.block_bytes);
    const std::size_t in_flight = workers == 1 ? 0 : workers;
    RunResult result;
    std::deque<std::future<Done>> pending;  // oldest first
    auto finish_oldest = [&] {
        Done done = pending.front().get();
        pending.pop_front();
        for (const FoundDamage& d : done.damage)
            damage(d.line_number, d.reason);
        result.damaged += done.damage.size();
        result.records += done.records_in_range;
        use(std::move(done.output));
    };
    std::promise<PartStart> file_start;
    file_start.set_value({});
    std::shared_future<PartStart> before = file_start.get_future().share();
    PartialLine begun;
    auto hand_on = [&](std::unique_ptr<char[]> bytes, std::size_t size, bool last) {
        std::promise<PartStart> after;
        std::shared_future<PartStart> next = after.get_future().share();
        auto job = [part = Part{std::move(begun), std::move(bytes), size, last}, before,
                    after = std::move(after), &options, keep_outside_range, &make]() mutable {
            return read_part(std::move(part), before, after, options, keep_outside_range, make);
        };
        begun = PartialLine{};
        before = std::move(next);
        if (workers == 1) {
            std::promise<Done> done;
            done.set_value(job());
            pending.push_back(done.get_future());
        } else {
            pending.push_back(start(std::move(job)));
        }
        while (pending.size() > in_flight)
            finish_oldest();
    };

    const std::uint64_t expected = input.size();
    std::uint64_t total = 0;
    std::unique_ptr<char[]> bytes;
    for (;;) {
        if (!bytes) bytes = std::make_unique_for_overwrite<char[]>(block);
        const std::size_t got = input.read(bytes.get(), block);
        if (got == 0) break;
        total += got;
        const void* last_end = memrchr(bytes.get(), '\n', got);
        if (last_end == nullptr) {
            begun.append({bytes.get(), got});
            continue;
        }
        const auto size =
            static_cast<std::size_t>(static_cast<const char*>(last_end) - bytes.get()) + 1;
        PartialLine rest;
        rest.append({bytes.get() + size, got - size});
        hand_on(std::move(bytes), size, false);
        begun = std::move(rest);
    }
    if (begun.length > 0) hand_on(nullptr, 0, true);
    while (!pending.empty())
        finish_oldest();
    result.read_whole = total >= expected;
    return result;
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
    return read_in_parts(input, options, false, damage, tuning, csv_rows,
                         [&out](const CsvRows& rows) {
                             out.write({rows.bytes.get(), rows.size});
                         });
}

RunResult gather_report(platform::InputFile& input, const Options& options, ReportData& data,
                        const DamageReport& damage, const RunTuning& tuning) {
    ReportBuilder builder(options.by);
    // The facts of the parts are added up in file order in one thread, one part after the
    // other, while the reader reads on.
    std::future<void> adding;
    const RunResult result = read_in_parts(
        input, options, true, damage, tuning,
        [by = options.by](const RecordBatch& batch) { return facts_of(batch, by); },
        [&, alone = worker_count(tuning) == 1](std::vector<RecordFacts> facts) {
            if (alone) {
                for (const RecordFacts& f : facts)
                    builder.add(f);
                return;
            }
            if (adding.valid()) adding.get();
            adding = start([&builder, facts = std::move(facts)] {
                for (const RecordFacts& f : facts)
                    builder.add(f);
            });
        });
    if (adding.valid()) adding.get();
    data = builder.finish();
    return result;
}

}  // namespace history
