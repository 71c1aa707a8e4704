// The crash-safety harness of DSLG: the real program in a pseudo-terminal on one scratch
// directory, started again and again. Each run makes changes (a new line, a completed line)
// and saves them with File Save, or runs the daily closeout, and is killed with SIGKILL at a
// random moment of that save or closeout. Right after every kill the three files must parse.
// The two data files are two renames, so a kill between them leaves a pending pair that the
// next start puts in place; the lines are therefore looked for at the next start's main
// screen: a line known to be saved must be in exactly one of the in-shop file, the completed
// file and the history file (a history block repeated after a kill inside the closeout is
// counted, not a failure), and no temporary or pending file may be left. Every backup the
// closeout's daily backup counts as complete (a date folder with its marker) must hold each
// file its marker lists at the listed length, and the copies must parse.
//
// The runs are drawn from a seed (DSLG_KILL_SEED), their number from DSLG_KILL_RUNS, so
// tools/dslg_kill_campaign.sh runs the long campaign with the same code. The moments of the
// kills are real time, so they vary a little between machines; every write of the program
// is slowed by DSLG_TEST_WRITE_DELAY_US so that a kill lands inside the save often.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pty_support/pty_terminal.h"
#include "shoplog/daily_backup.h"
#include "shoplog/vehicle_line.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PtyTerminal;
using testing_support::ScratchDirectory;

constexpr char IN_SHOP[] = "DSLG.DAT";
constexpr char COMPLETED[] = "DSLGDV.DAT";
constexpr char HISTORY[] = "DSLGDEL.DAT";
constexpr char MAIN_SCREEN[] = "****  KV DSLG  ****";
// A killed run leaves its lock file with its note; the next start asks to take over.
constexpr char TAKE_OVER_QUESTION[] = "Take the directory over?";
constexpr std::size_t HISTORY_RECORD_CHARS = 77 + 1 + 4;  // line text, blank, time
constexpr int MOST_IN_SHOP = 90;                          // leaves room below the 100 limit
// How long a screen may take to come: generous, as the waits end when it shows and a loaded
// machine (the whole suite in parallel, under the sanitizers) can be slow to draw.
constexpr auto WAIT = std::chrono::seconds(20);

std::string station_key(char prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%05d", prefix, n);
    return text;
}

std::string record(std::string_view station, std::size_t size) {
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.station_id, station);
    shoplog::set_slot(line.vehicle_number, "100");
    shoplog::set_slot(line.date_in_shop, "01/02");
    shoplog::set_slot(line.time_in_shop, "0800");
    shoplog::set_slot(line.reason, "KILL TEST");
    if (size == shoplog::COMPLETED_RECORD_SIZE) shoplog::set_slot(line.completion_time, "1200");
    return std::string(reinterpret_cast<const char*>(&line), size);
}

// Where each line is, by its station id, and whether the files parse.
struct Census {
    std::map<std::string, int> in_shop, completed, history;
    int in_shop_count = 0;
    std::vector<std::string> problems;  // files that do not parse

    int in_data_files(const std::string& key) const {
        auto count = [&](const std::map<std::string, int>& m) {
            auto it = m.find(key);
            return it == m.end() ? 0 : it->second;
        };
        return count(in_shop) + count(completed);
    }
    int in_history(const std::string& key) const {
        auto it = history.find(key);
        return it == history.end() ? 0 : it->second;
    }
};

void count_records(const std::string& bytes, std::size_t size, const char* name,
                   std::map<std::string, int>& where, Census& census) {
    if (bytes.size() % size != 0 || bytes.size() / size > 100) {
        census.problems.push_back(std::string(name) + " has " + std::to_string(bytes.size()) +
                                  " bytes");
    }
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        shoplog::VehicleLine line{};
        std::memcpy(&line, bytes.data() + at, size);
        ++where[std::string(shoplog::slot_text(line.station_id))];
    }
}

// The history file: "Completed on MM/DD/YY:" lines, each followed by record lines of the
// line text, a blank and the completion time, every line ending in CR LF.
void count_history(const std::string& text, Census& census) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            census.problems.push_back("history ends inside a line");
            return;
        }
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.starts_with("Completed on ") && line.size() == 22 && line.back() == ':') continue;
        if (line.size() != HISTORY_RECORD_CHARS) {
            census.problems.push_back("history line of " + std::to_string(line.size()) +
                                      " characters");
            continue;
        }
        ++census.history[line.substr(0, line.find(' '))];
    }
}

