// The file-level fault table: every place the programs write a file, under a full disk and
// a read-only directory, and the odd files (a directory where a data file should be, an
// unreadable configuration file, a history file that grows while it is searched). Each row
// runs in a child process that makes the fault real (fault_child.h) and reports what it
// saw: the result, the messages, and whether each file is the old one, the new one or
// something else. After the fault is lifted the same operation is retried, to show that
// nothing was left in the way.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "fault_child.h"
#include "print/dot_matrix_form.h"
#include "print/laser_form.h"
#include "pty_support/program_copy.h"
#include "search/history_match.h"
#include "search/history_search.h"
#include "search/result_paths.h"
#include "shoplog/closeout.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/dates.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;
using shoplog::testing::append_line;

// An absent or unopenable file gives an empty string, the same as an empty file, so a caller that
// must tell them apart has to test for existence first, as state() does.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are in place before the caller goes on. Earlier content is truncated, and a failed
    // write is not reported.
    std::ofstream(path, std::ios::binary) << bytes;
}

// "old", "new", "absent", "empty" or the size of something else.
std::string state(const fs::path& path, const std::string& old_bytes,
                  const std::string& new_bytes = "\x01") {
    // Existence and directory are settled before the read, since read_file would turn an absent
    // file into an empty string.
    if (!fs::exists(path)) return "absent";
    if (fs::is_directory(path)) return "directory";
    const std::string bytes = read_file(path);
    // The order decides ties: "old" is tested first, then "new", and only a file matching neither
    // can be called "empty". Callers with no new version leave the one-byte default, so the
    // emptied completed file after a retried closeout falls through both comparisons and reads
    // "empty".
    if (bytes == old_bytes) return "old";
    if (bytes == new_bytes) return "new";
    if (bytes.empty()) return "empty";
    return "other(" + std::to_string(bytes.size()) + ")";
}

// Names in the directory that are none of the expected ones (temporaries left behind).
std::string strays(const fs::path& dir, const std::vector<std::string>& known) {
    std::string found;
    // The directory is walked in no fixed order, so several strays may be listed in a different
    // order from run to run. The rows expect "none", which does not depend on it.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The name "filler" is passed over whether or not the caller lists it, so it never counts
        // as something the program left behind.
        if (name == "filler" || std::find(known.begin(), known.end(), name) != known.end()) {
            continue;
        }
        found += (found.empty() ? "" : ",") + name;
    }
    return found.empty() ? "none" : found;
}

// Keeps the failed names in the order of the calls, so "DSLG.DAT,DSLGDV.DAT" shows both that the
// second file was still tried after the first failed and which came first.
class RecordingReporter final : public shoplog::DataFileReporter {
  public:
    void show_title(std::string_view) override {}
    void show_write_error(std::string_view name) override {
        shown += (shown.empty() ? "" : ",") + std::string(name);
    }
    std::string shown;
};

// --- the shop log fixture: small old files, a large new log that does not fit in a page ---

constexpr char DATA[] = "DSLG.DAT";
constexpr char COMPLETED[] = "DSLGDV.DAT";
constexpr char HISTORY[] = "DSLGDEL.DAT";

config::ConfigRecord default_config() {
    config::ConfigRecord config;
    config::set_default_configuration(config);
    return config;
}

// Builds the expected file image from memory: the first `size` bytes of each line, end to end.
// This holds only while a record is a leading part of the line's layout, so a change to that
// layout changes the expected bytes too.
std::string records(const shoplog::LineList& list, std::size_t size) {
    std::string bytes;
    for (int i = 0; i < list.count; ++i) {
        bytes.append(reinterpret_cast<const char*>(&list[i]), size);
    }
    return bytes;
}

