// The faults that need the running DSLG, with the real program in a pseudo-terminal: the
// terminal hung up or the program told to stop (SIGHUP, SIGTERM) with and without unsaved
// changes, a printer that fails part-way through a job or at its start, and a data
// directory that turns read-only or fills up while the program runs, then File Save. Each
// table row checks what the clerk sees on the rebuilt screen, that nothing is lost (data
// files, recovery files, the program still running where it should), that the terminal is
// given back (alternate screen left, cursor shown, mouse reporting off) and how the program
// ended.
//
// The mounts are made in a private mount namespace of the test process (fault_child.h), so
// the program, started afterwards, sees them and nothing outside does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_text.h"
#include "config/configuration.h"
#include "fault_child.h"
#include "platform/files.h"
#include "platform/printer_port_map.h"
#include "print/print_job.h"
#include "pty_support/pseudo_terminal.h"
#include "pty_support/pty_terminal.h"
#include "shoplog/recovery_files.h"
#include "shoplog/vehicle_line.h"
#include "support/dslg_session.h"
#include "support/scratch_directory.h"
#include "support/today.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LineFields;
using testing_support::PtyTerminal;
using testing_support::today_mm_dd;

constexpr char IN_SHOP[] = "DSLG.DAT";
constexpr char COMPLETED[] = "DSLGDV.DAT";
constexpr char MAIN_SCREEN[] = "****  KV DSLG  ****";
constexpr char ALT_F[] =
    "\x1b"
    "f";
constexpr char ALT_X[] =
    "\x1b"
    "x";
constexpr char ESC[] = "\x1b";
constexpr char DEL[] = "\x1b[3~";
constexpr char F2[] = "\x1bOQ";
constexpr char COMPLETION_TIME[] = "1130";
constexpr char RECOVERY_OFFER[] = "Unsaved changes from an interrupted session exist.";
constexpr auto WAIT = std::chrono::seconds(20);

