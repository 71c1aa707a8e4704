// dslg-screenshots: pictures of DSLG's real screens for the guide. Each scenario starts the
// program on a headless display in a scratch copy of the demo data (data/demo, today March
// 10, 1996, 09:00), types the clerk's keys, and when the program waits for more input the
// screen is drawn as a PNG.
//
//   dslg-screenshots DEMO_DIR OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <utime.h>

#include "app/program.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless_terminal.h"
#include "screen_png.h"
#include "shoplog/line_format.h"
#include "shoplog/vehicle_line.h"
#include "tui/events.h"

namespace fs = std::filesystem;

namespace {

// Turns a table of key scripts into PNG files, one run of the program per entry. main walks
// SCENARIOS and hands each entry to shoot, which prepares a scratch directory, queues the entry's
// keys on a headless terminal and only then starts the program. The program running out of keys is
// the expected end of a run: what the terminal's cells hold at that moment becomes the picture. A
// program that ends by itself counts as a failure. Entries share no data, since the scratch
// directory is emptied and copied afresh for each.
struct Scenario {
    const char* file;
    std::function<void(platform::HeadlessTerminal&)> keys;
    // Extra files the scenario needs in the scratch directory, beside the demo data.
    std::function<void(const fs::path&)> prepare = {};
};

// Sends the key code together with the Alt shift flag; callers build the code with alt_letter_key.
void alt_key(platform::HeadlessTerminal& t, std::uint16_t code) {
    t.key(code, platform::SHIFT_ALT);
}

// A few earlier closeouts of the demo shop, in the history file's own format, so that the
// history search has something to find (the demo data has no history of its own).
void write_demo_history(const fs::path& dir) {
    // One closed-out vehicle, as text ready for the slots of a VehicleLine. The days are padded to
    // three characters and count both end days: in on 02/09 and closed on 02/12 gives "  4".
    struct Past {
        const char* closed;  // MM/DD/YY
        const char* station;
        const char* vehicle;
        const char* service;
        const char* work_order;
        const char* date_in;
        const char* time_in;
        const char* days;
        const char* reason;
        const char* completed;
    };
    // Rows with the same closing date must stay together, because the loop below writes a heading
    // whenever the date changes: these eight rows give four headings. Vehicle 7401122 is in three
    // of them on purpose of the history-results scenario, which types that number; change both
    // together.
    static constexpr Past PAST[] = {
        {"02/12/96", "NORTH", "7401122", "P", "4301", "02/12", "0700", "  1", "PRE-SERVICE",
         "1130"},
        {"02/12/96", "SOUTH", "8812034", "SM", "4298", "02/09", "0815", "  4", "PM SERVICE",
         "1545"},
        {"02/20/96", "EAST", "6620451", "RC", "4330", "02/20", "0640", "  1", "NO START", "0950"},
        {"02/20/96", "NORTH", "7401122", "UR", "4325", "02/16", "1310", "  5", "AIR LEAK", "1420"},
        {"02/20/96", "HARBOR", "9903310", "L", "4331", "02/20", "0705", "  1", "LUBE + FILTER",
         "0815"},
        {"03/01/96", "WEST", "2778691", "W", "4371", "02/28", "0930", "  3", "WIPER MOTOR", "1250"},
        {"03/01/96", "NORTH", "7401122", "AC", "4368", "02/26", "1105", "  5", "MIRROR BROKEN",
         "1610"},
        {"03/08/96", "SOUTH", "3456789", "O", "4402", "03/08", "0620", "  1", "FIRE EXT CHECK",
         "0700"},
    };
    std::string text;
    // Starts empty, so the first row differs from it and gets a heading. It points at the literals
    // in PAST, which outlive it.
    std::string_view closed;
    for (const Past& p : PAST) {
        if (closed != p.closed) {
            closed = p.closed;
            text += "Completed on " + std::string(closed) + ":\r\n";
        }
        // A fresh, value-initialised line for each row, so nothing carries over from the row
        // before.
        shoplog::VehicleLine line{};
        shoplog::set_slot(line.station_id, p.station);
        shoplog::set_slot(line.vehicle_number, p.vehicle);
        shoplog::set_slot(line.service_code, p.service);
        shoplog::set_slot(line.work_order_number, p.work_order);
        shoplog::set_slot(line.work_order_date, p.date_in);
        shoplog::set_slot(line.date_in_shop, p.date_in);
        shoplog::set_slot(line.time_in_shop, p.time_in);
        shoplog::set_slot(line.days_in_shop, p.days);
        shoplog::set_slot(line.reason, p.reason);
        // The completion time is not a slot of the line; it follows the formatted text after one
        // blank.
        text += shoplog::format_line(line) + " " + p.completed + "\r\n";
    }
    // Binary mode keeps the "\r\n" endings exactly as built. The temporary stream is flushed and
    // closed at the end of this statement, so the file is complete before the program starts.
    std::ofstream(dir / "DSLGDEL.DAT", std::ios::binary) << text;
}

// The entry form filled in up to the reason, as a clerk types a new arrival.
void fill_entry_form(platform::HeadlessTerminal& t) {
    t.key(tui::KEY_F2);
    t.type("east");
    t.key(tui::KEY_TAB);
    t.type("rk");
    t.key(tui::KEY_TAB);
    t.type("6502889");
    t.key(tui::KEY_TAB);
    t.type("rc");
    // Two Tabs in a row pass over one field without typing in it.
    t.keys({tui::KEY_TAB, tui::KEY_TAB});
    t.type("4431");
    t.keys({tui::KEY_TAB, tui::KEY_F9, tui::KEY_TAB, tui::KEY_F9, tui::KEY_TAB, tui::KEY_F9,
            tui::KEY_TAB, tui::KEY_TAB});
    // No Enter here: the form stays open for entry-form-filled.png, and entry-form-ok.png adds the
    // Enter itself.
    t.type("flat tire");
}

// The shop's settings typed into the Config menu's dialogs, as on a shop's first day: the
// printer type, the form's header texts and the three tours.
void configure_shop(platform::HeadlessTerminal& t) {
    // Each dialog is reached anew through Alt+C, so every text must end with "\r" to close its
    // dialog before the next Alt+C.
    alt_key(t, platform::alt_letter_key('C'));
    t.type("t\r");  // Printer Type: HP LaserJet
    alt_key(t, platform::alt_letter_key('C'));
    // The first letter picks the menu item and the rest is typed into its dialog: here "c"
    // chooses, and the text starts at "S".
    t.type("cSPRINGFIELD, IL 62704\r");
    alt_key(t, platform::alt_letter_key('C'));
    t.type("lKV GRG 12 - 400 N MAIN ST\r");
    alt_key(t, platform::alt_letter_key('C'));
    t.type("e0700");
    t.key(tui::KEY_TAB);
    t.type("1550");
    t.key(tui::KEY_TAB);
    t.type("2350\r");
}

// Each script must stop where the program is waiting on the screen to be shown. The order of
// entries does not affect the pictures, but the file names must differ, or a later picture
// replaces an earlier one.
const std::vector<Scenario> SCENARIOS = {
    {"main-screen.png", [](platform::HeadlessTerminal&) {}},
    {"file-menu.png",
     [](platform::HeadlessTerminal& t) { alt_key(t, platform::alt_letter_key('F')); }},
    {"search-menu.png",
     [](platform::HeadlessTerminal& t) { alt_key(t, platform::alt_letter_key('S')); }},
    {"entry-form.png", [](platform::HeadlessTerminal& t) { t.key(tui::KEY_F2); }},
    {"entry-form-filled.png", fill_entry_form},
    {"entry-form-ok.png",
     [](platform::HeadlessTerminal& t) {
         fill_entry_form(t);
         t.key(tui::KEY_ENTER);
     }},
    {"entry-form-lookup.png",
     [](platform::HeadlessTerminal& t) {
         t.key(tui::KEY_F2);
         // Passes the two fields that fill_entry_form fills with "east" and "rk", to reach the
         // vehicle number.
         t.keys({tui::KEY_TAB, tui::KEY_TAB});
         t.type("6502889");
         alt_key(t, platform::alt_letter_key('V'));
     }},
    {"complete-time.png",
     [](platform::HeadlessTerminal& t) {
         t.keys({tui::KEY_DOWN, tui::KEY_DELETE});
     }},
    {"undo-question.png",
     [](platform::HeadlessTerminal& t) {
         t.key(tui::KEY_TAB);
         alt_key(t, platform::alt_letter_key('U'));
     }},
    {"sort-menu.png",
     [](platform::HeadlessTerminal& t) { alt_key(t, platform::alt_letter_key('O')); }},
    {"adjust-days.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('F'));
         t.type("d");
     }},
    {"daily-totals.png",
     [](platform::HeadlessTerminal& t) {
         // The settings are typed again in each scenario that wants them, because those of an
         // earlier run went with its scratch directory.
         configure_shop(t);
         t.key(tui::KEY_F5);
     }},
    {"print-dialog.png",
     [](platform::HeadlessTerminal& t) {
         configure_shop(t);
         alt_key(t, platform::alt_letter_key('F'));
         t.type("p");
     }},
    {"closeout-print.png",
     [](platform::HeadlessTerminal& t) {
         // This and the next two scenarios stop at successive points of one path: after "c", after
         // "cn", and after "cn" with Esc.
         alt_key(t, platform::alt_letter_key('F'));
         t.type("c");
     }},
    {"closeout-employee.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('F'));
         t.type("cn");
     }},
    {"closeout-confirm.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('F'));
         t.type("cn");
         t.key(tui::KEY_ESC);
     }},
    {"find-current.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('S'));
         t.type("f");
         // Without "\r" the search text stays in the dialog; find-found.png sends it and shows
         // what follows.
         t.type("brakes");
     }},
    {"find-found.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('S'));
         t.type("f");
         t.type("wipers\r");
     }},
    {"history-search.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('S'));
         t.type("p");
     },
     write_demo_history},
    {"history-results.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('S'));
         t.type("pm7401122\r");
     },
     write_demo_history},
    {"glms-lookup.png",
     [](platform::HeadlessTerminal& t) {
         alt_key(t, platform::alt_letter_key('S'));
         t.type("g");
     }},
    {"printer-port.png",
     [](platform::HeadlessTerminal& t) {
         configure_shop(t);
         alt_key(t, platform::alt_letter_key('C'));
         t.type("p");
     }},
    {"config-menu.png",
     [](platform::HeadlessTerminal& t) {
         configure_shop(t);
         alt_key(t, platform::alt_letter_key('C'));
     }},
};

