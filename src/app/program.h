#pragma once
// The program object: the platform pieces the program runs on and the records of the
// subsystems. main() builds one from the real machine; a test builds a fresh one from a
// scripted console, a fixed clock and a scratch directory.

#include "config/config_record.h"
#include "shoplog/shop_log.h"
#include "tui/platform/clock.h"
#include "tui/platform/console.h"
#include "tui/platform/files.h"
#include "tui/platform/terminal.h"

namespace app {

struct Program {
    Program(platform::Clock& clock_in, platform::Console& console_in, platform::Files& files_in,
            platform::Terminal* terminal_in = nullptr)
        : clock(clock_in), console(console_in), files(files_in), terminal(terminal_in) {}

    platform::Clock& clock;
    platform::Console& console;
    platform::Files& files;
    // The display the full screen runs on; none until the screen is set up.
    platform::Terminal* terminal;

    config::ConfigRecord config{};
    shoplog::ShopLog shop_log;
};

}  // namespace app
