// The real terminal backend in tmux, a second real terminal: the probe draws, decodes a
// key sent by tmux and leaves cleanly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/pty_terminal.h"

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    ::pclose(pipe);
    return out;
}

struct TmuxServer {
    TmuxServer()
        : prefix("TERM=xterm LC_ALL=C.UTF-8 tmux -L dslg-probe-" + std::to_string(::getpid()) +
                 " -f /dev/null ") {}
    ~TmuxServer() { run(prefix + "kill-server 2>/dev/null"); }
    std::string pane() { return run(prefix + "capture-pane -p -t probe 2>/dev/null"); }
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 250; ++i) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string prefix;
};

TEST(TerminalInTmux, DrawsDecodesAndLeaves) {
    if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux;
    const std::string probe = testing_support::built_program("terminal_probe");
    run(tmux.prefix + "new-session -d -s probe -x 80 -y 25 '" + probe +
        "; echo probe-exit-$?; sleep 30'");
    ASSERT_TRUE(tmux.wait_for("KV DSLG terminal probe")) << tmux.pane();
    EXPECT_NE(tmux.pane().find("shift keys: none (F10 stands for Alt)"), std::string::npos);
    run(tmux.prefix + "send-keys -t probe a");
    EXPECT_TRUE(tmux.wait_for("key 1E61 flags 00")) << tmux.pane();
    run(tmux.prefix + "send-keys -t probe C-Left");
    EXPECT_TRUE(tmux.wait_for("key 7300 flags 04")) << tmux.pane();
    run(tmux.prefix + "send-keys -t probe C-q");
    ASSERT_TRUE(tmux.wait_for("probe-exit-0")) << tmux.pane();
    const std::string pane = tmux.pane();
    EXPECT_EQ(pane.find("KV DSLG terminal probe"), std::string::npos);  // main screen back
    EXPECT_NE(pane.find("terminal_probe: done"), std::string::npos);
    EXPECT_EQ(run(tmux.prefix + "display -p -t probe '#{cursor_flag} #{alternate_on}'"), "1 0\n");
}

}  // namespace
