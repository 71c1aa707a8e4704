// Any text through the date operations: results stay in their formats and valid texts are
// rewritten to forms that read back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "shoplog/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int offset = static_cast<std::int8_t>(data[0]) * 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    platform::FixedClock clock(
        platform::make_local_time(1990 + data[1] % 40, 1 + data[1] % 12, 1 + data[0] % 28));

    // -1 also is the count of a valid date one day past a negative offset's form date, so
    // a rewritten text, not the count, tells a valid date.
    std::string date = text;
    const int days = shoplog::days_for_date(date, clock, offset);
    if (days != -1 || date != text) {
        if (date.size() != 5) __builtin_trap();
        std::string again = date;
        if (shoplog::days_for_date(again, clock, offset) != days || again != date) __builtin_trap();
    }

    std::string full = text;
    if (shoplog::validate_full_date(full)) {
        if (full.size() != 8) __builtin_trap();
        std::string again = full;
        if (!shoplog::validate_full_date(again) || again != full) __builtin_trap();
    }
    (void)shoplog::julian_date_text(text);

    shoplog::VehicleLine line{};
    for (std::size_t i = 0; i < sizeof line.date_in_shop && i < text.size(); ++i) {
        line.date_in_shop[i] = text[i];
    }
    shoplog::set_days_in_shop(line, days);
    const int stored = shoplog::days_in_shop_value(line);
    if (days <= 0 ? stored != 0
                  : stored != (days >= shoplog::DAYS_OVERFLOW ? shoplog::DAYS_OVERFLOW : days)) {
        __builtin_trap();
    }
    (void)shoplog::form_date_text(clock, offset, static_cast<int>(size));
    return 0;
}
