#pragma once
// One record of the vehicle lookup file ("VEH.DAT"): 198 bytes of fixed-width text fields
// followed by CR LF, 200 bytes in all; record i starts at byte 200 * i. The fields are not
// terminated: each is exactly its width, digits where the field is a number. Bytes between
// the named fields come from the fleet system's export and are carried unread.
//
// This header is the one piece of source that GLMSXLAT (which writes the file) and DSLG
// (which reads it) share, so it depends on nothing but the standard library.

#include <cstddef>
#include <string_view>

namespace vehicle {

inline constexpr std::size_t VEHICLE_RECORD_SIZE = 200;
inline constexpr std::size_t VEHICLE_DATA_SIZE = 198;  // the record without its CR LF
inline constexpr std::size_t VEHICLE_NUMBER_SIZE = 7;
inline constexpr std::size_t MOD_CODE_SIZE = 4;
inline constexpr std::size_t MAX_MOD_CODES = 15;
inline constexpr std::string_view MODS_TAG = "MODS";

// The first record of a file whose modification codes were added carries this marker at
// byte 129, over its own mods_tag and mod_codes.
inline constexpr std::string_view MOD_INFO_MARKER = " MOD INFO INSERTED ";
inline constexpr std::size_t MOD_INFO_MARKER_OFFSET = 129;

struct VehicleMasterRecord {
    char vehicle_number[7];  // the search key, seven digits
    char finance_number[6];
    char make_code[2];
    char model_code[2];
    char unused_17[1];
    char location_code[3];
    char master_station_id[2];
    char unused_23[8];
    char fuel_ytd[4];         // whole units
    char fuel_ytd_tenths[1];  // tenths of the fuel figure
    char unused_36[21];
    char oil_ytd[3];
    char unused_60[14];
    char mileage_fy_start[6];
    char mileage_this_ap[6];
    char unused_86[23];
    char last_sm_date[4];  // year digit (4 is 1994) and three digits of day of the year
    char unused_113[1];
    char next_sm_due_date[4];  // same form
    char unused_118[10];
    char mods_tag[4];    // "MODS" when the record carries modification codes
    char mods_count[2];  // two decimal digits, 01 to 15
    char mod_codes[MAX_MOD_CODES][MOD_CODE_SIZE];
    char unused_194[2];
    char function_code[2];
    char line_end[2];  // CR LF
};

static_assert(sizeof(VehicleMasterRecord) == VEHICLE_RECORD_SIZE);
static_assert(offsetof(VehicleMasterRecord, vehicle_number) == 0);
static_assert(offsetof(VehicleMasterRecord, finance_number) == 7);
static_assert(offsetof(VehicleMasterRecord, make_code) == 13);
static_assert(offsetof(VehicleMasterRecord, model_code) == 15);
static_assert(offsetof(VehicleMasterRecord, location_code) == 18);
static_assert(offsetof(VehicleMasterRecord, master_station_id) == 21);
static_assert(offsetof(VehicleMasterRecord, fuel_ytd) == 31);
static_assert(offsetof(VehicleMasterRecord, fuel_ytd_tenths) == 35);
static_assert(offsetof(VehicleMasterRecord, oil_ytd) == 57);
static_assert(offsetof(VehicleMasterRecord, mileage_fy_start) == 74);
static_assert(offsetof(VehicleMasterRecord, mileage_this_ap) == 80);
static_assert(offsetof(VehicleMasterRecord, last_sm_date) == 109);
static_assert(offsetof(VehicleMasterRecord, next_sm_due_date) == 114);
static_assert(offsetof(VehicleMasterRecord, mods_tag) == 128);
static_assert(offsetof(VehicleMasterRecord, mods_count) == 132);
static_assert(offsetof(VehicleMasterRecord, mod_codes) == 134);
static_assert(offsetof(VehicleMasterRecord, unused_194) == 194);
static_assert(offsetof(VehicleMasterRecord, function_code) == 196);
static_assert(offsetof(VehicleMasterRecord, line_end) == 198);
static_assert(MOD_INFO_MARKER_OFFSET + MOD_INFO_MARKER.size() <= VEHICLE_DATA_SIZE);

inline constexpr std::size_t MODS_TAG_OFFSET = offsetof(VehicleMasterRecord, mods_tag);
inline constexpr std::size_t MODS_COUNT_OFFSET = offsetof(VehicleMasterRecord, mods_count);
inline constexpr std::size_t MOD_CODES_OFFSET = offsetof(VehicleMasterRecord, mod_codes);

// The whole width of a field: fields carry no terminator.
template <std::size_t N>
constexpr std::string_view field_text(const char (&field)[N]) {
    return std::string_view(field, N);
}

}  // namespace vehicle
