// DSLG.exe in Wine's console window, driven by real key presses and releases through the X
// server (Alt alone, Shift alone, the keypad's +), against the Linux build driven in tmux with
// the keys that stand for them there (F10 for Alt alone, Tab for Shift alone): on the demo
// directory both add a line, complete one and save, and write the very same data files.
//
// The Windows build is named by DSLG_WINDOWS_BUILD (a build directory with DSLG.exe,
// console_host.exe and the Wine prefix of its tests); the test command's Windows stage sets
// it. Without it, or without Wine, Xvfb, xdotool or tmux, the test skips and says why.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "config/config_text.h"
#include "config/configuration.h"
#include "platform/files.h"
#include "platform/printer_port_map.h"
#include "pty_support/x_terminal.h"
#include "support/scratch_directory.h"
#include "support/today.h"
#include "tmux_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ScratchDirectory;
using testing_support::TmuxServer;
using testing_support::XTerminal;

constexpr std::size_t IN_SHOP_RECORD = 78;
constexpr std::size_t COMPLETED_RECORD = 83;
// Attributes of the panes' cursor lines: the active pane's (bright white on red), the other's.
constexpr int ACTIVE_CURSOR_LINE = 0x4F;
constexpr int INACTIVE_CURSOR_LINE = 0x47;
constexpr int FIRST_IN_SHOP_ROW = 6;
constexpr int FIRST_COMPLETED_ROW = 21;  // with 25 rows

void copy_demo(const ScratchDirectory& dir) {
    for (const auto& entry : fs::directory_iterator(fs::path(DSLG_SOURCE_DIR) / "data" / "demo"))
        fs::copy_file(entry.path(), dir / entry.path().filename().string());
}

// The Windows build named by DSLG_WINDOWS_BUILD, or why the test cannot run.
std::string windows_skip_reason() {
    const char* windows_build = std::getenv("DSLG_WINDOWS_BUILD");
    if (windows_build == nullptr || *windows_build == '\0')
        return "no Windows build named by DSLG_WINDOWS_BUILD (the test command's Windows stage "
               "sets it)";
    if (!TmuxServer::installed()) return "tmux is not installed";
    return "";
}

// DSLG.exe of the Windows build in Wine's console window, in the directory given.
XTerminal::Options windows_console_options(const fs::path& build, const ScratchDirectory& dir) {
    return {.directory = dir.path(),
            .environment = {"WINEPREFIX=" + (build / "wine-prefix").string(), "WINEDEBUG=-all",
                            "WINEDLLOVERRIDES=mscoree,mshtml=", "DSLG_QUIET=1"},
            .console_host = build / "console_host.exe"};
}

// The Linux DSLG in a tmux session "shop" of 80x25 in the directory given.
void start_linux_dslg(TmuxServer& tmux, const ScratchDirectory& dir) {
    testing_support::run_command(tmux.prefix + "new-session -d -s shop -x 80 -y 25 -c '" +
                                 dir.path().string() + "' 'DSLG_QUIET=1 " + DSLG_BINARY +
                                 "; sleep 30'");
}