Census take_census(const ScratchDirectory& dir) {
    Census census;
    count_records(dir.get(IN_SHOP), shoplog::IN_SHOP_RECORD_SIZE, IN_SHOP, census.in_shop, census);
    count_records(dir.get(COMPLETED), shoplog::COMPLETED_RECORD_SIZE, COMPLETED, census.completed,
                  census);
    count_history(dir.get(HISTORY), census);
    census.in_shop_count = static_cast<int>(dir.get(IN_SHOP).size() / shoplog::IN_SHOP_RECORD_SIZE);
    return census;
}

// Files in the directory that are none of the program's own: temporaries of saves, pending
// files of an interrupted save.
std::vector<std::string> stray_files(const ScratchDirectory& dir) {
    // DSLG.LCK: the running program's lock file.
    static const std::set<std::string> known = {
        IN_SHOP, COMPLETED, HISTORY, "KVDSLG.CFG", shoplog::BACKUP_FOLDER, "DSLG.LCK"};
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!known.contains(name)) out.push_back(name);
    }
    return out;
}

unsigned from_environment(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

struct HarnessOptions {
    std::uint32_t seed = 1;
    int runs = 300;
    std::chrono::seconds time_limit{75};
    unsigned write_delay_us = 150;
    int longest_wait_ms = 50;  // kills land 0 .. this after the command's last key
};

struct HarnessCounts {
    int kills = 0;
    int kills_in_save = 0;
    int kills_in_closeout = 0;
    int kills_after_finish = 0;  // the run was killed waiting at the main screen again
    int lines_entered = 0;
    int repeated_history_lines = 0;
    int lost_lines = 0;
    int duplicated_lines = 0;
    int unparsable_files = 0;
    int temporaries_after_kill = 0;
    int pending_files_after_kill = 0;  // a pending pair the next start put in place or dropped
    int temporaries_after_start = 0;
    int failed_starts = 0;
    int complete_backups_checked = 0;
    int partial_backups_after_kill = 0;  // folders under a temporary name, never counted
    int incomplete_backups_counted = 0;
    std::vector<std::string> failures;
};

class KillHarness {
  public:
    KillHarness(const HarnessOptions& options) : options_(options), random_(options.seed) {
        std::string in_shop, completed;
        for (int i = 0; i < 40; ++i) {
            const std::string key = station_key('S', i);
            in_shop += record(key, shoplog::IN_SHOP_RECORD_SIZE);
            saved_.insert(key);
        }
        for (int i = 0; i < 10; ++i) {
            const std::string key = station_key('C', i);
            completed += record(key, shoplog::COMPLETED_RECORD_SIZE);
            saved_.insert(key);
        }
        dir_.put(IN_SHOP, in_shop);
        dir_.put(COMPLETED, completed);
    }

    HarnessCounts run() {
        const auto deadline = std::chrono::steady_clock::now() + options_.time_limit;
        for (int run = 0; run < options_.runs && std::chrono::steady_clock::now() < deadline;
             ++run) {
            one_run(run);
            if (counts_.failures.size() > 5) break;
        }
        // The last kill's files as one more start finds them.
        PtyTerminal term(terminal_options());
        if (start(term, options_.runs)) {
            term.signal(SIGKILL);
            term.wait_exit(5s);
        }
        return counts_;
    }

  private:
    void fail(int run, const std::string& what) {
        counts_.failures.push_back("run " + std::to_string(run) + " (seed " +
                                   std::to_string(options_.seed) + "): " + what);
    }

    PtyTerminal::Options terminal_options() const {
        PtyTerminal::Options term_options;
        term_options.environment = {"DSLG_TEST_WRITE_DELAY_US=" +
                                    std::to_string(options_.write_delay_us)};
        return term_options;
    }

    // Starts DSLG on the directory; at its main screen the start has put an interrupted save
    // in place and removed what killed runs left, so the lines are counted there.
    bool start(PtyTerminal& term, int run) {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        const bool started = term.start(DSLG_BINARY);
        std::filesystem::current_path(here);
        // A key cuts the start-up animation short. Down moves to the second line without a
        // tone (keys typed during a tone are dropped): the runs keep two lines in the shop.
        term.send("\x1b[B");
        const auto shows = [&term](const char* text) {
            return term.screen_text().find(text) != std::string::npos;
        };
        bool up =
            started &&
            term.wait_until([&] { return shows(MAIN_SCREEN) || shows(TAKE_OVER_QUESTION); }, WAIT);
        if (up && shows(TAKE_OVER_QUESTION)) {
            term.send("t");
            term.send("\x1b[B");
            up = term.wait_for_text(MAIN_SCREEN, WAIT);
        }
        if (!up) {
            ++counts_.failed_starts;
            fail(run, "no main screen:\n" + term.screen_text());
            term.signal(SIGKILL);
            term.wait_exit(5s);
            return false;
        }
        if (const auto stray = stray_files(dir_); !stray.empty()) {
            counts_.temporaries_after_start += static_cast<int>(stray.size());
            fail(run, "left after the start: " + stray.front());
        }
        check_lines(run);
        return true;
    }

    void one_run(int run) {
        PtyTerminal term(terminal_options());
        if (!start(term, run)) return;

        const Census before = take_census(dir_);
        std::uniform_int_distribution<int> percent(0, 99);
        const bool closeout = percent(random_) < 30;
        entered_.clear();
        bool command_sent = closeout ? start_closeout(term) : start_save(term, before, entered_);
        if (!command_sent) {
            fail(run, "the command's screens did not come:\n" + term.screen_text());
        }
        // Most kills land inside the command; some after it, at the main screen again.
        if (percent(random_) < 10) {
            term.wait_until(
                [&] {
                    return term.screen_text().find("Saving") == std::string::npos &&
                           term.screen_text().find(MAIN_SCREEN) != std::string::npos;
                },
                5s);
            ++counts_.kills_after_finish;
        } else {
            std::uniform_int_distribution<int> wait_ms(0, options_.longest_wait_ms);
            term.pump(std::chrono::milliseconds(wait_ms(random_)));
            (closeout ? counts_.kills_in_closeout : counts_.kills_in_save)++;
        }
        term.signal(SIGKILL);
        term.wait_exit(5s);
        ++counts_.kills;
        check_after_kill(run);
    }

    // F2, a new line with a station id never used before, Yes to "Is Information OK?"; Del and
    // Enter complete the selected line; Alt+F S saves.
    bool start_save(PtyTerminal& term, const Census& before, std::vector<std::string>& entered) {
        std::uniform_int_distribution<int> percent(0, 99);
        if (before.in_shop_count < MOST_IN_SHOP && percent(random_) < 70) {
            const std::string key = station_key('K', next_key_++);
            term.send("\x1bOQ");  // F2
            if (!term.wait_for_text("Station", WAIT)) return false;
            term.send(key);
            term.send("\r");
            if (!term.wait_for_text("Is Information OK?", WAIT)) return false;
            term.send("y");
            entered.push_back(key);
            ++counts_.lines_entered;
        }
        if (before.in_shop_count > 2 && percent(random_) < 60) {
            term.send("\x1b[3~");  // Del: the completion time is offered
            term.send("\r");
        }
        term.send(
            "\x1b"
            "f");
        if (!term.wait_for_text("ReOpen", WAIT)) return false;
        term.send("s");
        return true;
    }

    // Alt+F C, No to the print question, None to the Employee questions, Enter to close out.
    bool start_closeout(PtyTerminal& term) {
        term.send(
            "\x1b"
            "f");
        if (!term.wait_for_text("ReOpen", WAIT)) return false;
        term.send("c");
        if (!term.wait_for_text("Print Form before closeout?", WAIT)) return false;
        term.send("n");
        if (!term.wait_for_text("Close out and Rewrite form KVDSLG?", WAIT)) return false;
        term.send("\r");
        return true;
    }

    // Right after a kill every file parses; temporaries and a pending pair may be left for
    // the next start.
    void check_after_kill(int run) {
        for (const std::string& problem : take_census(dir_).problems) {
            ++counts_.unparsable_files;
            fail(run, problem);
        }
        for (const std::string& name : stray_files(dir_))
            (name.ends_with(".SAV") ? counts_.pending_files_after_kill
                                    : counts_.temporaries_after_kill)++;
        check_backups(run);
    }

    // Each backup counted as complete holds what its marker lists, and its copies parse.
    void check_backups(int run) {
        const std::filesystem::path backups = dir_ / shoplog::BACKUP_FOLDER;
        if (!std::filesystem::is_directory(backups)) return;
        for (const auto& entry : std::filesystem::directory_iterator(backups))
            if (entry.path().filename().string().starts_with(".partial-"))
                ++counts_.partial_backups_after_kill;
        const platform::Files files{dir_.path()};
        for (const std::string& date : shoplog::complete_backups(files)) {
            ++counts_.complete_backups_checked;
            const std::string folder = std::string(shoplog::BACKUP_FOLDER) + "/" + date + "/";
            const std::string marker = dir_.get(folder + shoplog::BACKUP_MARKER);
            bool whole = !marker.empty();
            std::size_t at = 0;
            while (whole && at < marker.size()) {
                const std::size_t end = marker.find("\r\n", at);
                const std::string line = marker.substr(at, end - at);
                at = end == std::string::npos ? marker.size() : end + 2;
                const std::size_t blank = line.find(' ');
                const std::string name = line.substr(0, blank), length = line.substr(blank + 1);
                if (length != "missing")
                    whole = dir_.has(folder + name) &&
                            std::to_string(dir_.get(folder + name).size()) == length;
            }
            Census census;
            count_records(dir_.get(folder + IN_SHOP), shoplog::IN_SHOP_RECORD_SIZE, IN_SHOP,
                          census.in_shop, census);
            count_records(dir_.get(folder + COMPLETED), shoplog::COMPLETED_RECORD_SIZE, COMPLETED,
                          census.completed, census);
            count_history(dir_.get(folder + HISTORY), census);
            if (!whole || !census.problems.empty()) {
                ++counts_.incomplete_backups_counted;
                fail(run, "backup " + date + " counted as complete is not whole");
            }
        }
    }

    // Every saved line exactly once in the data files or the history (repeated there after
    // a kill inside the closeout); a line the last run entered counts as saved once found.
    void check_lines(int run) {
        const Census census = take_census(dir_);
        for (const std::string& problem : census.problems) {
            ++counts_.unparsable_files;
            fail(run, problem);
        }
        for (const std::string& key : entered_) {
            if (census.in_data_files(key) + census.in_history(key) > 0) saved_.insert(key);
        }
        for (const std::string& key : saved_) {
            const int data = census.in_data_files(key);
            const int history = census.in_history(key);
            if (data > 1) {
                ++counts_.duplicated_lines;
                fail(run, key + " is " + std::to_string(data) + " times in the data files");
            } else if (data + history == 0) {
                ++counts_.lost_lines;
                fail(run, key + " is lost");
            } else if (data + history > 1 && history > repeated_[key]) {
                // Counted once for each new repetition.
                counts_.repeated_history_lines += history + data - 1 - repeated_[key];
                repeated_[key] = history;
            }
        }
    }

    HarnessOptions options_;
    std::mt19937 random_;
    ScratchDirectory dir_;
    std::set<std::string> saved_;
    std::map<std::string, int> repeated_;
    std::vector<std::string> entered_;  // by the run just killed
    int next_key_ = 0;
    HarnessCounts counts_;
};

void print_counts(const HarnessOptions& options, const HarnessCounts& c) {
    std::printf(
        "seed %u: %d kills (%d in File Save, %d in the closeout, %d after it), %d lines "
        "entered, %d repeated history lines, %d lost, %d duplicated, %d unparsable, %d "
        "temporaries and %d pending files left by kills, %d left after a start, %d failed "
        "starts; %d complete backups checked, %d partial ones left by kills, %d incomplete "
        "counted as complete\n",
        options.seed, c.kills, c.kills_in_save, c.kills_in_closeout, c.kills_after_finish,
        c.lines_entered, c.repeated_history_lines, c.lost_lines, c.duplicated_lines,
        c.unparsable_files, c.temporaries_after_kill, c.pending_files_after_kill,
        c.temporaries_after_start, c.failed_starts, c.complete_backups_checked,
        c.partial_backups_after_kill, c.incomplete_backups_counted);
}

TEST(DslgKill, NoSavedLineIsLostOrDuplicatedByAKillInASaveOrTheCloseout) {
    HarnessOptions options;
    options.seed = from_environment("DSLG_KILL_SEED", 11);
    options.runs = static_cast<int>(from_environment("DSLG_KILL_RUNS", 300));
    options.time_limit = std::chrono::seconds(from_environment("DSLG_KILL_SECONDS", 75));
    const HarnessCounts counts = KillHarness(options).run();
    print_counts(options, counts);
    for (const std::string& failure : counts.failures)
        ADD_FAILURE() << failure;
    EXPECT_GE(counts.kills, std::min(options.runs, 50));
    EXPECT_GT(counts.kills_in_save, 0);
    EXPECT_GT(counts.kills_in_closeout, 0);
    EXPECT_EQ(counts.lost_lines, 0);
    EXPECT_EQ(counts.duplicated_lines, 0);
    EXPECT_EQ(counts.unparsable_files, 0);
    EXPECT_EQ(counts.temporaries_after_start, 0);
    EXPECT_EQ(counts.incomplete_backups_counted, 0);
}

}  // namespace
