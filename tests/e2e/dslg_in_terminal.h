#pragma once
// The real DSLG in a pseudo-terminal, started in a data directory of its own (it works in its
// current directory), and today's date as the data files store it.

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pty_support/pty_terminal.h"
#include "support/scratch_directory.h"
#include "support/today.h"

namespace testing_support {

// The palette entries of the colours the DSLG screens use, as the program sends them to the
// harness's terminal (256 colours).
inline constexpr int PALETTE_BLACK = 16;
inline constexpr int PALETTE_RED = 124;  // the cursor line's background
inline constexpr int PALETTE_BLUE = 19;  // the panes' background
inline constexpr int PALETTE_LIGHT_GREY = 248;

// Names and bytes of the files the data directory starts with.
using DataFiles = std::vector<std::pair<std::string, std::string>>;

struct Dslg {
    explicit Dslg(const DataFiles& files, std::vector<std::string> args = {},
                  std::string_view ready = "Location", PtyTerminal::Options terminal = {})
        : term(std::move(terminal)) {
        using namespace std::chrono_literals;
        for (const auto& [name, bytes] : files)
            dir.put(name, bytes);
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        started = term.start(DSLG_BINARY, args) && term.wait_for_text(ready, 20s);
        std::filesystem::current_path(here);
    }

    // Where a text is on the screen (row and column from 1); nullopt when it is not.
    std::optional<std::pair<int, int>> find(std::string_view text) const {
        for (int r = 1; r <= 25; ++r) {
            const std::size_t at = term.row_text(r).find(text);
            if (at != std::string::npos) return std::pair{r, static_cast<int>(at) + 1};
        }
        return std::nullopt;
    }
    bool gone(std::string_view text) {
        return term.wait_until([&] { return !find(text); }, std::chrono::seconds(20));
    }
    // The exit status once the program has ended; -1 when it does not end in time or is
    // killed.
    int exit_status() {
        const std::optional<int> status = term.wait_exit(std::chrono::seconds(20));
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    ScratchDirectory dir;
    PtyTerminal term;
    bool started = false;
};

}  // namespace testing_support
