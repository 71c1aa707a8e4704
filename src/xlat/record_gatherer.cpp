#include "xlat/record_gatherer.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "vehicle/vehicle_master_record.h"
#include "xlat/checked_file.h"
#include "xlat/line_reader.h"

namespace xlat {

namespace {

using vehicle::VEHICLE_DATA_SIZE;
using vehicle::VEHICLE_RECORD_SIZE;

constexpr std::size_t MAX_EXPORT_LINE = 254;
// Below this many lines a block is not worth a thread of its own.
constexpr std::size_t LINES_PER_THREAD = 1024;

bool gather_slice(int fd, std::span<const std::uint64_t> offsets, char* records,
                  const std::atomic<bool>& failed) {
    LineReader reader(fd);
    std::string line;
    for (std::uint64_t offset : offsets) {
        if (failed.load(std::memory_order_relaxed)) return false;
        reader.seek(offset);
        if (reader.next(line, MAX_EXPORT_LINE) != LineReader::Result::line) return false;
        format_record(line, records);
        records += VEHICLE_RECORD_SIZE;
    }
    return true;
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

RecordGatherer::RecordGatherer(int export_fd, std::filesystem::path export_path, unsigned threads)
    : fd_(export_fd), path_(std::move(export_path)) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads_ = threads;
}

bool RecordGatherer::gather(std::span<const std::uint64_t> offsets, char* records) const {
    std::size_t count = offsets.size();
    std::size_t threads = std::clamp<std::size_t>(count / LINES_PER_THREAD, 1, threads_);
    std::atomic<bool> failed{false};
    if (threads == 1) return gather_slice(fd_, offsets, records, failed);

    std::vector<std::thread> workers;
    std::size_t per_thread = (count + threads - 1) / threads;
    for (std::size_t first = 0; first < count; first += per_thread) {
        std::size_t n = std::min(per_thread, count - first);
        workers.emplace_back([this, &failed, slice = offsets.subspan(first, n),
                              out = records + first * VEHICLE_RECORD_SIZE] {
            FileHandle own(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
            int fd = own.is_open() ? own.get() : fd_;
            if (!gather_slice(fd, slice, out, failed)) failed = true;
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

}  // namespace xlat