TEST(DslgWindowsConsole, SameKeysWriteTheSameFilesAsTheLinuxBuild) {
    if (const std::string reason = windows_skip_reason(); !reason.empty()) GTEST_SKIP() << reason;
    const fs::path build(std::getenv("DSLG_WINDOWS_BUILD"));
    ASSERT_TRUE(fs::exists(build / "DSLG.exe")) << build;
    ASSERT_TRUE(fs::exists(build / "console_host.exe")) << build;
    const std::string today = testing_support::today_mm_dd();

    // --- Windows: DSLG.exe in Wine's console ---------------------------------------------
    ScratchDirectory windows_dir;
    copy_demo(windows_dir);
    {
        XTerminal console(testing_support::Emulator::wineconsole, {(build / "DSLG.exe").string()},
                          windows_console_options(build, windows_dir));
        if (!console.skip_reason().empty()) GTEST_SKIP() << console.skip_reason();
        ASSERT_TRUE(console.wait_for_text("9 Listed, 7 in Shop", 60s)) << console.screen_text();
        const auto cursor_line = [&](int row) { return console.console_attribute(row, 1); };
        ASSERT_EQ(cursor_line(FIRST_IN_SHOP_ROW), ACTIVE_CURSOR_LINE) << console.screen_text();

        // Shift pressed and released alone moves the focus to the lower pane, and back.
        console.press("Shift_L");
        ASSERT_TRUE(console.wait_until(
            [&](const auto&) { return cursor_line(FIRST_COMPLETED_ROW) == ACTIVE_CURSOR_LINE; },
            10s))
            << console.screen_text();
        EXPECT_EQ(cursor_line(FIRST_IN_SHOP_ROW), INACTIVE_CURSOR_LINE);
        console.press("Shift_R");
        ASSERT_TRUE(console.wait_until(
            [&](const auto&) { return cursor_line(FIRST_IN_SHOP_ROW) == ACTIVE_CURSOR_LINE; }, 10s))
            << console.screen_text();

        // The keypad's + adds a line; Insert changes the cursor's size in the form.
        console.press("KP_Add");
        ASSERT_TRUE(console.wait_for_text("Adding a New Vehicle", 10s)) << console.screen_text();
        ASSERT_TRUE(console.wait_until(
            [&](const auto&) {
                const auto c = console.console_cursor();
                return c && c->visible;
            },
            10s));
        const int typeover = console.console_cursor()->size;
        console.press("Insert");
        ASSERT_TRUE(console.wait_until(
            [&](const auto&) {
                const auto c = console.console_cursor();
                return c && c->size > typeover;
            },
            10s))
            << "typeover size " << typeover;
        console.press("Insert");
        // The fields, Tab between them: station, employee, vehicle, four empty fields, date
        // in shop, time in shop, an empty field, reason.
        console.type("north");
        console.press("Tab");
        console.type("smith");
        console.press("Tab");
        console.type("1234567");
        console.press("Tab Tab Tab Tab Tab");
        console.type(today);
        console.press("Tab");
        console.type("0800");
        console.press("Tab Tab");
        console.type("brakes");
        console.press("Return");
        ASSERT_TRUE(console.wait_for_text("Information OK", 10s)) << console.screen_text();
        console.press("y");
        ASSERT_TRUE(console.wait_for_text("10 Listed, 8 in Shop", 10s)) << console.screen_text();

        // Del completes the selected line (the new one) at the time typed.
        console.press("Delete");
        ASSERT_TRUE(console.wait_for_text(" Delete Line ", 10s)) << console.screen_text();
        console.type("1130");
        console.press("Return");
        ASSERT_TRUE(console.wait_for_text("3 Vehicles completed Today", 10s))
            << console.screen_text();

        // Alt pressed and released alone opens the menu bar; Enter its File menu; S saves.
        console.press("Alt_L");
        console.press("Return");
        ASSERT_TRUE(console.wait_for_text("ReOpen", 10s)) << console.screen_text();
        console.press("s");
        ASSERT_TRUE(console.wait_until(
            [&](const auto&) {
                return windows_dir.get("DSLGDV.DAT").size() == 3 * COMPLETED_RECORD;
            },
            10s))
            << windows_dir.listing();
        console.press("alt+x");
        EXPECT_EQ(console.wait_exit(20s), 0) << console.screen_text();
    }

    // --- Linux: DSLG in tmux, the same steps --------------------------------------------
    ScratchDirectory linux_dir;
    copy_demo(linux_dir);
    {
        TmuxServer tmux;
        start_linux_dslg(tmux, linux_dir);
        ASSERT_TRUE(tmux.wait_for("9 Listed, 7 in Shop", "shop")) << tmux.pane("shop");
        tmux.send("shop", "Tab");
        tmux.send("shop", "Tab");
        tmux.send("shop", "KP+");
        ASSERT_TRUE(tmux.wait_for("Adding a New Vehicle", "shop")) << tmux.pane("shop");
        tmux.send("shop", "north Tab smith Tab 1234567 Tab Tab Tab Tab Tab " + today +
                              " Tab 0800 Tab Tab brakes Enter");
        ASSERT_TRUE(tmux.wait_for("Information OK", "shop")) << tmux.pane("shop");
        tmux.send("shop", "y");
        ASSERT_TRUE(tmux.wait_for("10 Listed, 8 in Shop", "shop")) << tmux.pane("shop");
        tmux.send("shop", "DC");
        ASSERT_TRUE(tmux.wait_for(" Delete Line ", "shop")) << tmux.pane("shop");
        tmux.send("shop", "1130 Enter");
        ASSERT_TRUE(tmux.wait_for("3 Vehicles completed Today", "shop")) << tmux.pane("shop");
        tmux.send("shop", "F10");  // stands for Alt alone where the terminal cannot tell
        tmux.send("shop", "Enter");
        ASSERT_TRUE(tmux.wait_for("ReOpen", "shop")) << tmux.pane("shop");
        tmux.send("shop", "s");
        for (int i = 0; i < 500 && linux_dir.get("DSLGDV.DAT").size() != 3 * COMPLETED_RECORD; ++i)
            std::this_thread::sleep_for(20ms);
        tmux.send("shop", "M-x");
        ASSERT_TRUE(tmux.wait_for("KV DSLG ver", "shop")) << tmux.pane("shop");
    }

    const std::string in_shop = linux_dir.get("DSLG.DAT");
    const std::string completed = linux_dir.get("DSLGDV.DAT");
    ASSERT_EQ(in_shop.size(), 7 * IN_SHOP_RECORD);
    ASSERT_EQ(completed.size(), 3 * COMPLETED_RECORD);
    EXPECT_NE(completed.find("1234567"), std::string::npos);
    EXPECT_NE(completed.find("1130"), std::string::npos);
    EXPECT_EQ(windows_dir.get("DSLG.DAT"), in_shop);
    EXPECT_EQ(windows_dir.get("DSLGDV.DAT"), completed);
}

