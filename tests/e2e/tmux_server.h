#pragma once
// A tmux server of the test's own (named after the test process), for running a program in a
// second real terminal: commands to tmux, the pane's text, and a wait for a text to show.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace testing_support {

// Runs a shell command and returns what it wrote.
inline std::string run_command(const std::string& command) {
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
    ~TmuxServer() { run_command(prefix + "kill-server 2>/dev/null"); }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    static bool installed() { return !run_command("command -v tmux").empty(); }
    std::string pane(const std::string& session = "probe") {
        return run_command(prefix + "capture-pane -p -t " + session + " 2>/dev/null");
    }
    // Ends as soon as the pane shows the text; the bound is generous for a loaded machine.
    bool wait_for(const std::string& text, const std::string& session = "probe") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            if (pane(session).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Keys by tmux's names ("F10", "KP+", "DC", "M-x") or literal text.
    void send(const std::string& session, const std::string& keys) {
        run_command(prefix + "send-keys -t " + session + " " + keys);
    }
    std::string prefix;
};

}  // namespace testing_support