// Makes the same lines on each call with the same arguments. The tag keeps the old and new sets
// apart: "O" gives O1000000, O1000001 and so on in the shop and O2000000 onwards completed, while
// "N" gives N1000000 onwards, so no old file can pass for a new one.
void fill(shoplog::ShopLog& log, int in_shop, int completed, const std::string& tag) {
    for (int i = 0; i < in_shop; ++i) {
        const std::string number = tag + std::to_string(1000000 + i);
        append_line(log.in_shop_lines, {.station_id = "NORTH",
                                        .vehicle_number = number,
                                        .date_in_shop = "03/01",
                                        .days_in_shop = "  9",
                                        .reason = "BRAKES"});
    }
    for (int i = 0; i < completed; ++i) {
        const std::string number = tag + std::to_string(2000000 + i);
        // Each completed line has TIRE as its reason and the in-shop lines have BRAKES, so a
        // search for TIRE matches once for each completed line. The match counts in the table rest
        // on this.
        append_line(log.completed_lines, {.station_id = "SOUTH",
                                          .vehicle_number = number,
                                          .reason = "TIRE",
                                          .completion_time = "1525"});
    }
}

struct OldFiles {
    std::string data, completed, history;
};

// Rebuilt from constants at each call, so the report functions can compare against the bytes that
// put_old_files wrote without being handed them.
OldFiles old_files() {
    shoplog::ShopLog old;
    fill(old, 3, 2, "O");
    return {records(old.in_shop_lines, shoplog::IN_SHOP_RECORD_SIZE),
            records(old.completed_lines, shoplog::COMPLETED_RECORD_SIZE),
            shoplog::history_block(old.completed_lines, "03/09/96")};
}

void put_old_files(const fs::path& dir) {
    const OldFiles old = old_files();
    write_file(dir / DATA, old.data);
    write_file(dir / COMPLETED, old.completed);
    write_file(dir / HISTORY, old.history);
}

std::string save_report(const fs::path& dir, FaultControl& control) {
    const OldFiles old = old_files();
    const config::ConfigRecord config = default_config();
    platform::Files files(dir);
    shoplog::ShopLog log;
    // 100 and 60 lines against the old files' 3 and 2, so old and new differ in size as well as in
    // content.
    fill(log, 100, 60, "N");
    // Marks the lists as unsaved, so the report can show that a failed save leaves the mark
    // standing (data_saved=0).
    log.data_saved = false;
    // The expected new bytes are taken before the save, so a save that altered the lists would
    // show up as "other" rather than compare equal to its own result.
    const std::string new_data = records(log.in_shop_lines, shoplog::IN_SHOP_RECORD_SIZE);
    const std::string new_completed = records(log.completed_lines, shoplog::COMPLETED_RECORD_SIZE);
    RecordingReporter reporter;
    const bool saved = shoplog::save_files(log, config, files, reporter);
    std::string report = "saved=" + std::to_string(saved) + " shown=" + reporter.shown +
                         " data_saved=" + std::to_string(log.data_saved) +
                         " lines=" + std::to_string(log.in_shop_lines.count) + "+" +
                         std::to_string(log.completed_lines.count) +
                         " in-shop=" + state(dir / DATA, old.data, new_data) +
                         " completed=" + state(dir / COMPLETED, old.completed, new_completed) +
                         " strays=" + strays(dir, {DATA, COMPLETED, HISTORY});
    control.lift();
    RecordingReporter again;
    // The retry uses the same log and the same Files object. It can give in-shop=new only if the
    // failed save left all the lines in memory and nothing on disk that blocks the second attempt.
    const bool saved_again = shoplog::save_files(log, config, files, again);
    report += " | retry saved=" + std::to_string(saved_again) +
              " in-shop=" + state(dir / DATA, old.data, new_data) +
              " completed=" + state(dir / COMPLETED, old.completed, new_completed);
    return report;
}

const char* status_name(shoplog::CloseoutStatus status) {
    switch (status) {
        case shoplog::CloseoutStatus::closed:
            return "closed";
        case shoplog::CloseoutStatus::history_not_opened:
            return "history_not_opened";
        case shoplog::CloseoutStatus::history_write_failed:
            return "history_write_failed";
    }
    // Reached only by a value that is none of the three enumerators; the text then fails the
    // comparison with the expected report.
    return "?";
}