std::string source_file(const std::string& relative) {
    std::ifstream in(std::string(DSLG_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string records(const std::vector<shoplog::VehicleLine>& lines, std::size_t size) {
    std::string bytes;
    for (const shoplog::VehicleLine& line : lines)
        bytes.append(reinterpret_cast<const char*>(&line), size);
    return bytes;
}

// The shop's day: `in_shop` vehicles in the shop since today 08:00, `completed` done.
struct DayFiles {
    std::string in_shop, completed;
};

DayFiles day_files(int in_shop, int completed) {
    const std::string today = today_mm_dd();
    std::vector<shoplog::VehicleLine> in, done;
    for (int i = 0; i < in_shop; ++i) {
        const std::string number = std::to_string(1000000 + i);
        in.push_back(testing_support::make_line(
            {"EAST", "", number, "", "", "", "", today, "0800", "  1", "TIRES"}));
    }
    for (int i = 0; i < completed; ++i) {
        const std::string number = std::to_string(2000000 + i);
        done.push_back(testing_support::make_line(
            {"WEST", "", number, "", "", "", "", today, "0700", "  1", "BRAKES", "1000"}));
    }
    return {records(in, shoplog::IN_SHOP_RECORD_SIZE),
            records(done, shoplog::COMPLETED_RECORD_SIZE)};
}

// The day's files put in the directory.
DayFiles put_day(const testing_support::ScratchDirectory& dir, int in_shop, int completed) {
    DayFiles day = day_files(in_shop, completed);
    dir.put(IN_SHOP, day.in_shop);
    dir.put(COMPLETED, day.completed);
    return day;
}

// Where the vehicles are after a save: the count of each number over both files, and the
// completion times of the completed file.
struct Census {
    std::map<std::string, int> numbers;
    int in_shop = 0, completed = 0, whole = 1, completed_at_1130 = 0;
};

Census take_census(const testing_support::ScratchDirectory& dir) {
    Census census;
    auto count = [&](const std::string& bytes, std::size_t size, int& lines) {
        if (bytes.size() % size != 0) census.whole = 0;
        for (std::size_t at = 0; at + size <= bytes.size(); at += size, ++lines) {
            shoplog::VehicleLine line{};
            std::memcpy(&line, bytes.data() + at, size);
            ++census.numbers[std::string(shoplog::slot_text(line.vehicle_number))];
            if (size == shoplog::COMPLETED_RECORD_SIZE &&
                shoplog::slot_text(line.completion_time) == COMPLETION_TIME) {
                ++census.completed_at_1130;
            }
        }
    };
    count(dir.get(IN_SHOP), shoplog::IN_SHOP_RECORD_SIZE, census.in_shop);
    count(dir.get(COMPLETED), shoplog::COMPLETED_RECORD_SIZE, census.completed);
    return census;
}

// Every vehicle of the day exactly once, one more of them completed at 11:30.
void expect_one_more_completed(const testing_support::ScratchDirectory& dir, int in_shop,
                               int completed) {
    const Census census = take_census(dir);
    EXPECT_EQ(census.whole, 1);
    EXPECT_EQ(census.in_shop, in_shop - 1);
    EXPECT_EQ(census.completed, completed + 1);
    EXPECT_EQ(census.completed_at_1130, 1);
    EXPECT_EQ(static_cast<int>(census.numbers.size()), in_shop + completed);
    for (const auto& [number, times] : census.numbers)
        EXPECT_EQ(times, 1) << number;
}

// Names in the directory besides the data files and the fixtures, sorted: temporaries,
// pending pairs, recovery files, a spool.
std::string strays(const testing_support::ScratchDirectory& dir) {
    static const std::vector<std::string> known = {
        IN_SHOP,       COMPLETED,     "KVDSLG.CFG", platform::PRINTER_PORTS_FILE,
        "HPLJPG1.FRM", "HPLJPG2.FRM", "filler",     "DSLG.LCK"};
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string found;
    for (const std::string& name : names)
        found += (found.empty() ? "" : " ") + name;
    return found;
}

// How DSLG is started in its terminal: by the test itself, or as a clerk starts it.
enum class Launch {
    direct,
    interactive_bash,  // typed at the prompt of `bash -i`
    sh_c,              // sh -c DSLG
    other_session,     // setsid: the terminal is not the program's controlling terminal
};

// The process of the program started in the terminal: the terminal's own process or its
// child; 0 when none runs (yet).
pid_t program_in(pid_t started) {
    const auto runs_dslg = [](pid_t pid) {
        std::error_code ec;
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) ==
               fs::path(DSLG_BINARY);
    };
    if (runs_dslg(started)) return started;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the comm may hold blanks, so read after its ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        const pid_t pid = std::stoi(name);
        if (ppid == started && runs_dslg(pid)) return pid;
    }
    return 0;
}

PtyTerminal::Options with_environment(std::vector<std::string> environment) {
    PtyTerminal::Options options;
    options.environment = std::move(environment);
    return options;
}

// DSLG running in its data directory, driven as the clerk would.
class RunningDslg {
  public:
    // Started in the directory; started() once `ready` shows.
    explicit RunningDslg(const testing_support::ScratchDirectory& dir,
                         std::string_view ready = MAIN_SCREEN, Launch launch = Launch::direct,
                         std::vector<std::string> environment = {})
        : term(with_environment(std::move(environment))) {
        // A program whose shell has gone is handed to this process, which can then see how
        // it ended.
        if (launch != Launch::direct) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const fs::path here = fs::current_path();
        fs::current_path(dir.path());
        switch (launch) {
            case Launch::direct:
                started_ = term.start(DSLG_BINARY);
                break;
            case Launch::interactive_bash:
                started_ = term.start("/bin/bash", {"--norc", "--noprofile", "-i"});
                term.send(std::string(DSLG_BINARY) + "\r");
                break;
            case Launch::sh_c:
                started_ = term.start("/bin/sh", {"-c", DSLG_BINARY});
                break;
            case Launch::other_session:
                started_ = term.start("/usr/bin/setsid", {"-w", DSLG_BINARY});
                break;
        }
        fs::current_path(here);
        started_ =
            started_ && term.wait_until([&] { return (pid_ = program_in(term.pid())) != 0; }, WAIT);
        // A key cuts the start-up animation short; Down, as it sounds no tone on the main
        // screen (keys typed during a tone are dropped).
        term.send("\x1b[B");
        started_ = started_ && term.wait_for_text(ready, WAIT);
    }
    ~RunningDslg() {
        if (!ended_) {
            if (pid_ > 0) ::kill(pid_, SIGKILL);
            term.signal(SIGKILL);
            wait_end();
        }
    }

    pid_t pid() const { return pid_; }

    bool started() const { return started_; }
    bool shows(std::string_view text) const {
        return term.screen_text().find(text) != std::string::npos;
    }
    // The waits are generous: they end as soon as the screen shows it, and a loaded machine
    // (the whole suite in parallel, under the sanitizers) can be slow to draw.
    bool wait_for(std::string_view text) { return term.wait_for_text(text, WAIT); }
    bool gone(std::string_view text) {
        return term.wait_until([&] { return !shows(text); }, WAIT);
    }
    // Esc until the box with the text is gone: keys typed while its tones sound are dropped.
    // Each Esc is given well over the tones' time to close the box, so that a slow program
    // does not get a second one, which would close what is under the box too.
    bool dismiss(std::string_view text) {
        const auto deadline = std::chrono::steady_clock::now() + WAIT;
        while (shows(text) && std::chrono::steady_clock::now() < deadline) {
            term.send(ESC);
            term.wait_until([&] { return !shows(text); }, 2s);
        }
        return !shows(text);
    }
    // Whether the full screen is up as the program sets it: alternate screen, mouse on.
    bool full_screen() const { return term.alternate_screen() && term.mouse_mode() != 0; }
    bool terminal_given_back() const {
        return !term.alternate_screen() && term.cursor_visible() && term.mouse_mode() == 0;
    }

    // Del on the selected line, the offered completion time replaced: the lists are unsaved.
    bool complete_a_line() {
        term.send(DEL);
        if (!wait_for(" Delete Line ")) return false;
        term.send(std::string(COMPLETION_TIME) + "\r");
        return wait_for("completed Today") && gone(" Delete Line ");
    }
    bool file_menu(std::string_view item_key) {
        term.send(ALT_F);
        if (!wait_for("ReOpen")) return false;
        term.send(item_key);
        return true;
    }

    // The wait status once the program has ended (nullopt when it has not).
    std::optional<int> wait_end() {
        if (pid_ == term.pid() || pid_ <= 0) {
            const std::optional<int> status = term.wait_exit(WAIT);
            ended_ = status.has_value();
            return status;
        }
        // The shell's child: it comes to this process once the shell has gone.
        const auto deadline = std::chrono::steady_clock::now() + WAIT;
        std::optional<int> status;
        while (!status && std::chrono::steady_clock::now() < deadline) {
            int wait_status = 0;
            if (::waitpid(pid_, &wait_status, WNOHANG) == pid_) {
                status = wait_status;
            } else {
                term.pump(5ms);
                ::usleep(1000);
            }
        }
        ended_ = status.has_value();
        if (ended_) term.wait_exit(WAIT);
        return status;
    }

    PtyTerminal term;

  private:
    bool started_ = false;
    bool ended_ = false;
    pid_t pid_ = 0;
};

std::string ended_as(const std::optional<int>& status) {
    if (!status) return "running";
    if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
    return "exit " + std::to_string(WEXITSTATUS(*status));
}

// --- SIGHUP and SIGTERM ------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int sig;
    bool unsaved;
    bool in_entry_form;  // the signal comes while a new vehicle is half typed in
};

