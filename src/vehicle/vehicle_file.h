#pragma once
// The search of the vehicle lookup file: a binary search over its 200-byte records by the
// first seven bytes, reading one record per probe.

#include <string_view>

#include "platform/files.h"
#include "vehicle/vehicle_master_record.h"

namespace vehicle {

// Looks the vehicle number up in the open lookup file. The file holds size / 200 records
// (a trailing piece shorter than a record is not one); their first seven bytes are compared
// with the key byte by byte as unsigned values. A key that is not exactly seven characters
// never matches. On a match the record is copied into `record` and the result is true;
// otherwise `record` holds whatever was read last and the result is false. A failed seek or
// short read ends the search as not found.
bool find_vehicle_record(platform::InputFile& file, std::string_view key,
                         VehicleMasterRecord& record);

}  // namespace vehicle