std::string closeout_report(const fs::path& dir, FaultControl& control) {
    const OldFiles old = old_files();
    const config::ConfigRecord config = default_config();
    platform::Files files(dir);
    // A fixed clock makes the date in the history block the same on each run, so the appended
    // bytes can be compared exactly.
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10));
    shoplog::ShopLog log;
    fill(log, 100, 100, "N");
    log.data_saved = false;
    // Must be built before the closeout: a successful one empties the completed list, and a block
    // made afterwards would have no lines to compare with.
    const std::string block =
        shoplog::history_block(log.completed_lines, shoplog::form_date_text(clock, 0));
    auto history = [&] {
        const std::string bytes = read_file(dir / HISTORY);
        if (bytes == old.history) return std::string("old");
        if (bytes == old.history + block) return std::string("old+block");
        // The prefix test comes last because the untouched history and the history with the full
        // block also start with the old bytes. What is left here is a torn append: some bytes were
        // added, but not exactly the block.
        if (bytes.starts_with(old.history)) return std::string("old+part");
        return "other(" + std::to_string(bytes.size()) + ")";
    };
    RecordingReporter reporter;
    shoplog::CloseoutResult result = shoplog::close_out_day(log, config, files, clock, reporter);
    std::string report = std::string("status=") + status_name(result.status) +
                         " shown=" + reporter.shown +
                         " files_saved=" + std::to_string(result.files_saved) +
                         " completed_kept=" + std::to_string(log.completed_lines.count) +
                         " history=" + history() + " in-shop=" + state(dir / DATA, old.data) +
                         " completed=" + state(dir / COMPLETED, old.completed) +
                         " strays=" + strays(dir, {DATA, COMPLETED, HISTORY});
    control.lift();
    // The day was advanced once already; the retry closes the kept lines with that date.
    log.day_offset = 0;
    RecordingReporter again;
    // The kept lines are closed now. The history must be the old bytes plus one block, which also
    // shows that the failed attempt left no part of a block in front of it, and the completed file
    // becomes empty.
    result = shoplog::close_out_day(log, config, files, clock, again);
    report += std::string(" | retry status=") + status_name(result.status) +
              " files_saved=" + std::to_string(result.files_saved) + " history=" + history() +
              " completed=" + state(dir / COMPLETED, old.completed);
    return report;
}

// --- the history search's result file -----------------------------------------------------

constexpr char RESULT[] = "$$DSLG$$.TMP";

// Writes the same 100 completed lines under three dates, 03/01/96 to 03/03/96. That makes 300
// matches for TIRE, the number both search_menu_report and the growing-history row expect.
void put_large_history(const fs::path& dir) {
    shoplog::ShopLog days;
    fill(days, 0, 100, "H");
    std::string history;
    for (int day = 1; day <= 3; ++day) {
        // The "03/0" prefix gives a well-formed date for one-digit days only; more than nine days
        // would need a different way to build it.
        history +=
            shoplog::history_block(days.completed_lines, "03/0" + std::to_string(day) + "/96");
    }
    write_file(dir / HISTORY, history);
}

