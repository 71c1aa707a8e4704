// Any bytes as the vehicle lookup file, through the lookup's binary search and the data
// box's text: no read past a record, a found record carries the key, a key present in a
// file that is in order is always found, and the text of any record keeps to its rows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "../search/memory_files.h"
#include "vehicle/vehicle_data_text.h"
#include "vehicle/vehicle_file.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first seven bytes are the key; the rest is the file.
    if (size < 7) return 0;
    const std::string key(reinterpret_cast<const char*>(data), 7);
    const std::string file(reinterpret_cast<const char*>(data + 7), size - 7);
    const std::size_t count = file.size() / sizeof(vehicle::VehicleMasterRecord);

    search_test::MemoryInput input(file);
    vehicle::VehicleMasterRecord record;
    const bool found = vehicle::find_vehicle_record(input, key, record);
    if (found) check(std::memcmp(record.vehicle_number, key.data(), 7) == 0);

    bool in_order = true, present = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view number(file.data() + i * sizeof record, 7);
        if (number == key) present = true;
        if (i > 0 && std::string_view(file.data() + (i - 1) * sizeof record, 7) > number) {
            in_order = false;
        }
    }
    if (in_order) check(found == present);
    if (!present) check(!found);

    // A record of the file's last bytes (or of the key and zeros) as the data box shows it.
    vehicle::VehicleMasterRecord shown{};
    const std::size_t take = std::min(file.size(), sizeof shown);
    std::memcpy(&shown, file.data() + file.size() - take, take);
    for (const std::string& row : vehicle::vehicle_data_rows(shown, 50))
        check(row.size() <= 50);
    (void)vehicle::vehicle_data_text(shown);
    return 0;
}
