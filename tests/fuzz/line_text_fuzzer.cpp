// Any bytes as two line records through the line text, the history record, the sort
// comparisons and the entry field checks: texts keep their widths, no slot is read past its
// end, and every comparison is antisymmetric.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "shoplog/closeout.h"
#include "shoplog/decimal_text.h"
#include "shoplog/entry_validation.h"
#include "shoplog/line_format.h"
#include "shoplog/line_operations.h"
#include "shoplog/sort_orders.h"

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

constexpr shoplog::SortOrder ORDERS[] = {
    shoplog::SortOrder::days_in_shop,    shoplog::SortOrder::station,
    shoplog::SortOrder::vehicle_number,  shoplog::SortOrder::work_order_number,
    shoplog::SortOrder::reason,          shoplog::SortOrder::service_type,
    shoplog::SortOrder::completion_time,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Separate allocations, so a read past a record's end is seen by the sanitizer.
    auto x = std::make_unique<shoplog::VehicleLine>();
    auto y = std::make_unique<shoplog::VehicleLine>();
    std::memcpy(x.get(), data, size < sizeof *x ? size : sizeof *x);
    if (size > sizeof *x) {
        const std::size_t rest = size - sizeof *x;
        std::memcpy(y.get(), data + sizeof *x, rest < sizeof *y ? rest : sizeof *y);
    }

    const std::string text = shoplog::format_line(*x);
    if (text.size() != shoplog::LINE_TEXT_WIDTH) __builtin_trap();
    const std::string record = shoplog::history_record_line(*x);
    if (record.compare(0, text.size(), text) != 0 || record.size() != text.size() + 5) {
        __builtin_trap();
    }
    (void)shoplog::completion_time_text(*x);
    (void)shoplog::complete_prompt(*x);
    (void)shoplog::restore_question(*x);
    (void)shoplog::clear_employee_question(*x);

    for (shoplog::SortOrder order : ORDERS) {
        if (sign(shoplog::compare_lines(order, *x, *y)) !=
            -sign(shoplog::compare_lines(order, *y, *x))) {
            __builtin_trap();
        }
        if (shoplog::compare_lines(order, *x, *x) != 0) __builtin_trap();
    }

    platform::FixedClock clock(platform::make_local_time(2026, 1 + size % 12, 1 + size % 28));
    shoplog::VehicleLine edited = *x;
    // An accepted time above zero is rewritten with four digits; zero stays as it came.
    if (shoplog::accept_time_field(edited.time_in_shop) &&
        shoplog::decimal_value(shoplog::slot_text(edited.time_in_shop)) > 0 &&
        shoplog::slot_text(edited.time_in_shop).size() != 4) {
        __builtin_trap();
    }
    (void)shoplog::accept_date_field(edited.work_order_date, clock);
    (void)shoplog::accept_date_in_shop(edited, clock, static_cast<std::int8_t>(size));
    (void)shoplog::service_code_valid(shoplog::slot_text(edited.service_code));
    shoplog::remove_trailing_blanks(edited.reason);
    shoplog::remove_trailing_blanks(edited.employee, 5);
    return 0;
}
