#pragma once
// The vehicle lookup on a headless 80 x 25 display over a scratch directory. The screen is
// covered with a pattern (and the top band laid over row 1, as the main screen has it), so
// a box that does not put back every cell shows up. F1 takes a snapshot of the screen and of
// the help in force, so that a script can look at each box while it is open.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "vehicle/vehicle_lookup.h"

namespace vehicle_testing {

inline platform::HeadlessTerminal::Options quick_terminal() {
    platform::HeadlessTerminal::Options options;
    options.idle_wait_limit = 40;
    return options;
}

// 198 data bytes and CR LF. The vehicle number and the modification part (from byte 128)
// are given; the other fields carry fixed values (see DATA_HEAD below).
inline std::string vehicle_record(std::string_view number, std::string_view mods = "") {
    std::string data(198, ' ');
    auto put = [&data](std::size_t at, std::string_view text) {
        data.replace(at, text.size(), text);
    };
    put(0, number);
    put(7, "445566");
    put(13, "12");
    put(15, "34");
    put(18, "567");
    put(21, "GW");
    put(31, "01234");
    put(57, "042");
    put(74, "054321");
    put(80, "001234");
    put(109, "6032");
    put(114, "6060");
    put(128, mods);
    put(196, "07");
    return data + "\r\n";
}

// Records for 1000000, 1000002, 1000004, ...: the odd numbers between are missing.
inline std::string even_numbered_file(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += vehicle_record(std::to_string(1000000 + 2 * i));
    return bytes;
}

struct LookupFixture : testing_support::ScreenFixture {
    // The screen at one moment, with the help in force then.
    struct Shot {
        std::vector<platform::Cell> cells;
        int cols = 80;
        tui::HelpText help = nullptr;

        // Cells of a row from `col` (from 1) as UTF-8 text.
        std::string text(int r, int col, int count) const {
            std::string out;
            for (int c = col; c < col + count; ++c)
                platform::cp437::append_utf8(
                    out, cells.at(static_cast<std::size_t>((r - 1) * cols + c - 1)).ch);
            return out;
        }
        std::string row(int r) const { return text(r, 1, cols); }
        bool shows(std::string_view wanted) const {
            for (int r = 1; r <= static_cast<int>(cells.size()) / cols; ++r)
                if (row(r).find(wanted) != std::string::npos) return true;
            return false;
        }
        // The data box's columns 25 to 55, frame included, and its window's 27 to 54.
        std::string box_text(int r) const { return text(r, 25, 31); }
        std::string window_text(int r) const { return text(r, 27, 28); }
    };

    LookupFixture() : ScreenFixture(quick_terminal()) {
        ui.hooks.background_job = [] { return true; };  // no clock drawn into the band
        config::set_default_configuration(config);
        std::span<platform::Cell> all = term.cells();
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].ch = static_cast<std::uint8_t>('a' + i % 26);
            all[i].attr = static_cast<std::uint8_t>(0x10 + i % 0x60);
        }
        tui::show_title(ui, "");
        ui.hooks.open_help = [this](tui::Tui&) {
            shots.push_back(
                Shot{.cells = cells(), .cols = term.cols(), .help = ui.events.help_context});
        };
    }

    // The lookup file under the configured name, last changed on 03/07/96 at 08:05:58.
    void put_lookup_file(std::string_view bytes, std::string_view name = "VEH.DAT") {
        dir.put(name, bytes);
        std::tm local{};
        local.tm_year = 96;
        local.tm_mon = 2;
        local.tm_mday = 7;
        local.tm_hour = 8;
        local.tm_min = 5;
        local.tm_sec = 58;
        local.tm_isdst = -1;
        const std::time_t when = std::mktime(&local);
        std::filesystem::last_write_time(
            dir / name,
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
    }

    // F1 (a snapshot) and then the key.
    void look_then(std::uint16_t key) {
        term.key(tui::KEY_F1);
        term.key(key);
    }

    void lookup(std::string_view number) { vehicle::lookup_vehicle(lookup_record, number); }

    testing_support::ScratchDirectory dir;
    platform::Files files{dir.path()};
    config::ConfigRecord config{};
    vehicle::LookupState state;
    vehicle::VehicleLookup lookup_record{ui, config, files, state};
    std::vector<Shot> shots;
};

}  // namespace vehicle_testing