TEST(ProgramFaults, HangUpAndTerminateKeepUnsavedListsAndEndByTheSignal) {
    const SignalCase cases[] = {
        {.name = "hang-up, unsaved", .sig = SIGHUP, .unsaved = true, .in_entry_form = false},
        {.name = "SIGTERM, unsaved", .sig = SIGTERM, .unsaved = true, .in_entry_form = false},
        {.name = "hang-up, nothing unsaved",
         .sig = SIGHUP,
         .unsaved = false,
         .in_entry_form = false},
        {.name = "SIGTERM, nothing unsaved",
         .sig = SIGTERM,
         .unsaved = false,
         .in_entry_form = false},
        // Only the lists are kept: the half-typed vehicle was never a line.
        {.name = "hang-up in the entry form, unsaved",
         .sig = SIGHUP,
         .unsaved = true,
         .in_entry_form = true},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDirectory dir;
        const DayFiles day = day_files(2, 1);
        dir.put(IN_SHOP, day.in_shop);
        dir.put(COMPLETED, day.completed);
        {
            RunningDslg dslg(dir);
            ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
            ASSERT_TRUE(dslg.full_screen());
            if (c.unsaved) {
                ASSERT_TRUE(dslg.complete_a_line()) << dslg.term.screen_text();
            }
            if (c.in_entry_form) {
                dslg.term.send(F2);
                ASSERT_TRUE(dslg.wait_for(" Adding a New Vehicle ")) << dslg.term.screen_text();
                dslg.term.send("north\tsmith\t3000000");
                ASSERT_TRUE(dslg.wait_for("3000000")) << dslg.term.screen_text();
            }
            dslg.term.signal(c.sig);
            EXPECT_EQ(ended_as(dslg.wait_end()), "signal " + std::to_string(c.sig));
            EXPECT_TRUE(dslg.terminal_given_back());
            // No question, no box: the normal screen is the one before the program started.
            EXPECT_FALSE(dslg.shows(MAIN_SCREEN)) << dslg.term.screen_text();
            EXPECT_FALSE(dslg.shows("Data has changed!")) << dslg.term.screen_text();
        }
        EXPECT_EQ(dir.get(IN_SHOP), day.in_shop) << "the data files are never written here";
        EXPECT_EQ(dir.get(COMPLETED), day.completed);
        if (c.unsaved) {
            EXPECT_EQ(strays(dir), "DSLG.RCV DSLGDV.RCV");
            // The lists as they were in memory: one in the shop, two completed.
            EXPECT_EQ(dir.get(shoplog::RECOVERY_IN_SHOP_FILE_NAME).size(),
                      1 * shoplog::IN_SHOP_RECORD_SIZE);
            const std::string completed = dir.get(shoplog::RECOVERY_COMPLETED_FILE_NAME);
            ASSERT_EQ(completed.size(), 2 * shoplog::COMPLETED_RECORD_SIZE);
            EXPECT_EQ(completed.substr(0, shoplog::COMPLETED_RECORD_SIZE), day.completed);
            shoplog::VehicleLine line{};
            std::memcpy(&line, completed.data() + shoplog::COMPLETED_RECORD_SIZE,
                        shoplog::COMPLETED_RECORD_SIZE);
            EXPECT_EQ(shoplog::slot_text(line.completion_time), COMPLETION_TIME);
        } else {
            EXPECT_EQ(strays(dir), "");
        }

        // The next start offers what was kept before the main screen, and only then.
        RunningDslg again(dir, c.unsaved ? RECOVERY_OFFER : MAIN_SCREEN);
        ASSERT_TRUE(again.started()) << again.term.screen_text();
        EXPECT_EQ(again.shows(RECOVERY_OFFER), c.unsaved) << again.term.screen_text();
        if (c.unsaved) {
            EXPECT_TRUE(again.wait_for("Load them, or discard them?"));
            again.term.send("l");
            ASSERT_TRUE(again.wait_for("2 Vehicles completed Today")) << again.term.screen_text();
            again.term.send(ALT_X);
            ASSERT_TRUE(again.wait_for("Data has changed!")) << again.term.screen_text();
            again.term.send("y");
        } else {
            again.term.send(ALT_X);
        }
        EXPECT_EQ(ended_as(again.wait_end()), "exit 0");
        EXPECT_TRUE(again.terminal_given_back());
        if (c.unsaved) {
            expect_one_more_completed(dir, 2, 1);
        }
        EXPECT_EQ(strays(dir), "");
    }
}