// Makes one picture and returns whether it was written; the failures it detects are reported on
// stderr under the picture's file name.
bool shoot(const Scenario& s, const fs::path& demo, const fs::path& out) {
    const fs::path scratch =
        fs::temp_directory_path() / ("dslg-screenshots-" + std::to_string(::getpid()));
    // Must be empty before the copy: fs::copy without an overwrite option reports an error when a
    // target file already exists.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(demo, scratch, fs::copy_options::recursive);
    // Runs after the copy and before the time stamps are set, so that the files it adds get the
    // same time as the demo data.
    if (s.prepare) s.prepare(scratch);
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
    // The whole script is queued before the program starts, as run_program does not hand control
    // back between keys.
    s.keys(term);
    app::Program program(clock, console, files, &term);
    bool waited = false;
    try {
        app::run_program(program, std::nullopt);
    } catch (const platform::ScriptExhausted&) {
        waited = true;  // the screen as the clerk sees it now
    }
    // The picture needs only the terminal's cells in memory, so the files can go before the
    // checks, whichever way they turn out.
    fs::remove_all(scratch);
    if (!waited) {
        // The console text is added because a program that ended early may have given its reason
        // there.
        std::fprintf(stderr, "%s: the program ended before its picture\n%s", s.file,
                     console.output().c_str());
        return false;
    }
    // A command whose screen is not built yet shows a notice instead: no picture of that.
    for (const std::string& row : term.screen_text()) {
        if (row.find("is not available yet") != std::string::npos) {
            std::fprintf(stderr, "%s: the screen shows a \"not available\" notice\n", s.file);
            return false;
        }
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
    // The error code keeps this from throwing. A directory that could not be made shows up later,
    // when the pictures cannot be written.
    fs::create_directories(out, ec);
    bool ok = true;
    // shoot stands before "&& ok" so that it runs for every scenario: the other way round, the
    // first failure would skip all later pictures.
    for (const Scenario& s : SCENARIOS)
        ok = shoot(s, argv[1], out) && ok;
    return ok ? 0 : 1;
}
