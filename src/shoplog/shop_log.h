#pragma once
// The shop log's state: the two line lists and the flags that say how they relate to the
// data files. One instance lives in the program object; tests build their own.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "shoplog/vehicle_line.h"

namespace shoplog {

inline constexpr int MAX_LINES = 100;

// A list of at most MAX_LINES lines. The list owns its lines; a line moves between the two
// lists by moving its pointer.
struct LineList {
    std::array<std::unique_ptr<VehicleLine>, MAX_LINES> lines;
    int count = 0;

    VehicleLine& operator[](int i) { return *lines[static_cast<std::size_t>(i)]; }
    const VehicleLine& operator[](int i) const { return *lines[static_cast<std::size_t>(i)]; }
    bool full() const { return count >= MAX_LINES; }
};

// The comparisons either pane can be sorted by; one setting serves both panes.
enum class SortOrder {
    days_in_shop,
    station,
    vehicle_number,
    work_order_number,
    reason,
    service_type,
    completion_time,
};

// The data files as this program last read or wrote them (nullopt: there was no file), so
// that a save can tell whether another program saved them meanwhile.
struct DataFilesSeen {
    std::optional<platform::FileIdentity> in_shop;
    std::optional<platform::FileIdentity> completed;
};

struct ShopLog {
    LineList in_shop_lines;
    LineList completed_lines;
    bool data_saved = true;
    std::string last_saved_stamp;  // "MM/DD/YY HH:MM:SS", empty until a file was read or written
    int day_offset = 0;            // form date minus the computer's date, in days; never saved
    SortOrder current_sort_order = SortOrder::days_in_shop;
    DataFilesSeen files_seen;
    // Another DSLG holds the data directory: the lists are only looked at, never written
    // (neither the data files nor the recovery files), and loading repairs nothing.
    bool read_only = false;
};

}  // namespace shoplog