// --- the terminal goes away -------------------------------------------------------------

// Whether the program is stuck in a write to its terminal: the terminal holds all it takes
// and the process sleeps in the kernel's terminal write (where /proc shows it).
bool output_blocked(RunningDslg& dslg) {
    if (dslg.term.unread_output() < 4000) return false;
    std::ifstream in("/proc/" + std::to_string(dslg.pid()) + "/wchan");
    std::string wchan;
    in >> wchan;
    return wchan.empty() || wchan == "0" || wchan == "wait_woken" ||
           wchan.find("tty_write") != std::string::npos;
}

// The test stops reading and makes the program draw whole screens (each size change redraws
// everything) until it is stuck writing to the full terminal.
bool block_output(RunningDslg& dslg) {
    for (int i = 0; i < 400; ++i) {
        dslg.term.resize(25 + i % 2, 80);
        ::usleep(5000);
        if (i > 10 && output_blocked(dslg)) return true;
    }
    return output_blocked(dslg);
}

// F2, a new vehicle 3000000 typed in whole and Yes to "Is Information OK?".
bool add_a_vehicle(RunningDslg& dslg) {
    dslg.term.send(F2);
    if (!dslg.wait_for(" Adding a New Vehicle ")) return false;
    dslg.term.send("north\tsmith\t3000000\t\t\t\t\t" + today_mm_dd() + "\t0800\t\tbrakes\r");
    if (!dslg.wait_for("Is Information OK?")) return false;
    dslg.term.send("y");
    return dslg.gone("Is Information OK?") && dslg.wait_for("3000000");
}

enum class TerminalEnd {
    master_closed,               // the window, connection or server is gone; no signal sent
    blocked_then_master_closed,  // the same while the program waits to write to it
    blocked_then_signals,        // output stuck for good; SIGTERM, then more signals
};

struct TerminalEndCase {
    const char* name;
    Launch launch;
    TerminalEnd end;
    int ended_by;
};

TEST(ProgramFaults, ATerminalThatGoesAwayLeavesTheUnsavedChangesForTheNextStart) {
    const TerminalEndCase cases[] = {
        // bash passes the hang-up on and the kernel sends a second one as bash ends.
        {.name = "bash -i, terminal closed",
         .launch = Launch::interactive_bash,
         .end = TerminalEnd::master_closed,
         .ended_by = SIGHUP},
        {.name = "sh -c, terminal closed",
         .launch = Launch::sh_c,
         .end = TerminalEnd::master_closed,
         .ended_by = SIGHUP},
        {.name = "bash -i, terminal closed while the output is blocked",
         .launch = Launch::interactive_bash,
         .end = TerminalEnd::blocked_then_master_closed,
         .ended_by = SIGHUP},
        // No hang-up reaches a program in another session: the end of its input is one.
        {.name = "another session, terminal closed",
         .launch = Launch::other_session,
         .end = TerminalEnd::master_closed,
         .ended_by = SIGHUP},
        {.name = "output blocked for good, SIGTERM, SIGHUP, SIGINT, SIGTERM",
         .launch = Launch::direct,
         .end = TerminalEnd::blocked_then_signals,
         .ended_by = SIGTERM},
    };
    for (const TerminalEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDirectory dir;
        const DayFiles day = put_day(dir, 2, 1);
        {
            RunningDslg dslg(dir, MAIN_SCREEN, c.launch);
            ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
            ASSERT_TRUE(add_a_vehicle(dslg)) << dslg.term.screen_text();
            ASSERT_TRUE(dslg.complete_a_line()) << dslg.term.screen_text();
            if (c.end != TerminalEnd::master_closed) {
                ASSERT_TRUE(block_output(dslg)) << "the program's output did not block";
            }
            if (c.end == TerminalEnd::blocked_then_signals) {
                for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGTERM}) {
                    ::kill(dslg.pid(), sig);
                    ::usleep(20000);
                }
            } else {
                dslg.term.close_master();
            }
            EXPECT_EQ(ended_as(dslg.wait_end()), "signal " + std::to_string(c.ended_by));
        }
        EXPECT_EQ(dir.get(IN_SHOP), day.in_shop) << "the data files are never written here";
        EXPECT_EQ(dir.get(COMPLETED), day.completed);
        EXPECT_EQ(strays(dir), "DSLG.RCV DSLGDV.RCV") << "no temporary is left";

        // The next start offers both changes; Load shows them, and Yes at Exit saves them.
        RunningDslg again(dir, RECOVERY_OFFER);
        ASSERT_TRUE(again.started()) << again.term.screen_text();
        again.term.send("l");
        ASSERT_TRUE(again.wait_for("2 Vehicles completed Today")) << again.term.screen_text();
        EXPECT_TRUE(again.shows("3000000")) << again.term.screen_text();
        again.term.send(ALT_X);
        ASSERT_TRUE(again.wait_for("Data has changed!")) << again.term.screen_text();
        again.term.send("y");
        EXPECT_EQ(ended_as(again.wait_end()), "exit 0");
        Census census = take_census(dir);
        EXPECT_EQ(census.in_shop, 2);
        EXPECT_EQ(census.completed, 2);
        EXPECT_EQ(census.completed_at_1130, 1);
        EXPECT_EQ(census.numbers.size(), 4u);
        EXPECT_EQ(census.numbers["3000000"], 1);
        EXPECT_EQ(strays(dir), "");
    }
}

