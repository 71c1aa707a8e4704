#pragma once
// The program object: the platform pieces the program runs on and the records of the
// subsystems. main() builds one from the real machine; a test builds a fresh one from a
// scripted console, a fixed clock, a scratch directory and a headless terminal.

#include <filesystem>
#include <functional>
#include <optional>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer_port_map.h"
#include "platform/terminal.h"
#include "print/print_job.h"
#include "search/form_search.h"
#include "shoplog/directory_lock.h"
#include "shoplog/shop_log.h"
#include "tui/auto_repeat.h"
#include "tui/list_window.h"
#include "tui/tui.h"
#include "vehicle/vehicle_lookup.h"

namespace app {

// What the main screen keeps between events: the two panes and the focus.
struct MainScreenState {
    MainScreenState() = default;
    MainScreenState(const MainScreenState&) = delete;  // active_list points into it
    MainScreenState& operator=(const MainScreenState&) = delete;

    tui::ListWindow in_shop_window;    // upper pane
    tui::ListWindow completed_window;  // lower pane
    tui::ListWindow* active_list = &in_shop_window;
    // The row between the panes, with the count of completed lines (set by place_panes).
    int separator_row = 0;
    // The auto-repeat of a held scroll-bar arrow.
    tui::AutoRepeat repeat;
    // The exit status the interactive run ends with (a failed reload ends it with 1).
    int exit_status = 0;
    // Exit while a print job runs: the print job's wait for its end ("Waiting for Print to
    // end"); true when Exit may go on. Empty while nothing can print.
    std::function<bool()> wait_for_print_end;

    bool lower_active() const { return active_list == &completed_window; }
};

struct Program {
    Program(platform::Clock& clock_in, platform::Console& console_in, platform::Files& files_in,
            platform::Terminal* terminal_in = nullptr)
        : clock(clock_in), console(console_in), files(files_in), terminal(terminal_in) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Clock& clock;
    platform::Console& console;
    platform::Files& files;
    // The display the full screen runs on; none when the program is given no display.
    platform::Terminal* terminal;

    config::ConfigRecord config{};
    shoplog::ShopLog shop_log;
    // The data directory's lock, held while the interactive program runs (directory_access.h).
    shoplog::DirectoryLock directory;

    // The toolkit on the terminal; made at start-up when there is a terminal.
    std::optional<tui::Tui> ui;
    MainScreenState main_screen;

    // Where the printer ports' default devices are looked for (tests use a scratch folder).
    std::filesystem::path device_root = platform::DEFAULT_DEVICE_ROOT;
    print::PrintJob print_job;
    // The print job's view of the program, made with its first use (print_commands.h). It
    // lives as long as the toolkit: a running job is fed from the toolkit's idle work.
    std::optional<print::PrintContext> print_context;
    search::FormSearchState form_search;
    vehicle::LookupState lookup;
};

}  // namespace app