// The clerk's Match Word search for TIRE through the search menu, then Esc.
struct MenuScreen final : search::SearchScreen {
    std::deque<int> keys{'M'};
    void show_menu(const search::SearchMenuView&) override {}
    int wait_command() override {
        // Once the scripted keys are used up each further call answers Esc (27), so the menu ends
        // by itself and a run cannot hang waiting for a key.
        if (keys.empty()) return 27;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    void beep(int) override {}
    void show_title(std::string_view) override {}
    void show_searching() override {}
    std::optional<std::string> ask_word() override { return "TIRE"; }
    std::optional<std::string> ask_date() override { return std::nullopt; }
    std::optional<std::string> ask_start_date(const std::string&) override { return std::nullopt; }
    void notice(std::array<std::string_view, 2>) override {}
    void show_summary(std::string_view text) override {
        ++summaries;
        summary = text;
    }
    // The result file is read at the moment it is handed over. The report expects no such file
    // among the strays once the menu has returned, so reading it later would find nothing.
    void view_results(const std::filesystem::path& path, bool) override {
        ++views;
        viewed = read_file(path);
    }
    void write_failed() override { ++boxes; }
    int summaries = 0, views = 0, boxes = 0;
    std::string summary, viewed;
};

// The search run through the menu on the real result file, with what the viewer is given:
// how many of the 300 matches it holds, whether it ends after a whole line, and whether the
// summary shown counts exactly the matches in it.
std::string search_menu_report(const fs::path& dir, FaultControl& control) {
    const std::string history = read_file(dir / HISTORY);
    platform::Files files(dir);
    const search::ResultPaths paths = search::result_paths(dir.string(), dir);
    // Each run gets a fresh MenuScreen, so the counts of the retry start at zero and the 'M' key
    // is there again.
    auto run = [&] {
        MenuScreen screen;
        const bool left = search::history_search_menu(screen, files, HISTORY, paths);
        int found = 0;
        std::istringstream lines(screen.viewed);
        for (std::string line; std::getline(lines, line);) {
            // Lines that begin with the result marker are passed over even if they contain the
            // word, so that only record lines are counted.
            if (!line.starts_with(search::result_marker) && line.find("TIRE") != std::string::npos)
                ++found;
        }
        // The blank before the number matters: with 30 matches found, " 30 Matches in " does not
        // occur in a summary that says " 130 Matches in ". When the menu never opened the summary
        // is empty, so even the "Not Found" text is missing and summary_true is 0.
        const std::string counted =
            found > 0 ? " " + std::to_string(found) + " Matches in " : "   Not Found   ";
        return std::string("menu=") + (left ? "left" : "unopened") +
               " summaries=" + std::to_string(screen.summaries) +
               " views=" + std::to_string(screen.views) + " boxes=" + std::to_string(screen.boxes) +
               " all_matches=" + std::to_string(found == 300) +
               " whole=" + std::to_string(screen.viewed.ends_with("\r\n")) +
               " summary_true=" + std::to_string(screen.summary.find(counted) != std::string::npos);
    };
    std::string report = run();
    report += " history=" + state(dir / HISTORY, history) + " strays=" + strays(dir, {HISTORY});
    control.lift();
    return report + " | retry " + run() + " strays=" + strays(dir, {HISTORY});
}

// --- the lookup file of GLMSXLAT ----------------------------------------------------------

void put_exports(const fs::path& dir) {
    std::string vehicles;
    for (int i = 0; i < 100; ++i) {
        // The numbers run downwards, from 9000000 to 8999901, so the input is in reverse order. A
        // new lookup file must start with 8999901, the last line written here, which shows that
        // the program sorted the vehicles.
        vehicles += std::to_string(9000000 - i) + std::string(191, 'v') + "\n";
    }
    write_file(dir / "VEHICLE.TXT", vehicles);
    write_file(dir / "MODS.TXT", "");
    // The names are relative, so they are found only because run_glmsxlat changes to this
    // directory before it starts the program.
    write_file(dir / "GLMSDATA.CFG",
               "S/36 vehicle file=VEHICLE.TXT\nS/36 mod file=MODS.TXT\nDSLG GLMS file=VEH.DAT\n");
    write_file(dir / "VEH.DAT", "an earlier lookup file");
}

// GLMSXLAT as the fault's user can run it (made by the test before any child switches to
// nobody).
std::string glmsxlat_program = GLMSXLAT_BINARY;

// Runs the program to its end and returns one number for the outcome. The child leaves by _exit on
// failure, so it does not flush the stdio buffers it inherited from the parent or run the parent's
// exit handlers.
int run_glmsxlat(const fs::path& dir) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened for reading and writing, as the one descriptor serves as standard input and as
        // both outputs.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // 126 stands for a failed change of directory and 127 for a failed exec, apart from the
        // exit codes 0 and 3 that the table expects of the program.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execl(glmsxlat_program.c_str(), "GLMSXLAT", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal gives 128 plus the signal number, as a shell reports it: SIGKILL
    // (9) becomes 137 and cannot be taken for a normal exit in the table.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string lookup_report(const fs::path& dir, FaultControl& control) {
    const std::vector<std::string> known{"VEHICLE.TXT", "MODS.TXT", "GLMSDATA.CFG", "VEH.DAT"};
    auto lookup = [&] {
        const std::string bytes = read_file(dir / "VEH.DAT");
        if (bytes == "an earlier lookup file") return std::string("old");
        // New means 100 records of 200 bytes, 20000 in all, with the lowest number first. A partly
        // written file fails the size test and is reported as "other".
        if (bytes.size() == 100 * 200 && bytes.starts_with("8999901")) return std::string("new");
        return "other(" + std::to_string(bytes.size()) + ")";
    };
    // Run as a statement of its own, so the program has ended before the lookup file and the
    // directory are read; the operands of the string expression below have no fixed order.
    const int failed_exit = run_glmsxlat(dir);
    std::string report = "exit=" + std::to_string(failed_exit) + " lookup=" + lookup() +
                         " strays=" + strays(dir, known);
    control.lift();
    const int retry_exit = run_glmsxlat(dir);
    return report + " | retry exit=" + std::to_string(retry_exit) + " lookup=" + lookup() +
           " strays=" + strays(dir, known);
}