// The vehicle completed at 11:30 in the completed data file; empty when none is.
std::string completed_at_1130(const testing_support::ScratchDirectory& dir) {
    const std::string bytes = dir.get(COMPLETED);
    for (std::size_t at = 0; at + shoplog::COMPLETED_RECORD_SIZE <= bytes.size();
         at += shoplog::COMPLETED_RECORD_SIZE) {
        shoplog::VehicleLine line{};
        std::memcpy(&line, bytes.data() + at, shoplog::COMPLETED_RECORD_SIZE);
        if (shoplog::slot_text(line.completion_time) == COMPLETION_TIME)
            return std::string(shoplog::slot_text(line.vehicle_number));
    }
    return {};
}

// An end with unsaved changes while an earlier session's pair still waits (left for later
// at the offer) keeps the new lists beside it: the earlier pair is never written over.
// The next start offers the earliest first, the one after the other.
TEST(ProgramFaults, AnEndWhileAnEarlierPairWaitsKeepsBothPairs) {
    testing_support::ScratchDirectory dir;
    const DayFiles day = put_day(dir, 2, 1);
    {
        RunningDslg first(dir);  // completes the second vehicle in the shop
        ASSERT_TRUE(first.started()) << first.term.screen_text();
        ASSERT_TRUE(first.complete_a_line()) << first.term.screen_text();
        first.term.signal(SIGHUP);
        EXPECT_EQ(ended_as(first.wait_end()), "signal " + std::to_string(SIGHUP));
    }
    ASSERT_EQ(strays(dir), "DSLG.RCV DSLGDV.RCV");
    const std::string earlier_in_shop = dir.get(shoplog::RECOVERY_IN_SHOP_FILE_NAME);
    const std::string earlier_completed = dir.get(shoplog::RECOVERY_COMPLETED_FILE_NAME);
    {
        RunningDslg second(dir, RECOVERY_OFFER);  // leaves the pair; the first is selected
        ASSERT_TRUE(second.started()) << second.term.screen_text();
        ASSERT_TRUE(second.dismiss(RECOVERY_OFFER)) << second.term.screen_text();
        ASSERT_TRUE(second.wait_for(MAIN_SCREEN)) << second.term.screen_text();
        ASSERT_TRUE(second.complete_a_line()) << second.term.screen_text();
        second.term.signal(SIGTERM);
        EXPECT_EQ(ended_as(second.wait_end()), "signal " + std::to_string(SIGTERM));
    }
    EXPECT_EQ(strays(dir), "DSLG.RC1 DSLG.RCV DSLGDV.RC1 DSLGDV.RCV");
    EXPECT_EQ(dir.get(shoplog::RECOVERY_IN_SHOP_FILE_NAME), earlier_in_shop);
    EXPECT_EQ(dir.get(shoplog::RECOVERY_COMPLETED_FILE_NAME), earlier_completed);
    EXPECT_EQ(dir.get(IN_SHOP), day.in_shop);
    EXPECT_EQ(dir.get(COMPLETED), day.completed);

    // Each start loads one pair, the earliest first, and saves it.
    struct Start {
        const char* more;     // what the question says of the pairs still waiting
        const char* vehicle;  // completed at 11:30 after the save
        const char* left;     // the pairs still waiting
    } starts[] = {
        {"2 sessions were kept; this is the earliest.", "1000001", "DSLG.RC1 DSLGDV.RC1"},
        {nullptr, "1000000", ""},
    };
    for (const Start& start : starts) {
        RunningDslg again(dir, RECOVERY_OFFER);
        ASSERT_TRUE(again.started()) << again.term.screen_text();
        ASSERT_TRUE(again.wait_for("Load them, or discard them?")) << again.term.screen_text();
        if (start.more) {
            EXPECT_TRUE(again.shows(start.more)) << again.term.screen_text();
        } else {
            EXPECT_FALSE(again.shows("sessions were kept")) << again.term.screen_text();
        }
        again.term.send("l");
        ASSERT_TRUE(again.wait_for("2 Vehicles completed Today")) << again.term.screen_text();
        EXPECT_FALSE(again.shows(RECOVERY_OFFER)) << "one pair a start";
        again.term.send(ALT_X);
        ASSERT_TRUE(again.wait_for("Data has changed!")) << again.term.screen_text();
        again.term.send("y");
        EXPECT_EQ(ended_as(again.wait_end()), "exit 0");
        EXPECT_EQ(completed_at_1130(dir), start.vehicle);
        EXPECT_EQ(strays(dir), start.left);
    }
}

// A killed run's half-written recovery temporary is removed at the next start; a running
// program's is left alone.
TEST(ProgramFaults, StartUpRemovesTheRecoveryTemporariesOfRunsThatHaveGone) {
    testing_support::ScratchDirectory dir;
    put_day(dir, 2, 1);
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = ".DSLGDV.RCV." + std::to_string(gone) + ".0.0.tmp";
    const std::string alive = ".DSLG.RCV." + std::to_string(::getpid()) + ".0.0.tmp";
    dir.put(dead, "half");
    dir.put(alive, "being written");
    RunningDslg dslg(dir);
    ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
    EXPECT_FALSE(dir.has(dead));
    EXPECT_TRUE(dir.has(alive));
    dslg.term.send(ALT_X);
    EXPECT_EQ(ended_as(dslg.wait_end()), "exit 0");
}

