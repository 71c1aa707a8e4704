/*
 * Runs the whole program in-process against a scripted terminal and a scratch directory. Fixture
 * files go in first, then start() runs from start-up until the program ends or its script is used
 * up. The ScriptExhausted exception carries control back to the test, and because the program
 * object is a member, resume() can enter the main loop again with its state intact.
 */
#include "support/dslg_session.h"

#include <filesystem>

#include "app/main_loop.h"
#include "app/startup.h"
#include "config/configuration.h"
#include "tui/events.h"
#include "tui/tui.h"

namespace testing_support {
namespace {

// Copies the leading bytes of the record as they lie in memory, so size must not exceed the
// structure. An in-shop record is the first 78 of the 83 completed bytes, which drops the last
// five.
std::string record_bytes(const shoplog::VehicleLine& line, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(&line), size);
}

}  // namespace

std::string in_shop_file(std::initializer_list<LineFields> lines) {
    std::string bytes;
    for (const LineFields& f : lines)
        bytes += record_bytes(make_line(f), shoplog::IN_SHOP_RECORD_SIZE);
    return bytes;
}

std::string completed_file(std::initializer_list<LineFields> lines) {
    std::string bytes;
    for (const LineFields& f : lines)
        bytes += record_bytes(make_line(f), shoplog::COMPLETED_RECORD_SIZE);
    return bytes;
}

platform::HeadlessTerminal::Options session_options(int rows) {
    platform::HeadlessTerminal::Options options;
    options.rows = rows;
    options.idle_wait_limit = 40;
    return options;
}

// Members are built in the order the class declares them, not in the order written here. The
// directory must precede files, and the clock must precede the terminal; program comes last and is
// destroyed first.
DslgSession::DslgSession(platform::HeadlessTerminal::Options options, std::tm now)
    : files(dir.path()), clock(now), term(clock, options), program(clock, console, files, &term) {}

void DslgSession::put_configuration(std::string_view grg_location) {
    config::ConfigRecord record;
    config::set_default_configuration(record);
    shoplog::set_slot(record.grg_location, grg_location);
    config::save_configuration(record, files);
}

void DslgSession::put_data_file(std::string_view name, std::string_view bytes) {
    dir.put(name, bytes);
    // Not const, because mktime may normalise the structure it is given. The time is set after the
    // file is written, since writing would stamp it anew.
    std::tm saved = platform::make_local_time(1996, 3, 9, 17, 30, 0);
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&saved));
    std::filesystem::last_write_time(dir / name, std::chrono::file_clock::from_sys(when));
}

void DslgSession::push_command(std::uint16_t command) {
    if (!program.ui) program.ui.emplace(term, clock);
    tui::Event ev;
    ev.ev_type = tui::EventType::command;
    ev.ev_code = command;
    tui::push_event(*program.ui, ev);
}

// Nullopt means the program was still waiting, which differs from an exit status of 0.
std::optional<int> DslgSession::start(std::optional<std::string_view> argument) {
    try {
        return app::run_program(program, argument);
    } catch (const platform::ScriptExhausted&) {
        return std::nullopt;
    }
}

bool DslgSession::resume() {
    try {
        app::main_loop(program);
        return true;
    } catch (const platform::ScriptExhausted&) {
        return false;
    }
}

std::vector<unsigned> DslgSession::tones() const {
    std::vector<unsigned> out;
    for (const platform::ToneRecord& t : term.tones())
        out.push_back(t.frequency);
    return out;
}

// Each row is searched by itself, so text that runs over a row's end is not found.
bool DslgSession::shows(std::string_view text) const {
    for (int r = 1; r <= term.rows(); ++r) {
        if (row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
