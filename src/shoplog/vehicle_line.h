#pragma once
// One line of the daily shop log form: an 83-byte record of zero-terminated text slots.
// The first 78 bytes are what the in-shop data file stores; completed lines add the
// completion time. Records are raw bytes on disk, so the layout is fixed to the byte.

#include <array>
#include <cstddef>
#include <string_view>

namespace shoplog {

struct VehicleLine {
    char station_id[10];
    char employee[6];
    char vehicle_number[8];
    char service_code[3];
    char spare_vehicle[8];
    char work_order_number[5];
    char work_order_date[6];
    char date_in_shop[6];
    char time_in_shop[5];
    char days_in_shop[4];
    char reason[17];
    char completion_time[5];
};

inline constexpr std::size_t IN_SHOP_RECORD_SIZE = 78;
inline constexpr std::size_t COMPLETED_RECORD_SIZE = 83;

static_assert(sizeof(VehicleLine) == COMPLETED_RECORD_SIZE);
static_assert(offsetof(VehicleLine, station_id) == 0);
static_assert(offsetof(VehicleLine, employee) == 10);
static_assert(offsetof(VehicleLine, vehicle_number) == 16);
static_assert(offsetof(VehicleLine, service_code) == 24);
static_assert(offsetof(VehicleLine, spare_vehicle) == 27);
static_assert(offsetof(VehicleLine, work_order_number) == 35);
static_assert(offsetof(VehicleLine, work_order_date) == 40);
static_assert(offsetof(VehicleLine, date_in_shop) == 46);
static_assert(offsetof(VehicleLine, time_in_shop) == 52);
static_assert(offsetof(VehicleLine, days_in_shop) == 57);
static_assert(offsetof(VehicleLine, reason) == 61);
static_assert(offsetof(VehicleLine, completion_time) == 78);

// The text of a slot: up to its first zero byte, never past the slot's end, so a corrupt
// record without a terminator still reads as a text of the slot's full length.
template <std::size_t N>
constexpr std::string_view slot_text(const char (&slot)[N]) {
    std::size_t n = 0;
    while (n < N && slot[n] != '\0')
        ++n;
    return std::string_view(slot, n);
}

// Store a text in a slot: cut to N - 1 characters, terminated, the rest zero-filled.
template <std::size_t N>
constexpr void set_slot(char (&slot)[N], std::string_view text) {
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i)
        slot[i] = i < n ? text[i] : '\0';
}

}  // namespace shoplog
