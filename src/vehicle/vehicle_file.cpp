#include "vehicle/vehicle_file.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace vehicle {

namespace {

int compare_key(const VehicleMasterRecord& record, std::string_view key) {
    // memcmp compares as unsigned bytes.
    return std::memcmp(record.vehicle_number, key.data(), VEHICLE_NUMBER_SIZE);
}

bool read_record(platform::InputFile& file, std::uint64_t index, VehicleMasterRecord& record) {
    if (!file.seek(index * VEHICLE_RECORD_SIZE)) return false;
    auto* bytes = reinterpret_cast<char*>(&record);
    std::size_t got = 0;
    while (got < VEHICLE_RECORD_SIZE) {
        std::size_t n = file.read(bytes + got, VEHICLE_RECORD_SIZE - got);
        if (n == 0) return false;
        got += n;
    }
    return true;
}

}  // namespace

bool find_vehicle_record(platform::InputFile& file, std::string_view key,
                         VehicleMasterRecord& record) {
    if (key.size() != VEHICLE_NUMBER_SIZE) return false;
    std::uint64_t lo = 0;
    std::uint64_t hi = file.size() / VEHICLE_RECORD_SIZE;
    std::optional<std::uint64_t> previous;
    // lo only moves to a probe that was smaller than the key, so once the range has no
    // unprobed record left the midpoint repeats and the search stops.
    while (lo < hi) {
        std::uint64_t mid = lo + (hi - lo) / 2;
        if (previous == mid) return false;
        if (!read_record(file, mid, record)) return false;
        int order = compare_key(record, key);
        if (order == 0) return true;
        if (order < 0) {
            lo = mid;
        } else {
            hi = mid;
        }
        previous = mid;
    }
    return false;
}

}  // namespace vehicle