// --- the print spool ----------------------------------------------------------------------

constexpr char SPOOL[] = "~$KVDSLG.$PL";

void put_templates(const fs::path& dir) {
    for (const char* name : {print::LASER_PAGE1_TEMPLATE, print::LASER_CONTINUATION_TEMPLATE,
                             "EPLQPG1.FRM", "EPLQPG2.FRM"}) {
        // copy_file throws when the target exists or a template is missing, so this needs a
        // directory that does not hold these files yet.
        fs::copy_file(fs::path(DSLG_SOURCE_DIR) / "data/templates" / name, dir / name);
    }
}

using FormWriter = print::FormResult (*)(platform::OutputFile&, const platform::Files&,
                                         const print::FormInput&, print::FormReporter&);

print::FormResult laser(platform::OutputFile& spool, const platform::Files& templates,
                        const print::FormInput& input, print::FormReporter& reporter) {
    return print::write_laser_form(spool, templates, input, reporter);
}

print::FormResult dot_matrix(platform::OutputFile& spool, const platform::Files& templates,
                             const print::FormInput& input, print::FormReporter& reporter) {
    return print::write_dot_matrix_form(spool, templates, input, reporter);
}

// A form of 30 lines (two pages) into the spool, as the print job starts it.
std::function<std::string(const fs::path&, FaultControl&)> spool_report(FormWriter writer) {
    // The writer is captured by value because the returned function is stored in the table and
    // called after spool_report has returned.
    return [writer](const fs::path& dir, FaultControl& control) {
        platform::Files files(dir);
        const config::ConfigRecord config = default_config();
        shoplog::ShopLog log;
        fill(log, 20, 10, "P");
        // These are pointers into the lists of `log`, and the form input refers to the lines and
        // to `config`. All of them must stay alive and unchanged until the second print_once is
        // done.
        std::vector<const shoplog::VehicleLine*> lines;
        for (int i = 0; i < log.in_shop_lines.count; ++i)
            lines.push_back(&log.in_shop_lines[i]);
        for (int i = 0; i < log.completed_lines.count; ++i) {
            lines.push_back(&log.completed_lines[i]);
        }
        const print::FormInput input{&config, "03/14/96", {}, nullptr, lines};
        auto print_once = [&] {
            auto spool = files.create(SPOOL);
            if (!spool) return std::string("spool not created");
            print::SilentReporter reporter;
            const print::FormResult result = writer(*spool, files, input, reporter);
            // The commit is made even when the writer failed (pages=-1), so the row also shows
            // that a spool with a failed write does not report a good close.
            const bool closed = spool->commit();
            // The file on disk is compared with the stream the writer says it produced, so
            // spool_whole=1 needs each byte to have arrived, not just a successful return.
            return "pages=" + std::to_string(result.pages) + " closed=" + std::to_string(closed) +
                   " spool_whole=" + std::to_string(read_file(dir / SPOOL) == result.stream);
        };
        std::string report = print_once();
        // Clears away what the first attempt may have left, so that the retry's spool is judged on
        // its own bytes.
        files.remove(SPOOL);
        control.lift();
        return report + " | retry " + print_once();
    };
}