// --- the printer ------------------------------------------------------------------------

// A laser printer on com1, templates beside the data.
void put_printer(const testing_support::ScratchDirectory& dir) {
    config::ConfigRecord record;
    config::set_default_configuration(record);
    record.printer_type.set(1);
    config::set_field_text(record.printer_port, "com1");
    platform::Files files(dir.path());
    ASSERT_TRUE(config::save_configuration(record, files));
    for (const char* name : {"HPLJPG1.FRM", "HPLJPG2.FRM"})
        dir.put(name, source_file(std::string("data/templates/") + name));
}

// The port is pointed at the device (the overrides are read when a job starts).
void point_port_at(const testing_support::ScratchDirectory& dir, const std::string& device) {
    dir.put(platform::PRINTER_PORTS_FILE, "com1 serial " + device + "\n");
}

// Alt+F P and Enter at the print dialog as it stands.
bool start_print(RunningDslg& dslg) {
    if (!dslg.file_menu("p")) return false;
    if (!dslg.wait_for("If settings are OK press <Enter> to print.")) return false;
    dslg.term.send("\r");
    return true;
}

// An end while the form is formatted into the spool (the template reads slowed): the spool's
// temporary goes with the program, nothing else is left.
TEST(ProgramFaults, AnEndWhileTheFormIsFormattedLeavesNoSpool) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        testing_support::ScratchDirectory dir;
        const DayFiles day = put_day(dir, 90, 90);
        put_printer(dir);
        RunningDslg dslg(dir, MAIN_SCREEN, Launch::direct, {"DSLG_TEST_READ_DELAY_US=100000"});
        ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
        ASSERT_TRUE(start_print(dslg)) << dslg.term.screen_text();
        const auto formatting = [&] { return strays(dir).find("KVDSLG") != std::string::npos; };
        ASSERT_TRUE(dslg.term.wait_until(formatting, WAIT)) << dslg.term.screen_text();
        dslg.term.signal(sig);
        EXPECT_EQ(ended_as(dslg.wait_end()), "signal " + std::to_string(sig));
        EXPECT_TRUE(dslg.terminal_given_back());
        EXPECT_EQ(strays(dir), "") << "nothing was unsaved";
        EXPECT_EQ(dir.get(IN_SHOP), day.in_shop);
        EXPECT_EQ(dir.get(COMPLETED), day.completed);
    }
}

// A spool of about 38 KB: more than the pseudo-terminal holds, so the job is still running
// when the line is cut.
constexpr int PRINT_IN_SHOP = 90;
constexpr int PRINT_COMPLETED = 90;

// The printer's line is cut part-way through the job while the clerk is adding a vehicle:
// the error shows over the form, the clerk closes it, finishes the entry and saves.
TEST(ProgramFaults, APrinterLostPartWayThroughAJobEndsTheJobAndTheClerkWorksOn) {
    testing_support::ScratchDirectory dir;
    const DayFiles day = day_files(PRINT_IN_SHOP, PRINT_COMPLETED);
    dir.put(IN_SHOP, day.in_shop);
    dir.put(COMPLETED, day.completed);
    put_printer(dir);

    RunningDslg dslg(dir);
    ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
    testing_support::PseudoTerminal printer;
    ASSERT_TRUE(printer.ok());
    point_port_at(dir, printer.slave());
    ASSERT_TRUE(start_print(dslg)) << dslg.term.screen_text();
    ASSERT_TRUE(dslg.gone("Initializing Printer.")) << dslg.term.screen_text();

    // Some of the job reaches the printer, unchanged; the rest waits in the spool. The
    // printer takes 1 KB and no more, however much the program has put in the line while
    // the test was not running, so the rest cannot fit into the line.
    constexpr std::size_t TAKEN = 1024;
    std::string arrived;
    ASSERT_TRUE(dslg.term.wait_until(
        [&] {
            arrived += printer.drain(TAKEN - arrived.size());
            return arrived.size() == TAKEN;
        },
        WAIT));
    const std::string spool = dir.get(print::SPOOL_NAME);
    ASSERT_GT(spool.size(), arrived.size() + 32768) << "a job longer than the port holds";
    EXPECT_EQ(arrived, spool.substr(0, arrived.size()));
    ASSERT_TRUE(dslg.file_menu(""));
    EXPECT_TRUE(dslg.wait_for("Cancel Print")) << "the job is running";
    dslg.term.send(ESC);
    ASSERT_TRUE(dslg.gone("ReOpen"));

    dslg.term.send(F2);
    ASSERT_TRUE(dslg.wait_for(" Adding a New Vehicle ")) << dslg.term.screen_text();
    dslg.term.send("north\tsmith\t3000000");
    ASSERT_TRUE(dslg.wait_for("3000000")) << dslg.term.screen_text();
    printer.close_master();
    ASSERT_TRUE(dslg.wait_for("There has been a printer error...")) << dslg.term.screen_text();
    EXPECT_TRUE(dslg.wait_for("Please reset printer and try again"));
    EXPECT_TRUE(dslg.shows(" Adding a New Vehicle ")) << "the form stays under the box";
    EXPECT_FALSE(dir.has(print::SPOOL_NAME)) << "the ended job's spool is removed";

    ASSERT_TRUE(dslg.dismiss("There has been a printer error...")) << dslg.term.screen_text();
    dslg.term.send("\t\t\t\t\t" + today_mm_dd() + "\t0800\t\tbrakes\r");
    ASSERT_TRUE(dslg.wait_for("Is Information OK?")) << dslg.term.screen_text();
    dslg.term.send("y");
    ASSERT_TRUE(dslg.gone("Is Information OK?")) << dslg.term.screen_text();
    ASSERT_TRUE(dslg.file_menu(""));
    EXPECT_TRUE(dslg.wait_for("Print DSLG")) << "no job is running";
    dslg.term.send("s");
    ASSERT_TRUE(dslg.gone("ReOpen"));
    dslg.term.send(ALT_X);  // saved: no question
    EXPECT_EQ(ended_as(dslg.wait_end()), "exit 0") << dslg.term.screen_text();
    EXPECT_TRUE(dslg.terminal_given_back());

    Census census = take_census(dir);
    EXPECT_EQ(census.in_shop, PRINT_IN_SHOP + 1);
    EXPECT_EQ(census.numbers["3000000"], 1);
    EXPECT_EQ(dir.get(COMPLETED), day.completed);
    EXPECT_EQ(strays(dir), "");
}

