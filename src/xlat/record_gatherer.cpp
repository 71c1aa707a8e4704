#include "xlat/record_gatherer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vehicle/vehicle_master_record.h"
#include "xlat/line_reader.h"

namespace xlat {

namespace {

using vehicle::VEHICLE_DATA_SIZE;
using vehicle::VEHICLE_RECORD_SIZE;

constexpr std::size_t MAX_EXPORT_LINE = 254;
// Below this many lines a block is not worth a thread of its own.
constexpr std::size_t LINES_PER_THREAD = 1024;

// What the slices of one block share: a failure or a stop ends them all.
struct BlockState {
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};
};

void gather_slice(platform::InputFile& file, std::span<const std::uint64_t> offsets, char* records,
                  BlockState& block, const std::function<bool()>& stop) {
    // A line longer than the record is read to its end; the stop is asked between blocks.
    LineReader reader(file, [&] {
        if (stop && stop()) block.stopped = true;
        return block.stopped.load() || block.failed.load();
    });
    std::string line;
    for (std::uint64_t offset : offsets) {
        if (block.failed.load(std::memory_order_relaxed) || block.stopped.load()) return;
        reader.seek(offset);
        const LineReader::Result result = reader.next(line, MAX_EXPORT_LINE);
        if (result == LineReader::Result::stopped) return;
        if (result != LineReader::Result::line) {
            block.failed = true;
            return;
        }
        format_record(line, records);
        records += VEHICLE_RECORD_SIZE;
    }
}

Gathered outcome(const BlockState& block) {
    if (block.stopped) return Gathered::stopped;
    return block.failed ? Gathered::failed : Gathered::done;
}

}  // namespace

void format_record(std::string_view line, char* record) {
    if (line.size() <= VEHICLE_DATA_SIZE && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    line = line.substr(0, VEHICLE_DATA_SIZE);
    std::memcpy(record, line.data(), line.size());
    // A short line is padded, so every record stays 200 bytes and the search works.
    std::memset(record + line.size(), ' ', VEHICLE_DATA_SIZE - line.size());
    record[VEHICLE_DATA_SIZE] = '\r';
    record[VEHICLE_DATA_SIZE + 1] = '\n';
}

RecordGatherer::RecordGatherer(platform::InputFile& export_file, std::function<bool()> stop,
                               unsigned threads)
    : file_(export_file), stop_(std::move(stop)) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads_ = threads;
}

Gathered RecordGatherer::gather(std::span<const std::uint64_t> offsets, char* records) const {
    std::size_t count = offsets.size();
    std::size_t threads = std::clamp<std::size_t>(count / LINES_PER_THREAD, 1, threads_);
    BlockState block;
    if (threads == 1) {
        gather_slice(file_, offsets, records, block, stop_);
        return outcome(block);
    }

    // The workers never call stop_ (it belongs to the calling thread); this thread asks it
    // before and while it waits for them and tells them through the block's state.
    if (stop_ && stop_()) return Gathered::stopped;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;
    std::vector<std::thread> workers;
    const std::function<bool()> no_stop;
    std::size_t per_thread = (count + threads - 1) / threads;
    for (std::size_t first = 0; first < count; first += per_thread) {
        std::size_t n = std::min(per_thread, count - first);
        {
            std::lock_guard lock(mutex);
            ++running;
        }
        workers.emplace_back(
            [&, slice = offsets.subspan(first, n), out = records + first * VEHICLE_RECORD_SIZE] {
                gather_slice(file_, slice, out, block, no_stop);
                std::lock_guard lock(mutex);
                --running;
                finished.notify_one();
            });
    }
    {
        std::unique_lock lock(mutex);
        while (
            !finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
            if (stop_ && stop_()) block.stopped = true;
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    return outcome(block);
}

}  // namespace xlat
