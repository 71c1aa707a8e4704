/*
 * Runs the real menu loop against real files while a scripted screen takes the place of the user.
 * A test fills the queues of keys and dialog answers, calls run() once, and afterwards checks the
 * vectors in which the screen noted titles, notices, summaries and file contents. An empty key
 * queue answers Esc, so a script needs no closing keys, and an empty answer queue cancels the
 * dialog.
 */
#pragma once
// The history search menu played from a script over a scratch directory: the clerk's keys
// and answers, and what the search showed.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "search/history_search.h"
#include "support/scratch_directory.h"

namespace search_test {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

inline const std::string H1 = "Completed on 03/07/96:\r\n";
inline const std::string L1 = "STA1 V100 BRAKES 1350\r\n";
inline const std::string L2 = "STA2 V200 BRAKES 0900\r\n";
inline const std::string H2 = "Completed on 03/08/96:\r\n";
inline const std::string L3 = "STA1 V300 BRAKES 1000\r\n";
inline const std::string L4 = "STA3 V200 OIL 1100\r\n";
// Four records in two groups: BRAKES is in three of them, V200 in one of each group, V100 and OIL
// in one.
inline const std::string HISTORY = H1 + L1 + L2 + H2 + L3 + L4;

// Binary mode keeps the CR LF pairs as they are on disk. A file that can't be opened reads as
// empty text.
inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays the clerk's part from a script and notes what the search showed.
struct ScriptedScreen : search::SearchScreen {
    std::deque<int> keys;
    // An empty optional cancels one dialog in the middle of a script.
    std::deque<std::optional<std::string>> typed;  // answers to every input dialog, in order

    std::vector<std::string> menu_titles;
    std::vector<std::string> summaries;
    std::vector<std::string> notices;
    std::vector<std::string> viewed;  // the content of every result file shown
    std::vector<bool> viewed_as_last_results;
    std::vector<int> beeps;
    int write_failures = 0;
    bool last_menu_showed_use_last = false;
    const ScratchDirectory* directory = nullptr;  // when set, its listing at every menu
    std::vector<std::string> listings;

    void show_menu(const search::SearchMenuView& view) override {
        menu_titles.push_back(view.title);
        // Taken before the next key is handed out, so each listing shows the files as the previous
        // command left them.
        if (directory) listings.push_back(directory->listing());
        last_menu_showed_use_last = view.show_use_last;
    }
    int wait_command() override {
        if (keys.empty()) return 27;
        int key = keys.front();
        keys.pop_front();
        return key;
    }
    void beep(int frequency) override { beeps.push_back(frequency); }
    void show_title(std::string_view) override {}
    void show_searching() override {}
    std::optional<std::string> answer() {
        if (typed.empty()) return std::nullopt;
        auto text = typed.front();
        typed.pop_front();
        return text;
    }
    std::optional<std::string> ask_word() override { return answer(); }
    std::optional<std::string> ask_date() override { return answer(); }
    std::optional<std::string> ask_start_date(const std::string&) override { return answer(); }
    void notice(std::array<std::string_view, 2> lines) override {
        notices.push_back(std::string(lines[0]) + "|" + std::string(lines[1]));
    }
    void show_summary(std::string_view text) override { summaries.emplace_back(text); }
    void view_results(const fs::path& file, bool last_results) override {
        // The content has to be read during the call, because the menu renames or deletes the file
        // afterwards.
        viewed.push_back(read_file(file));
        viewed_as_last_results.push_back(last_results);
    }
    void write_failed() override { ++write_failures; }
};

struct MenuFixture : testing::Test {
    // Must stay the first member: the two below are built from its path.
    ScratchDirectory dir;
    platform::Files files{dir.path()};
    // No temp directory is given, so the result files land beside the history file and show in the
    // listings.
    search::ResultPaths paths = search::result_paths(std::nullopt, dir.path());
    ScriptedScreen screen;

    void SetUp() override {
        dir.put("DSLGDEL.DAT", HISTORY);
        screen.directory = &dir;
    }
    bool run() { return search::history_search_menu(screen, files, "DSLGDEL.DAT", paths); }
};

}  // namespace search_test