// --- the odd files ------------------------------------------------------------------------

std::string directory_report(const fs::path& dir, FaultControl&) {
    const OldFiles old = old_files();
    const config::ConfigRecord config = default_config();
    platform::Files files(dir);
    platform::ScriptedConsole console(u"x");
    shoplog::ShopLog log;
    // With a directory in place of DSLG.DAT the read still counts as loaded: the prompt is shown
    // and answered by the scripted key, the in-shop list stays empty and the two completed lines
    // are read, hence lines=0+2.
    const shoplog::ReadResult read = shoplog::read_file(log, config, files, console);
    std::string report =
        "read=" + std::to_string(read == shoplog::ReadResult::loaded) +
        " prompt=" + std::to_string(console.output() == shoplog::MISSING_DATA_FILE_PROMPT) +
        " lines=" + std::to_string(log.in_shop_lines.count) + "+" +
        std::to_string(log.completed_lines.count);
    append_line(log.in_shop_lines, {.station_id = "WEST", .vehicle_number = "5555555"});
    RecordingReporter reporter;
    // Only the in-shop file fails here. The completed list is unchanged since it was loaded, so
    // its file is written back with the same bytes and still reads "old".
    const bool saved = shoplog::save_files(log, config, files, reporter);
    return report + " saved=" + std::to_string(saved) + " shown=" + reporter.shown +
           " in-shop=" + state(dir / DATA, old.data) +
           " kept=" + std::to_string(fs::exists(dir / DATA / "inside")) +
           " completed=" + state(dir / COMPLETED, old.completed) +
           " strays=" + strays(dir, {DATA, COMPLETED, HISTORY});
}

constexpr char CONFIG[] = "KVDSLG.CFG";

config::ConfigRecord custom_config() {
    config::ConfigRecord config = default_config();
    // A margin other than the default makes this record differ from the defaults, so defaults=1 in
    // the report cannot come from a file that was read after all.
    config.top_margin.set(40);
    // Set last, so that the checksum is computed over the record with the changed margin.
    config.checksum.set(config::configuration_checksum(config));
    return config;
}

std::string config_report(const fs::path& dir, FaultControl& control) {
    const config::ConfigRecord custom = custom_config();
    const std::string bytes(reinterpret_cast<const char*>(&custom), sizeof custom);
    platform::Files files(dir);
    platform::ScriptedConsole console(u"\r");
    config::ConfigRecord record;
    const bool loaded = config::load_configuration(record, files, console);
    const config::ConfigRecord defaults = default_config();
    std::string report = "loaded=" + std::to_string(loaded) +
                         " prompt=" + std::to_string(!console.output().empty()) + " defaults=" +
                         std::to_string(std::memcmp(&record, &defaults, sizeof record) == 0) +
                         " strays=" + strays(dir, {CONFIG});
    // The fault has to be lifted before the file is compared: while it cannot be read, read_file
    // gives an empty string and the state would be "empty" instead of "old".
    control.lift();
    return report + " file=" + state(dir / CONFIG, bytes);
}

void put_config(const fs::path& dir) {
    const config::ConfigRecord custom = custom_config();
    write_file(dir / CONFIG, std::string(reinterpret_cast<const char*>(&custom), sizeof custom));
}

