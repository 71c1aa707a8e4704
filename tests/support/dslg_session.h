#pragma once
// DSLG's interactive life on a headless display: a scratch data directory, a fixed clock
// (03/10/96 09:00 unless told), a scripted terminal and a fresh program object. Script the
// clerk's keys and clicks on `term`, then start(); when the script runs out while the
// program waits, start() returns and the screen can be read; resume() takes the main loop
// up again with more script.

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless_terminal.h"
#include "shoplog/vehicle_line.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace testing_support {

inline shoplog::VehicleLine make_line(const LineFields& fields) {
    return line_record(fields);
}

// The bytes of an in-shop data file (78 bytes a line) and of a completed file (83).
std::string in_shop_file(std::initializer_list<LineFields> lines);
std::string completed_file(std::initializer_list<LineFields> lines);

// A headless display of that many rows whose script, once used up, ends the run quickly.
platform::HeadlessTerminal::Options session_options(int rows = 25);

class DslgSession {
  public:
    explicit DslgSession(platform::HeadlessTerminal::Options options = session_options(),
                         std::tm now = platform::make_local_time(1996, 3, 10, 9, 0));

    // A configuration file with the facility location shown on row 4.
    void put_configuration(std::string_view grg_location);
    // A data file with a fixed modification time (03/09/96 17:30:00), so that the header's
    // "Last Saved" stamp is known.
    void put_data_file(std::string_view name, std::string_view bytes);

    // Runs the program from start-up. The exit status when it ended; nullopt when the script
    // ran out while it waited for input.
    std::optional<int> start(std::optional<std::string_view> argument = std::nullopt);
    // Queues a command event for the main loop's first wait (the toolkit is made at once).
    void push_command(std::uint16_t command);
    // The main loop again after start() stopped at its wait: true when it ended by EventType::quit.
    bool resume();

    std::string row(int r) const { return term.row_text(r); }
    std::string text(int r, int col, int count) const { return term.text_at(r, col, count); }
    std::uint8_t attr(int r, int col) const { return term.attr_at(r, col); }
    std::vector<unsigned> tones() const;

    // True when some row of the screen holds that text.
    bool shows(std::string_view text) const;

    ScratchDirectory dir;
    platform::Files files;
    platform::FixedClock clock;
    platform::ScriptedConsole console;
    platform::HeadlessTerminal term;
    app::Program program;
};

}  // namespace testing_support