// A hang-up while a job is printing: the unsaved lists are kept as at any hang-up, the job
// is stopped and its spool does not stay behind in the data directory.
TEST(ProgramFaults, AHangUpWhilePrintingStopsTheJobAndLeavesNoSpool) {
    testing_support::ScratchDirectory dir;
    const DayFiles day = put_day(dir, PRINT_IN_SHOP, PRINT_COMPLETED);
    put_printer(dir);

    RunningDslg dslg(dir);
    ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
    testing_support::PseudoTerminal printer;  // never read: the job cannot end
    ASSERT_TRUE(printer.ok());
    point_port_at(dir, printer.slave());
    ASSERT_TRUE(start_print(dslg)) << dslg.term.screen_text();
    ASSERT_TRUE(dslg.gone("Initializing Printer.")) << dslg.term.screen_text();
    ASSERT_TRUE(dslg.complete_a_line()) << dslg.term.screen_text();
    ASSERT_TRUE(dir.has(print::SPOOL_NAME)) << "the job runs";

    dslg.term.signal(SIGHUP);
    EXPECT_EQ(ended_as(dslg.wait_end()), "signal " + std::to_string(SIGHUP));
    EXPECT_TRUE(dslg.terminal_given_back());
    EXPECT_EQ(strays(dir), "DSLG.RCV DSLGDV.RCV");
    EXPECT_EQ(dir.get(IN_SHOP), day.in_shop);
    EXPECT_EQ(dir.get(COMPLETED), day.completed);
}

struct StartFaultCase {
    const char* name;
    bool pseudo_terminal;  // a pseudo-terminal closed before the job; else a missing device
};

// A printer that is not there when the job starts: the connection message, nothing
// printed, the spool removed, and the program goes on.
TEST(ProgramFaults, APrinterMissingAtTheStartOfTheJobGivesTheConnectionMessage) {
    const StartFaultCase cases[] = {
        {"pseudo-terminal closed before the job", true},
        {"no such device", false},
    };
    for (const StartFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDirectory dir;
        const DayFiles day = day_files(3, 2);
        dir.put(IN_SHOP, day.in_shop);
        dir.put(COMPLETED, day.completed);
        put_printer(dir);

        RunningDslg dslg(dir);
        ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
        testing_support::PseudoTerminal printer;
        ASSERT_TRUE(printer.ok());
        point_port_at(dir, c.pseudo_terminal ? printer.slave() : (dir / "no-such-device").string());
        printer.close_master();
        ASSERT_TRUE(start_print(dslg)) << dslg.term.screen_text();
        ASSERT_TRUE(dslg.wait_for("There is a problem connecting with the printer!"))
            << dslg.term.screen_text();
        EXPECT_TRUE(dslg.wait_for("Please correct and try again."));
        EXPECT_FALSE(dir.has(print::SPOOL_NAME));
        ASSERT_TRUE(dslg.dismiss("There is a problem connecting")) << dslg.term.screen_text();
        ASSERT_TRUE(dslg.file_menu(""));
        EXPECT_TRUE(dslg.wait_for("Print DSLG")) << "no job is running";
        dslg.term.send(ESC);
        ASSERT_TRUE(dslg.gone("ReOpen"));
        dslg.term.send(ALT_X);  // nothing changed: no question
        EXPECT_EQ(ended_as(dslg.wait_end()), "exit 0") << dslg.term.screen_text();
        EXPECT_TRUE(dslg.terminal_given_back());
        EXPECT_EQ(dir.get(IN_SHOP), day.in_shop);
        EXPECT_EQ(dir.get(COMPLETED), day.completed);
        EXPECT_EQ(strays(dir), "");
    }
}

// --- File Save on a directory that fails while the program runs ---------------------------

// Takes every mount off the directory at the end of a case, also when the case failed, so
// that the directory can be removed.
struct Unmount {
    fs::path dir;
    ~Unmount() {
        while (::umount(dir.c_str()) == 0) {
        }
    }
};