// --- printing to a file ---------------------------------------------------------------

constexpr char PRINT_FILE[] = "FORM.PRN";
// The exit asks whether to save the demo day; No leaves its files as they were.
constexpr char SAVE_QUESTION[] = "Save File before quitting?";

struct PrintCase {
    const char* name;
    config::PrinterType type;
    const char* templates[2];
    std::string_view end_of_page;  // the printer's commands at each page's end
};

// The demo day with the printer of the case on lpt1, a paper question before each page, and
// lpt1 sent to PRINT_FILE in the data directory.
void put_printing_day(const ScratchDirectory& dir, const PrintCase& c) {
    copy_demo(dir);
    config::ConfigRecord record;
    config::set_default_configuration(record);
    config::set_printer_type(record, c.type);
    record.prompt_for_paper.set(1);
    config::set_field_text(record.printer_port, "lpt1");
    platform::Files files(dir.path());
    ASSERT_TRUE(config::save_configuration(record, files));
    for (const char* name : c.templates)
        fs::copy_file(fs::path(DSLG_SOURCE_DIR) / "data" / "templates" / name, dir / name);
    dir.put(platform::PRINTER_PORTS_FILE, std::string("lpt1 file ") + PRINT_FILE + "\n");
}

// Answers each paper question with a key until the job has ended: the print file written,
// no question, no start-up box and no page progress on the screen.
bool answer_until_printed(const ScratchDirectory& dir, const std::function<std::string()>& screen,
                          const std::function<void()>& any_key) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = screen();
        if (text.find("Insert Paper!") != std::string::npos) {
            any_key();
            std::this_thread::sleep_for(300ms);  // the box goes before the next look
            continue;
        }
        const bool busy = text.find("Page ") != std::string::npos ||
                          text.find("Initializing Printer") != std::string::npos ||
                          text.find("If settings are OK") != std::string::npos;
        if (!busy && fs::exists(dir / PRINT_FILE) && !dir.get(PRINT_FILE).empty()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The File menu and the menu bar stay open over the job: Esc closes them, one at a time, until
// Alt+X reaches the main screen and asks to save. The pauses keep an Esc apart from the next
// key (a terminal's Alt+X is itself Esc and x).
bool ask_exit(const std::function<std::string()>& screen, const std::function<void()>& escape,
              const std::function<void()>& alt_x) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        alt_x();
        for (int look = 0; look < 20; ++look) {
            if (screen().find(SAVE_QUESTION) != std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        escape();
        std::this_thread::sleep_for(500ms);
    }
    return false;
}

class DslgWindowsConsolePrint : public testing::TestWithParam<PrintCase> {};

// The File menu's print of the day's form, with the port sent to a file: DSLG.exe in Wine's
// console and the Linux DSLG in tmux write the very same printer bytes.
TEST_P(DslgWindowsConsolePrint, PrintingToAFileGivesTheSameBytesAsTheLinuxBuild) {
    if (const std::string reason = windows_skip_reason(); !reason.empty()) GTEST_SKIP() << reason;
    const fs::path build(std::getenv("DSLG_WINDOWS_BUILD"));
    const PrintCase& c = GetParam();

    ScratchDirectory windows_dir;
    put_printing_day(windows_dir, c);
    {
        XTerminal console(testing_support::Emulator::wineconsole, {(build / "DSLG.exe").string()},
                          windows_console_options(build, windows_dir));
        if (!console.skip_reason().empty()) GTEST_SKIP() << console.skip_reason();
        ASSERT_TRUE(console.wait_for_text("9 Listed, 7 in Shop", 60s)) << console.screen_text();
        console.press("Alt_L");
        console.press("Return");
        ASSERT_TRUE(console.wait_for_text("ReOpen", 10s)) << console.screen_text();
        console.press("p");
        ASSERT_TRUE(console.wait_for_text("If settings are OK press <Enter> to print.", 10s))
            << console.screen_text();
        console.press("Return");
        ASSERT_TRUE(answer_until_printed(
            windows_dir, [&] { return console.screen_text(); }, [&] { console.press("space"); }))
            << console.screen_text() << windows_dir.listing();
        ASSERT_TRUE(ask_exit([&] { return console.screen_text(); },
                             [&] { console.press("Escape"); }, [&] { console.press("alt+x"); }))
            << console.screen_text();
        console.press("n");
        EXPECT_EQ(console.wait_exit(20s), 0) << console.screen_text();
    }

    ScratchDirectory linux_dir;
    put_printing_day(linux_dir, c);
    {
        TmuxServer tmux;
        start_linux_dslg(tmux, linux_dir);
        ASSERT_TRUE(tmux.wait_for("9 Listed, 7 in Shop", "shop")) << tmux.pane("shop");
        tmux.send("shop", "F10");  // stands for Alt alone where the terminal cannot tell
        tmux.send("shop", "Enter");
        ASSERT_TRUE(tmux.wait_for("ReOpen", "shop")) << tmux.pane("shop");
        tmux.send("shop", "p");
        ASSERT_TRUE(tmux.wait_for("If settings are OK press <Enter> to print.", "shop"))
            << tmux.pane("shop");
        tmux.send("shop", "Enter");
        ASSERT_TRUE(answer_until_printed(
            linux_dir, [&] { return tmux.pane("shop"); }, [&] { tmux.send("shop", "Space"); }))
            << tmux.pane("shop") << linux_dir.listing();
        ASSERT_TRUE(ask_exit([&] { return tmux.pane("shop"); },
                             [&] { tmux.send("shop", "Escape"); },
                             [&] { tmux.send("shop", "M-x"); }))
            << tmux.pane("shop");
        tmux.send("shop", "n");
        ASSERT_TRUE(tmux.wait_for("KV DSLG ver", "shop")) << tmux.pane("shop");
    }

    const std::string printed = linux_dir.get(PRINT_FILE);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed.find(c.end_of_page), std::string::npos) << "no page end of the printer";
    EXPECT_NE(printed.find("1234567"), std::string::npos) << "a vehicle of the day is missing";
    EXPECT_EQ(windows_dir.get(PRINT_FILE), printed);
}

// The laser form only: DSLG.exe feeds the dot-matrix form's much larger stream to a file
// port far more slowly under Wine (about a minute), too long for this stage.
INSTANTIATE_TEST_SUITE_P(PrinterTypes, DslgWindowsConsolePrint,
                         testing::Values(PrintCase{"laser",
                                                   config::PrinterType::laser,
                                                   {"HPLJPG1.FRM", "HPLJPG2.FRM"},
                                                   std::string_view("\f\033E", 3)}),
                         [](const testing::TestParamInfo<PrintCase>& run) {
                             return std::string(run.param.name);
                         });

}  // namespace
