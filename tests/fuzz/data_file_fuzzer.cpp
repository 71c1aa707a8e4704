// Any bytes as the two data files: load, recompute the days, count, save, and load again;
// what was saved must load back to the same lines.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/configuration.h"
#include "fuzz_directory.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"

namespace {

// Stands in for the user interface during the save: titles are dropped, and a reported write error
// ends the run at once as a failure.
class NoReporter final : public shoplog::DataFileReporter {
  public:
    void show_title(std::string_view) override {}
    void show_write_error(std::string_view) override { __builtin_trap(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the input between the in-shop and the completed file.
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Multiplying before dividing keeps the fraction: 100 bytes with a first byte of 51 put 20 in
    // DSLG.DAT and 80 in DSLGDV.DAT; 0 or 255 leaves one file empty.
    const std::size_t split = bytes.size() * data[0] / 255;

    platform::Files files(fuzz_directory());
    if (!files.write_file("DSLG.DAT", bytes.substr(0, split)) ||
        !files.write_file("DSLGDV.DAT", bytes.substr(split))) {
        __builtin_trap();
    }
    config::ConfigRecord config;
    config::set_default_configuration(config);
    platform::ScriptedConsole console;
    // A fixed date makes the recomputed days depend on the input alone, so a failing input fails
    // again.
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));

    shoplog::ShopLog log;
    // Malformed contents are no excuse: any result but loaded counts as a failure.
    if (shoplog::read_file(log, config, files, console) != shoplog::ReadResult::loaded) {
        __builtin_trap();
    }
    // The last argument runs from -3 to 3; a first byte of 51 gives 2 - 3 = -1.
    shoplog::update_days_in_shop(log.in_shop_lines, clock, data[0] % 7 - 3);
    (void)shoplog::count_in_shop(log);
    for (int i = 0; i < log.in_shop_lines.count; ++i) {
        (void)shoplog::line_is_blank(log.in_shop_lines[i]);
    }
    NoReporter reporter;
    if (!shoplog::save_files(log, config, files, reporter)) __builtin_trap();

    shoplog::ShopLog again;
    shoplog::read_file(again, config, files, console);
    // Equal counts come first, because the loops below index both logs by the first one's count.
    if (again.in_shop_lines.count != log.in_shop_lines.count ||
        again.completed_lines.count != log.completed_lines.count) {
        __builtin_trap();
    }
    for (int i = 0; i < log.in_shop_lines.count; ++i) {
        // The lines are compared as they stood after the days were recomputed, so those changes
        // must survive the save too.
        if (std::memcmp(&again.in_shop_lines[i], &log.in_shop_lines[i],
                        shoplog::IN_SHOP_RECORD_SIZE) != 0) {
            __builtin_trap();
        }
    }
    for (int i = 0; i < log.completed_lines.count; ++i) {
        if (std::memcmp(&again.completed_lines[i], &log.completed_lines[i],
                        shoplog::COMPLETED_RECORD_SIZE) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