enum class SaveFault { read_only_remount, disk_full_tmpfs, file_size_limit };

struct SaveFaultCase {
    const char* name;
    SaveFault fault;
};

// Both new files are larger than the page the full tmpfs has left and than the size limit.
constexpr int SAVE_IN_SHOP = 60;
constexpr int SAVE_COMPLETED = 50;

TEST(ProgramFaults, FileSaveOnAFailingDirectoryKeepsTheOldFilesAndTheChanges) {
    const SaveFaultCase cases[] = {
        {"read-only (bind mount remounted read-only)", SaveFault::read_only_remount},
        {"disk full (tmpfs)", SaveFault::disk_full_tmpfs},
        {"disk full (RLIMIT_FSIZE on the program)", SaveFault::file_size_limit},
    };
    const bool mounts = private_mounts();
    for (const SaveFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool mounted = c.fault != SaveFault::file_size_limit;
        if (mounted && !mounts) {
            std::cout << "[ not made here ] " << c.name << ": no private mount namespace\n";
            continue;
        }
        testing_support::ScratchDirectory dir;
        const Unmount unmount{dir.path()};
        // The program works in its current directory, which keeps the mount it was on: a
        // mount made over the directory later would not reach it. So the directory is a
        // mount of its own from the start, and the fault changes that mount.
        if (c.fault == SaveFault::disk_full_tmpfs &&
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            std::cout << "[ not made here ] " << c.name << ": tmpfs cannot be mounted\n";
            continue;
        }
        if (c.fault == SaveFault::read_only_remount &&
            ::mount(dir.path().c_str(), dir.path().c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::cout << "[ not made here ] " << c.name << ": no bind mount\n";
            continue;
        }
        const DayFiles day = day_files(SAVE_IN_SHOP, SAVE_COMPLETED);
        // A mount with a file open for writing cannot be made read-only, and the lock file is
        // open for writing while DSLG holds the directory. So here DSLG runs without its lock,
        // as on a share that takes no locks: a directory has the lock file's name.
        if (c.fault == SaveFault::read_only_remount) fs::create_directory(dir / "DSLG.LCK");
        dir.put(IN_SHOP, day.in_shop);
        dir.put(COMPLETED, day.completed);

        RunningDslg dslg(dir);
        ASSERT_TRUE(dslg.started()) << dslg.term.screen_text();
        ASSERT_TRUE(dslg.complete_a_line()) << dslg.term.screen_text();

        // The fault comes while the program runs.
        FaultControl filler(Fault::disk_full_tmpfs, dir.path());
        rlimit before{};
        const char* const where = dir.path().c_str();
        switch (c.fault) {
            case SaveFault::read_only_remount:
                ASSERT_EQ(
                    ::mount(nullptr, where, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
                break;
            case SaveFault::disk_full_tmpfs:
                ASSERT_TRUE(filler.apply());
                break;
            case SaveFault::file_size_limit: {
                // Only the soft limit: it can be raised again without rights.
                ASSERT_EQ(::prlimit(dslg.term.pid(), RLIMIT_FSIZE, nullptr, &before), 0);
                const rlimit one_page{PAGE, before.rlim_max};
                ASSERT_EQ(::prlimit(dslg.term.pid(), RLIMIT_FSIZE, &one_page, nullptr), 0);
                break;
            }
        }

        ASSERT_TRUE(dslg.file_menu("s"));
        for (const char* name : {IN_SHOP, COMPLETED}) {
            ASSERT_TRUE(dslg.wait_for(std::string("Error writing to file ") + name))
                << dslg.term.screen_text();
            EXPECT_TRUE(dslg.wait_for("Press any Key..."));
            dslg.term.send(" ");
            ASSERT_TRUE(dslg.gone(std::string("Error writing to file ") + name))
                << dslg.term.screen_text();
        }
        EXPECT_TRUE(dslg.wait_for(MAIN_SCREEN)) << "the program goes on";
        EXPECT_TRUE(dslg.wait_for("51 Vehicles completed Today")) << dslg.term.screen_text();
        EXPECT_EQ(dir.get(IN_SHOP), day.in_shop);
        EXPECT_EQ(dir.get(COMPLETED), day.completed);
        EXPECT_EQ(strays(dir), "");

        // The space or the rights come back: Exit still asks, and Yes saves the changes.
        switch (c.fault) {
            case SaveFault::read_only_remount:
                ASSERT_EQ(::mount(nullptr, where, nullptr, MS_REMOUNT | MS_BIND, nullptr), 0);
                break;
            case SaveFault::disk_full_tmpfs:
                filler.lift();
                break;
            case SaveFault::file_size_limit:
                ASSERT_EQ(::prlimit(dslg.term.pid(), RLIMIT_FSIZE, &before, nullptr), 0);
                break;
        }
        dslg.term.send(ALT_X);
        ASSERT_TRUE(dslg.wait_for("Data has changed!")) << dslg.term.screen_text();
        dslg.term.send("y");
        EXPECT_EQ(ended_as(dslg.wait_end()), "exit 0") << dslg.term.screen_text();
        EXPECT_TRUE(dslg.terminal_given_back());
        expect_one_more_completed(dir, SAVE_IN_SHOP, SAVE_COMPLETED);
        EXPECT_EQ(strays(dir), "");
    }
}

}  // namespace
}  // namespace robustness
