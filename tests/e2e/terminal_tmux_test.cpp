// The real terminal backend in tmux, a second real terminal: the probe draws, decodes a
// key sent by tmux and leaves cleanly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "dslg_in_terminal.h"
#include "pty_support/pty_terminal.h"
#include "support/dslg_session.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"
#include "tmux_server.h"

namespace {

using testing_support::run_command;
using testing_support::TmuxServer;
namespace fs = std::filesystem;

// The process that runs DSLG in the directory; 0 when none does.
pid_t program_in(const fs::path& dir) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(dir, ec);
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (fs::read_symlink(entry.path() / "exe", ec) == fs::path(DSLG_BINARY) &&
            fs::read_symlink(entry.path() / "cwd", ec) == wanted)
            return std::stoi(name);
    }
    return 0;
}

// Waits until the process has ended (gone, or a zombie nobody has reaped yet).
bool ended(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        // pid (comm) state ...: the comm may hold blanks, so read after its ')'.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && line.compare(close + 1, 3, " Z ") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

TEST(TerminalInTmux, DrawsDecodesAndLeaves) {
    if (run_command("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux;
    const std::string probe = testing_support::built_program("terminal_probe");
    run_command(tmux.prefix + "new-session -d -s probe -x 80 -y 25 '" + probe +
                "; echo probe-exit-$?; sleep 30'");
    ASSERT_TRUE(tmux.wait_for("KV DSLG terminal probe")) << tmux.pane();
    EXPECT_NE(tmux.pane().find("shift keys: none (F10 stands for Alt)"), std::string::npos);
    run_command(tmux.prefix + "send-keys -t probe a");
    EXPECT_TRUE(tmux.wait_for("key 1E61 flags 00")) << tmux.pane();
    run_command(tmux.prefix + "send-keys -t probe C-Left");
    EXPECT_TRUE(tmux.wait_for("key 7300 flags 04")) << tmux.pane();
    run_command(tmux.prefix + "send-keys -t probe C-q");
    ASSERT_TRUE(tmux.wait_for("probe-exit-0")) << tmux.pane();
    const std::string pane = tmux.pane();
    EXPECT_EQ(pane.find("KV DSLG terminal probe"), std::string::npos);  // main screen back
    EXPECT_NE(pane.find("terminal_probe: done"), std::string::npos);
    EXPECT_EQ(run_command(tmux.prefix + "display -p -t probe '#{cursor_flag} #{alternate_on}'"),
              "1 0\n");
}

// DSLG typed at a shell in a tmux window, a line completed and not saved; then the tmux server
// ends (as when the machine shuts down or the clerk kills the server). The lists are kept in
// the recovery files, whole, and nothing else is left.
TEST(TerminalInTmux, AServerThatEndsLeavesTheUnsavedListsInTheRecoveryFiles) {
    if (run_command("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    using testing_support::LineFields;
    const std::string today = testing_support::today_mm_dd();
    testing_support::ScratchDirectory dir;
    dir.put("DSLG.DAT",
            testing_support::in_shop_file(
                {LineFields{"NORTH", "", "100", "", "", "", "", today, "0800", "  1", "BRAKES"},
                 LineFields{"EAST", "", "200", "", "", "", "", today, "0900", "  1", "TIRES"}}));
    dir.put("DSLGDV.DAT",
            testing_support::completed_file({LineFields{"WEST", "", "300", "", "", "", "", today,
                                                        "0700", "  1", "TOW", "1125"}}));
    const std::string in_shop = dir.get("DSLG.DAT");
    const std::string completed = dir.get("DSLGDV.DAT");
    pid_t program = 0;
    {
        TmuxServer tmux;
        run_command(tmux.prefix + "new-session -d -s shop -x 80 -y 25 -c '" + dir.path().string() +
                    "' 'bash --norc --noprofile -i'");
        run_command(tmux.prefix + "send-keys -t shop '" + DSLG_BINARY + "' Enter");
        ASSERT_TRUE(tmux.wait_for("KV DSLG  ****", "shop")) << tmux.pane("shop");
        run_command(tmux.prefix + "send-keys -t shop DC");  // Del on the first line
        ASSERT_TRUE(tmux.wait_for("Delete Line", "shop")) << tmux.pane("shop");
        run_command(tmux.prefix + "send-keys -t shop 1130 Enter");
        ASSERT_TRUE(tmux.wait_for("2 Vehicles completed Today", "shop")) << tmux.pane("shop");
        program = program_in(dir.path());
        ASSERT_GT(program, 0) << "DSLG runs in the shop's directory";
        run_command(tmux.prefix + "kill-server");
    }
    // Once the program has ended, the lists are in the recovery files and nothing else is
    // left.
    ASSERT_TRUE(ended(program)) << dir.listing();
    EXPECT_EQ(dir.listing(), "DSLG.DAT DSLG.RCV DSLGDV.DAT DSLGDV.RCV");
    EXPECT_EQ(dir.get("DSLG.DAT"), in_shop);
    EXPECT_EQ(dir.get("DSLGDV.DAT"), completed);
    EXPECT_EQ(dir.get("DSLG.RCV").size(), 78u);
    const std::string recovered = dir.get("DSLGDV.RCV");
    ASSERT_EQ(recovered.size(), 2 * 83u);
    EXPECT_EQ(recovered.substr(0, 83), completed);
    EXPECT_EQ(recovered.substr(83 + 78, 4), "1130");
}

}  // namespace
