// dslg-screenshots: pictures of DSLG's real screens for the guide. Each scenario starts the
// program on a headless display in a scratch copy of the demo data (data/demo, today March
// 10, 1996, 09:00), types the clerk's keys, and when the program waits for more input the
// screen is drawn as a PNG.
//
//   dslg-screenshots DEMO_DIR OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <utime.h>

#include "app/program.h"
#include "app/startup.h"
#include "screen_png.h"
#include "tui/platform/clock.h"
#include "tui/platform/console.h"
#include "tui/platform/files.h"
#include "tui/platform/headless_terminal.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
    const char* file;
    std::function<void(platform::HeadlessTerminal&)> keys;
};

constexpr std::uint16_t KEY_F2 = 0x3C00;
constexpr std::uint16_t KEY_F5 = 0x3F00;
constexpr std::uint16_t KEY_ALT_F = 0x2100;
constexpr std::uint16_t KEY_ALT_S = 0x1F00;

const std::vector<Scenario> SCENARIOS = {
    {"main-screen.png", [](platform::HeadlessTerminal&) {}},
    {"file-menu.png", [](platform::HeadlessTerminal& t) { t.key(KEY_ALT_F, platform::SHIFT_ALT); }},
    {"search-menu.png",
     [](platform::HeadlessTerminal& t) { t.key(KEY_ALT_S, platform::SHIFT_ALT); }},
    {"entry-form.png", [](platform::HeadlessTerminal& t) { t.key(KEY_F2); }},
    {"daily-totals.png", [](platform::HeadlessTerminal& t) { t.key(KEY_F5); }},
};

bool shoot(const Scenario& s, const fs::path& demo, const fs::path& out) {
    const fs::path scratch =
        fs::temp_directory_path() / ("dslg-screenshots-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(demo, scratch, fs::copy_options::recursive);
    // The header's "Last Saved" shows the data file's time: the evening before.
    std::tm saved = platform::make_local_time(1996, 3, 9, 17, 30);
    const utimbuf times{std::mktime(&saved), std::mktime(&saved)};
    for (const auto& entry : fs::directory_iterator(scratch))
        ::utime(entry.path().c_str(), &times);

    platform::FixedClock clock(platform::make_local_time(1996, 3, 10, 9, 0));
    platform::ScriptedConsole console;
    platform::Files files(scratch);
    platform::HeadlessTerminal::Options options;
    options.idle_wait_limit = 50;
    platform::HeadlessTerminal term(clock, options);
    s.keys(term);
    app::Program program(clock, console, files, &term);
    bool waited = false;
    try {
        app::run_program(program, std::nullopt);
    } catch (const platform::ScriptExhausted&) {
        waited = true;  // the screen as the clerk sees it now
    }
    fs::remove_all(scratch);
    if (!waited) {
        std::fprintf(stderr, "%s: the program ended before its picture\n%s", s.file,
                     console.output().c_str());
        return false;
    }
    const auto cells = term.cells();
    const auto image = screen_png::render_screen(cells, term.rows(), term.cols());
    if (!screen_png::write_png(image, (out / s.file).string())) {
        std::fprintf(stderr, "%s cannot be written\n", (out / s.file).c_str());
        return false;
    }
    std::printf("%s\n", (out / s.file).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dslg-screenshots DEMO_DIR OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    bool ok = true;
    for (const Scenario& s : SCENARIOS)
        ok = shoot(s, argv[1], out) && ok;
    return ok ? 0 : 1;
}