// Closeouts of three days (300 lines, more than the search reads between two feedback
// steps) appended at every step, 20 times; each block in one write.
struct GrowingHistory : search::SearchFeedback {
    explicit GrowingHistory(const fs::path& dir) : files(dir) {}
    void step() override {
        // The limit makes the test end even if the search were to follow the growing file: at most
        // 20 times 300 lines are added. The count would then be above 300 and the row would fail.
        if (appended == 20) return;
        shoplog::ShopLog day;
        fill(day, 0, 100, "G");
        std::string blocks;
        for (int i = 0; i < 3; ++i)
            blocks += shoplog::history_block(day.completed_lines, "04/01/96");
        auto out = files.open_append(HISTORY);
        // Counts an append only when the open, the write and the commit have all succeeded.
        if (out && out->write(blocks) && out->commit()) ++appended;
    }
    platform::Files files;
    // Reported only as a yes or no. Without a single append, matches=300 would say nothing about a
    // file that grows.
    int appended = 0;
};

std::string growing_report(const fs::path& dir, FaultControl&) {
    platform::Files files(dir);
    GrowingHistory growing(dir);
    auto input = files.open_read(HISTORY);
    auto output = files.create(RESULT);
    // Both files are dereferenced without a test, so this body fits only a row whose fault lets
    // the history be opened and the result file be created.
    const search::SearchResult result = search::match_word_search(
        *input, *output, {.word = "TIRE", .use_last_results = false, .start_date = ""}, growing);
    // Committed before the file is read back, so that the comparison sees the finished result.
    output->commit();
    // Every line of the result is whole: a record line or a header, each with its CR LF.
    const std::string text = read_file(dir / RESULT);
    // The summary line must be the very end of the text, which fails if the output was cut short,
    // and two line feeds in a row would mean an empty line among the records.
    const bool whole =
        text.ends_with(result.summary.line) && text.find("\n\n") == std::string::npos;
    // The search reads the history up to the end it first meets: the lines as they were
    // when it began, none of a closeout made meanwhile, and no line torn.
    return "appended=" + std::to_string(growing.appended > 0) +
           " matches=" + std::to_string(result.matches) +
           " write_failed=" + std::to_string(result.write_failed) +
           " whole=" + std::to_string(whole);
}

// --- the table ----------------------------------------------------------------------------

struct Case {
    // Not unique: the same operation has one row for each expected outcome, and the fault's name
    // in the failure message tells them apart.
    const char* name;
    std::vector<Fault> faults;
    std::function<void(const fs::path&)> prepare;
    std::function<std::string(const fs::path&, FaultControl&)> body;
    // One text for all the faults of the row, so the different ways of making a fault must look
    // exactly the same to the program's user.
    std::string expected;
};

// The same condition made in two ways, each run on its own, so one that cannot be made on a
// machine does not take the other with it.
const std::vector<Fault> DISK_FULL{Fault::disk_full_tmpfs, Fault::disk_full_rlimit};
const std::vector<Fault> READ_ONLY{Fault::read_only_mount, Fault::read_only_nobody};

std::vector<Case> cases() {
    // Shared by the disk-full and read-only rows, as a save fails alike in both: both files are
    // named, the 100+60 lines stay in memory marked unsaved, and the retry writes them.
    const std::string save_kept =
        "saved=0 shown=DSLG.DAT,DSLGDV.DAT data_saved=0 lines=100+60 in-shop=old completed=old "
        "strays=none | retry saved=1 in-shop=new completed=new";
    return {
        {"data file save", DISK_FULL, put_old_files, save_report, save_kept},
        {"data file save", READ_ONLY, put_old_files, save_report, save_kept},
        {"closeout history append", DISK_FULL, put_old_files, closeout_report,
         "status=history_write_failed shown=DSLGDEL.DAT,DSLG.DAT,DSLGDV.DAT files_saved=0 "
         "completed_kept=100 history=old in-shop=old completed=old strays=none | retry "
         "status=closed files_saved=1 history=old+block completed=empty"},
        {"closeout history append", READ_ONLY, put_old_files, closeout_report,
         "status=history_not_opened shown=DSLGDEL.DAT,DSLG.DAT,DSLGDV.DAT files_saved=0 "
         "completed_kept=100 history=old in-shop=old completed=old strays=none | retry "
         "status=closed files_saved=1 history=old+block completed=empty"},
        // The failure is seen at the write that meets it, not when the file is closed: the
        // viewer gets the whole lines found so far and the summary counts exactly those.
        {"history search result file", DISK_FULL, put_large_history, search_menu_report,
         "menu=left summaries=1 views=1 boxes=1 all_matches=0 whole=1 summary_true=1 history=old "
         "strays=none | retry menu=left summaries=1 views=1 boxes=0 all_matches=1 whole=1 "
         "summary_true=1 strays=none"},
        {"history search result file", READ_ONLY, put_large_history, search_menu_report,
         "menu=unopened summaries=0 views=0 boxes=0 all_matches=0 whole=0 summary_true=0 "
         "history=old "
         "strays=none | retry menu=left summaries=1 views=1 boxes=0 all_matches=1 whole=1 "
         "summary_true=1 strays=none"},
        {"GLMSXLAT lookup file",
         {Fault::disk_full_tmpfs, Fault::disk_full_rlimit, Fault::read_only_mount,
          Fault::read_only_nobody},
         put_exports,
         lookup_report,
         "exit=3 lookup=old strays=none | retry exit=0 lookup=new strays=none"},
        {"print spool, laser", DISK_FULL, put_templates, spool_report(laser),
         "pages=-1 closed=0 spool_whole=0 | retry pages=2 closed=1 spool_whole=1"},
        {"print spool, dot matrix", DISK_FULL, put_templates, spool_report(dot_matrix),
         "pages=-1 closed=0 spool_whole=0 | retry pages=2 closed=1 spool_whole=1"},
        {"data file replaced by a directory",
         {Fault::none},
         [](const fs::path& dir) {
             put_old_files(dir);
             // The old file must go first, as a directory cannot be created under a name that a
             // file holds. The file put inside lets the report show that the save left the
             // directory and its content alone.
             fs::remove(dir / DATA);
             fs::create_directory(dir / DATA);
             write_file(dir / DATA / "inside", "x");
         },
         directory_report,
         "read=1 prompt=1 lines=0+2 saved=0 shown=DSLG.DAT in-shop=directory kept=1 "
         "completed=old strays=none"},
        {"unreadable configuration file",
         {Fault::unreadable_nobody},
         put_config,
         config_report,
         "loaded=1 prompt=0 defaults=1 strays=none file=old"},
        {"history file growing while searched",
         {Fault::none},
         put_large_history,
         growing_report,
         "appended=1 matches=300 write_failed=0 whole=1"},
    };
}

TEST(FileFaults, EveryFaultKeepsTheDataAndIsReported) {
    glmsxlat_program = testing_support::program_copy_for_any_user(GLMSXLAT_BINARY);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        for (Fault fault : c.faults) {
            // A new directory for each fault, so nothing left by one run can help or spoil the
            // next.
            testing_support::ScratchDirectory dir;
            const std::optional<std::string> report =
                run_with_fault(fault, dir.path(), c.prepare, c.body);
            // No report means that the fault could not be made on this machine. The row is printed
            // and passed over rather than failed, so a passing run proves only the rows it does
            // not list.
            if (!report) {
                std::cout << "not made here: " << c.name << ", " << fault_name(fault) << "\n";
                continue;
            }
            // The whole report is compared as one string, and a mismatch does not stop the loop,
            // so one run shows all the rows that differ.
            EXPECT_EQ(*report, c.expected) << fault_name(fault);
        }
    }
}

}  // namespace
}  // namespace robustness
