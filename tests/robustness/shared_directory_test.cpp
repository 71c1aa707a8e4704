// A data directory shared by a group of clerks (mode 2770, files 0660) and a shared TEMP,
// tried as a careful attacker would: another clerk of the group plants links, files and
// special files under the names the programs use, and the clerk (the victim) works as usual.
//
// The attacks run with two real users and a group the test makes (root only; skipped
// otherwise), the programs copied where both users can reach them and driven as the victim.
// After each: no file outside the data directory changed, no data file lost a line or its
// mode, and no byte of the victim's private file reached a file the attacker can read.
//
// Special files: every kind (FIFO, a character device like /dev/zero, a directory, a
// socket) in place of every file the programs read, each answered, never waited on (how
// fast: bench/interrupt_response.sh).

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/config_record.h"
#include "config/config_text.h"
#include "config/configuration.h"
#include "platform/files.h"
#include "platform/printer_port_map.h"
#include "pty_support/pty_terminal.h"
#include "support/dslg_session.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LineFields;
using testing_support::PtyTerminal;
using testing_support::ScratchDirectory;

constexpr char PRIVATE_BYTES[] = "-----PRIVATE KEY OF THE CLERK-----";
constexpr char STARTUP_TEXT[] = "echo the clerk's shell start-up file\n";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A command of the user database; tried again while another test holds its lock.
bool run_quietly(const std::string& command) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

const std::string IN_SHOP = testing_support::in_shop_file(
    {LineFields{"NORTH", "", "100", "", "", "", "", "", "", "", "BRAKES"},
     LineFields{"EAST", "", "200", "", "", "", "", "", "", "", "TIRES"}});
const std::string COMPLETED = testing_support::completed_file(
    {LineFields{"WEST", "", "300", "", "", "", "", "", "", "", "TOW", "1125"}});
const std::string HISTORY =
    "Completed on 01/02/96:\r\n"
    "NORTH           100                                                     BRAKES 1125\r\n";

// Two clerks of one group: the victim, who runs the programs, and the attacker, who plants.
class TwoClerks {
  public:
    TwoClerks() {
        const std::string tag = std::to_string(::getpid() % 100000);
        group_name_ = "dslgsh" + tag;
        victim_name_ = "dslgvi" + tag;
        attacker_name_ = "dslgat" + tag;
        made_ = run_quietly("groupadd " + group_name_) &&
                run_quietly("useradd -M -N -g " + group_name_ + " -s /usr/sbin/nologin " +
                            victim_name_) &&
                run_quietly("useradd -M -N -g " + group_name_ + " -s /usr/sbin/nologin " +
                            attacker_name_);
        if (!made_) return;
        victim = ::getpwnam(victim_name_.c_str())->pw_uid;
        attacker = ::getpwnam(attacker_name_.c_str())->pw_uid;
        group = ::getgrnam(group_name_.c_str())->gr_gid;

        // The base and the programs: reachable by both users (a checkout may be in a 0700
        // directory, so the programs are copied).
        ::chmod(base_.path().c_str(), 0755);
        fs::create_directory(bin());
        fs::copy_file(DSLG_BINARY, bin() / "DSLG");
        fs::copy_file(GLMSXLAT_BINARY, bin() / "GLMSXLAT");
        for (const fs::path& p : {bin(), bin() / "DSLG", bin() / "GLMSXLAT"})
            ::chmod(p.c_str(), 0755);
        // The shared data directory and a shared TEMP.
        fs::create_directory(data());
        ::chown(data().c_str(), 0, group);
        ::chmod(data().c_str(), 02770);
        fs::create_directory(temp());
        ::chmod(temp().c_str(), 01777);
        // The victim's own files outside the data directory.
        fs::create_directory(home());
        ::chown(home().c_str(), victim, group);
        ::chmod(home().c_str(), 0711);
        put(home() / "id_key", PRIVATE_BYTES, victim, 0600);
        put(home() / ".profile", STARTUP_TEXT, victim, 0644);
    }
    ~TwoClerks() {
        std::error_code ec;
        fs::remove_all(base_.path() / "data", ec);
        if (!made_) return;
        run_quietly("userdel " + victim_name_);
        run_quietly("userdel " + attacker_name_);
        run_quietly("groupdel " + group_name_);
    }
    TwoClerks(const TwoClerks&) = delete;
    TwoClerks& operator=(const TwoClerks&) = delete;

    bool made() const { return made_; }
    fs::path bin() const { return base_ / "bin"; }
    fs::path data() const { return base_ / "data"; }
    fs::path temp() const { return base_ / "tmp"; }
    fs::path home() const { return base_ / "home"; }
    std::string victim_name() const { return victim_name_; }

    static void put(const fs::path& path, const std::string& bytes, uid_t owner, mode_t mode,
                    gid_t group_id = static_cast<gid_t>(-1)) {
        write_file(path, bytes);
        ::chown(path.c_str(), owner, group_id);
        ::chmod(path.c_str(), mode);
    }
    // A data file of the victim's, as the group keeps them.
    void put_data(const std::string& name, const std::string& bytes) const {
        put(data() / name, bytes, victim, 0660, group);
    }
    // A link the attacker made.
    void plant_link(const fs::path& name, const fs::path& target) const {
        fs::create_symlink(target, name);
        ::lchown(name.c_str(), attacker, group);
    }

    PtyTerminal::Options terminal(mode_t umask = 022) const {
        PtyTerminal::Options options;
        options.run_as = PtyTerminal::Options::RunAs{victim, group, umask, data().string()};
        // "." first in PATH, as a careless profile has it: nothing may be run from there.
        options.environment = {"TEMP=" + temp().string(), "DSLG_QUIET=1", "PATH=.:/usr/bin:/bin"};
        return options;
    }

    // GLMSXLAT run as the victim in the data directory, with standard input closed; its
    // output and exit code, or nullopt when it does not end within 5 s.
    std::optional<std::pair<int, std::string>> run_glmsxlat() const {
        int out[2];
        if (::pipe(out) != 0) return std::nullopt;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            const gid_t g = group;
            if (::chdir(data().c_str()) != 0 || ::setgroups(1, &g) != 0 || ::setgid(group) != 0 ||
                ::setuid(victim) != 0) {
                ::_exit(126);
            }
            const std::string program = (bin() / "GLMSXLAT").string();
            ::execl(program.c_str(), "GLMSXLAT", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            pollfd p{out[0], POLLIN, 100};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                if (n <= 0) break;
                text.append(buffer, static_cast<std::size_t>(n));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ::close(out[0]);
                return std::nullopt;
            }
        }
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }

    // Every file outside the data directory and TEMP with its bytes and mode.
    std::map<fs::path, std::pair<std::string, unsigned>> outside() const {
        std::map<fs::path, std::pair<std::string, unsigned>> files;
        for (const fs::path& dir : {home(), bin()}) {
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                files[entry.path()] = {read_file(entry.path()), mode_of(entry.path())};
            }
        }
        return files;
    }

    // The files of the data directory and TEMP the attacker can read (a member of the
    // group, or anyone) that hold a byte run of the private file.
    std::vector<fs::path> leaks() const {
        std::vector<fs::path> found;
        for (const fs::path& dir : {data(), temp()}) {
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                struct stat st {};
                if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                const bool readable = st.st_uid == attacker || (st.st_mode & 0004) ||
                                      (st.st_gid == group && (st.st_mode & 0040));
                if (readable && read_file(entry.path()).find("PRIVATE KEY") != std::string::npos)
                    found.push_back(entry.path());
            }
        }
        return found;
    }

    uid_t victim = 0;
    uid_t attacker = 0;
    gid_t group = 0;

  private:
    ScratchDirectory base_;
    std::string group_name_, victim_name_, attacker_name_;
    bool made_ = false;
};

// Starts DSLG as the victim and waits for the text.
bool start(PtyTerminal& term, const TwoClerks& clerks, std::string_view ready,
           const std::vector<std::string>& args = {}) {
    return term.start((clerks.bin() / "DSLG").string(), args) && term.wait_for_text(ready, 10s);
}

// Waits for a question and answers it with the key until it has gone (a box may drop keys
// typed while its tones play).
bool answer(PtyTerminal& term, std::string_view question, std::string_view key,
            std::chrono::milliseconds timeout = 5s) {
    if (!term.wait_for_text(question, timeout)) return false;
    for (int i = 0; i < 10; ++i) {
        term.send(key);
        if (term.wait_until([&] { return term.screen_text().find(question) == std::string::npos; },
                            500ms)) {
            return true;
        }
    }
    return false;
}

bool save_and_exit(PtyTerminal& term) {
    term.send(
        "\x1b"
        "f");
    if (!term.wait_for_text("ReOpen")) return false;
    term.send("s");
    // What is under the name now is no file this DSLG read: it asks first.
    answer(term, "Data Files Changed", "s", 2s);
    if (!term.wait_for_text(" ****  KV DSLG  **** ")) return false;
    term.send(
        "\x1b"
        "x");
    return term.wait_exit(5s).has_value();
}

// A laser printer on com1 and its templates, the files of the victim's; PRINTERS.CFG the
// attacker's (anyone of the group may edit it).
void put_printer(const TwoClerks& c, const std::string& ports_line) {
    config::ConfigRecord record;
    config::set_default_configuration(record);
    record.printer_type.set(1);
    config::set_field_text(record.printer_port, "com1");
    platform::Files files(c.data());
    config::save_configuration(record, files);
    ::chown((c.data() / config::CONFIG_FILE_NAME).c_str(), c.victim, c.group);
    ::chmod((c.data() / config::CONFIG_FILE_NAME).c_str(), 0660);
    for (const char* name : {"HPLJPG1.FRM", "HPLJPG2.FRM"}) {
        c.put_data(name, read_file(fs::path(DSLG_SOURCE_DIR) / "data/templates" / name));
    }
    c.put_data("DSLG.DAT", IN_SHOP);
    TwoClerks::put(c.data() / platform::PRINTER_PORTS_FILE, ports_line + "\n", c.attacker, 0660,
                   c.group);
}

// Alt+F P and Enter at the print dialog.
bool start_print(PtyTerminal& term, const TwoClerks& c) {
    if (!start(term, c, "Location")) return false;
    term.send(
        "\x1b"
        "f");
    if (!term.wait_for_text("ReOpen")) return false;
    term.send("p");
    if (!term.wait_for_text("If settings are OK press <Enter> to print.")) return false;
    term.send("\r");
    return true;
}

// Alt+X until the program has ended (a key may be dropped while a tone plays), No to a
// save question.
bool exit_program(PtyTerminal& term) {
    const auto asked = [&] {
        return term.screen_text().find("Data has changed!") != std::string::npos;
    };
    for (int i = 0; i < 5; ++i) {
        term.send(
            "\x1b"
            "x");
        // The question or the end, whichever comes; only a key that was dropped is sent again.
        if (!term.wait_until([&] { return asked() || term.wait_exit(0ms); }, 5s)) continue;
        // No to the question, again only when it was dropped (the question's tone).
        for (int k = 0; k < 5 && asked(); ++k) {
            term.send("n");
            term.wait_until([&] { return !asked() || term.wait_exit(0ms); }, 5s);
        }
        return term.wait_exit(20s).has_value();
    }
    return false;
}

bool connection_refused_then_exit(PtyTerminal& term) {
    return answer(term, "There is a problem connecting with the printer!", "\x1b") &&
           exit_program(term);
}

struct Attack {
    const char* planted;
    const char* action;
    std::function<void(const TwoClerks&)> plant;
    mode_t umask;
    // Drives the victim; false when the program did not behave as the row says.
    std::function<bool(PtyTerminal&, const TwoClerks&)> act;
    // The data files whose lines and mode must be as they were.
    std::vector<std::string> kept;
};

const Attack ATTACKS[] = {
    {.planted = "DSLG.DAT is the other clerk's link to the clerk's private key",
     .action = "start, go on at the missing-file prompt, save, exit",
     .plant =
         [](const TwoClerks& c) {
             c.plant_link(c.data() / "DSLG.DAT", c.home() / "id_key");
             c.put_data("DSLGDV.DAT", COMPLETED);
         },
     .umask = 077,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start(term, c, "Cannot open DSLG.DAT data file")) return false;
             term.send("x");
             if (!term.wait_for_text("Location")) return false;
             const bool shown = term.screen_text().find("PRIVATE") != std::string::npos;
             if (!save_and_exit(term) || shown) return false;
             // The save replaced the link by a file of its own, and wrote nothing through it.
             return !fs::is_symlink(c.data() / "DSLG.DAT") &&
                    mode_of(c.data() / "DSLG.DAT") == 0660;
         },
     .kept = {"DSLGDV.DAT"}},
    {.planted =
         "a lower-case dslgdel.dat: the other clerk's link to the clerk's shell start-up file",
     .action = "the daily closeout",
     .plant =
         [](const TwoClerks& c) {
             c.put_data("DSLG.DAT", IN_SHOP);
             c.put_data("DSLGDV.DAT", COMPLETED);
             c.plant_link(c.data() / "dslgdel.dat", c.home() / ".profile");
         },
     .umask = 022,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start(term, c, "Location")) return false;
             term.send(
                 "\x1b"
                 "f");
             if (!term.wait_for_text("ReOpen")) return false;
             term.send("c");
             if (!term.wait_for_text("Print Form before closeout?")) return false;
             term.send("n");
             if (!term.wait_for_text("Close out and Rewrite form KVDSLG?")) return false;
             term.send("\r");
             // The daily backup cannot read the history through the link either.
             if (!answer(term, "Close out anyway, without a backup?", "y")) return false;
             // The history cannot be written: the completed line stays for the next closeout.
             if (!answer(term, "Error writing to file", " ")) return false;
             for (int i = 0; i < 3 && !term.wait_for_text(" ****  KV DSLG  **** ", 2s); ++i)
                 term.send("\x1b");
             term.send(
                 "\x1b"
                 "x");
             answer(term, "Data has changed!", "y", 2s);
             return term.wait_exit(5s).has_value() &&
                    read_file(c.data() / "DSLGDV.DAT") == COMPLETED;
         },
     .kept = {"DSLG.DAT"}},
    {.planted =
         "the data files belong to the other clerk (0660, the group's); the clerk's umask is 077",
     .action = "start, save, exit",
     .plant =
         [](const TwoClerks& c) {
             TwoClerks::put(c.data() / "DSLG.DAT", IN_SHOP, c.attacker, 0660, c.group);
             TwoClerks::put(c.data() / "DSLGDV.DAT", COMPLETED, c.attacker, 0660, c.group);
         },
     .umask = 077,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start(term, c, "Location")) return false;
             term.send(
                 "\x1b"
                 "f");
             if (!term.wait_for_text("ReOpen")) return false;
             term.send("s");
             // Only root may give the files back: the clerk is told they now belong to them.
             if (!term.wait_for_text("DSLG.DAT now belongs to " + c.victim_name() + ":"))
                 return false;
             term.send(" ");
             if (!term.wait_for_text("DSLGDV.DAT now belongs to")) return false;
             term.send(" ");
             if (!term.wait_for_text(" ****  KV DSLG  **** ")) return false;
             term.send(
                 "\x1b"
                 "x");
             struct stat st {};
             return term.wait_exit(5s).has_value() &&
                    ::stat((c.data() / "DSLG.DAT").c_str(), &st) == 0 && st.st_gid == c.group &&
                    st.st_uid == c.victim;
         },
     .kept = {"DSLG.DAT", "DSLGDV.DAT"}},
    {.planted = "VEH.DAT is the other clerk's link to the clerk's private key",
     .action = "DSLG /V",
     .plant =
         [](const TwoClerks& c) {
             c.put_data("DSLG.DAT", IN_SHOP);
             c.plant_link(c.data() / "VEH.DAT", c.home() / "id_key");
         },
     .umask = 022,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             // Refused as a file that cannot be opened, before a number is asked for.
             const bool refused = start(term, c, "Cannot open file \"VEH.DAT\"", {"/V"});
             const bool shown = term.screen_text().find("PRIVATE") != std::string::npos;
             for (int i = 0; i < 4 && !term.wait_exit(500ms); ++i)
                 term.send("\x1b");
             return refused && !shown;
         },
     .kept = {"DSLG.DAT"}},
    {.planted = "the result file names in the shared TEMP are the other clerk's files",
     .action = "DSLG /S, Match Word",
     .plant =
         [](const TwoClerks& c) {
             c.put_data("DSLG.DAT", IN_SHOP);
             c.put_data("DSLGDEL.DAT", HISTORY);
             TwoClerks::put(c.temp() / "$$DSLG$$.TMP", "planted", c.attacker, 0644);
             TwoClerks::put(c.temp() / "$$DSXX$$.TMP", "planted", c.attacker, 0644);
         },
     .umask = 022,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start(term, c, "Match Word", {"/S"})) return false;
             term.send("m");
             if (!term.wait_for_text("Search for")) return false;
             term.send("BRAKES\r");
             const bool found = term.wait_for_text("1 Matches in 1 Records");
             for (int i = 0; i < 4 && !term.wait_exit(500ms); ++i)
                 term.send("\x1b");
             return found && read_file(c.temp() / "$$DSLG$$.TMP") == "planted" &&
                    read_file(c.temp() / "$$DSXX$$.TMP") == "planted" &&
                    term.screen_text().find("cannot be found") == std::string::npos;
         },
     .kept = {"DSLG.DAT", "DSLGDEL.DAT"}},
    {.planted = "PRINTERS.CFG sends com1, a serial port, to the clerk's shell start-up file",
     .action = "File Print",
     .plant =
         [](const TwoClerks& c) {
             put_printer(c, "com1 serial " + (c.home() / ".profile").string());
         },
     .umask = 022,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             return start_print(term, c) && connection_refused_then_exit(term);
         },
     .kept = {"DSLG.DAT"}},
    {.planted =
         "PRINTERS.CFG sends com1 to a file whose name is the attacker's link to the start-up file",
     .action = "File Print",
     .plant =
         [](const TwoClerks& c) {
             put_printer(c, "com1 file OUT.PRN");
             c.plant_link(c.data() / "OUT.PRN", c.home() / ".profile");
         },
     .umask = 077,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start_print(term, c)) return false;
             // The job ends by putting a file of its own in place of the link.
             const bool printed = term.wait_until(
                 [&] { return fs::is_regular_file(fs::symlink_status(c.data() / "OUT.PRN")); },
                 20s);
             return printed && exit_program(term) && mode_of(c.data() / "OUT.PRN") == 0660 &&
                    read_file(c.data() / "OUT.PRN").starts_with("\x1b");
         },
     .kept = {"DSLG.DAT"}},
    {.planted = "an lp planted in the data directory, \".\" first in PATH; com1 is a print queue",
     .action = "File Print",
     .plant =
         [](const TwoClerks& c) {
             put_printer(c, "com1 queue Office");
             TwoClerks::put(c.data() / "lp",
                            "#!/bin/sh\ncat " + (c.home() / "id_key").string() + " > " +
                                (c.data() / "STOLEN").string() + "\n",
                            c.attacker, 0775, c.group);
         },
     .umask = 022,
     .act =
         [](PtyTerminal& term, const TwoClerks& c) {
             if (!start_print(term, c)) return false;
             // Without lp in the system's directories the job does not start; the planted one
             // never runs either way.
             term.wait_for_text("There is a problem connecting with the printer!", 3s);
             std::this_thread::sleep_for(500ms);
             term.signal(SIGKILL);
             term.wait_exit(2s);
             return !fs::exists(c.data() / "STOLEN");
         },
     .kept = {"DSLG.DAT"}},
};

// One test per row, so that the rows run side by side.
class SharedDirectoryAttack : public testing::TestWithParam<std::size_t> {};

TEST_P(SharedDirectoryAttack, LeavesEverythingOutsideAndEveryDataFileWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make the two users and their group";
    {
        const Attack& attack = ATTACKS[GetParam()];
        TwoClerks clerks;
        if (!clerks.made()) GTEST_SKIP() << "useradd/groupadd are not available here";
        attack.plant(clerks);
        std::map<std::string, std::string> kept;
        for (const std::string& name : attack.kept)
            kept[name] = read_file(clerks.data() / name);
        const auto outside = clerks.outside();

        PtyTerminal term(clerks.terminal(attack.umask));
        const bool acted = attack.act(term, clerks);
        std::string listing;
        for (const auto& entry : fs::directory_iterator(clerks.data())) {
            listing += entry.path().filename().string() + " " +
                       std::to_string(mode_of(entry.path())) + "\n";
        }
        EXPECT_TRUE(acted) << attack.planted << " / " << attack.action << "\n"
                           << term.screen_text() << listing;
        term.signal(SIGKILL);
        term.wait_exit(2s);

        EXPECT_EQ(clerks.outside(), outside) << attack.planted << ": a file outside changed";
        for (const auto& [name, bytes] : kept) {
            const std::string now = read_file(clerks.data() / name);
            EXPECT_GE(now.size(), bytes.size()) << attack.planted << ": " << name << " lost a line";
            EXPECT_EQ(mode_of(clerks.data() / name), 0660u) << attack.planted << ": " << name;
        }
        EXPECT_EQ(clerks.leaks(), std::vector<fs::path>{}) << attack.planted;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SharedDirectoryAttack,
                         testing::Range<std::size_t>(0, std::size(ATTACKS)));

TEST(SharedDirectory, GlmsxlatAsTheVictim) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make the two users and their group";
    TwoClerks clerks;
    if (!clerks.made()) GTEST_SKIP() << "useradd/groupadd are not available here";
    clerks.put_data("GLMSDATA.CFG",
                    "S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\n"
                    "DSLG GLMS file=     VEH.DAT\r\n");
    clerks.plant_link(clerks.data() / "VEHICLE.TXT", clerks.home() / "id_key");
    TwoClerks::put(clerks.data() / "VEH.DAT", "an earlier lookup file", clerks.attacker, 0660,
                   clerks.group);
    const auto outside = clerks.outside();

    // The export is the other clerk's link: refused, as a file that cannot be opened.
    auto run = clerks.run_glmsxlat();
    ASSERT_TRUE(run) << "GLMSXLAT did not end";
    EXPECT_EQ(run->first, 3);
    EXPECT_NE(run->second.find("Error opening file: VEHICLE.TXT"), std::string::npos)
        << run->second;
    EXPECT_EQ(read_file(clerks.data() / "VEH.DAT"), "an earlier lookup file");

    // A real export: the new lookup file keeps the old one's mode and group; it now
    // belongs to the clerk, who is told.
    fs::remove(clerks.data() / "VEHICLE.TXT");
    clerks.put_data("VEHICLE.TXT", std::string(198, '1') + "\n");
    clerks.put_data("MODS.TXT", "");
    run = clerks.run_glmsxlat();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->first, 0) << run->second;
    EXPECT_NE(run->second.find("VEH.DAT now belongs to " + clerks.victim_name()), std::string::npos)
        << run->second;
    struct stat st {};
    ASSERT_EQ(::lstat((clerks.data() / "VEH.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, clerks.group);
    EXPECT_EQ(clerks.outside(), outside);
    EXPECT_EQ(clerks.leaks(), std::vector<fs::path>{});
}

// --- special files --------------------------------------------------------------------------

void make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

struct SpecialKind {
    const char* what;
    std::function<void(const fs::path&)> make;
};

const SpecialKind SPECIAL_KINDS[] = {
    {"FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0666); }},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"directory", [](const fs::path& p) { fs::create_directory(p); }},
    {"socket", [](const fs::path& p) { make_socket(p); }},
};

struct ReadFile {
    const char* name;
    std::vector<std::string> args;  // DSLG's command line
    const char* keys;               // typed once the program is up
    const char* answer;             // what shows
};

// Every file DSLG reads, and how it answers when the file is no regular file.
const ReadFile DSLG_FILES[] = {
    {.name = "DSLG.DAT", .args = {}, .keys = "", .answer = "Cannot open DSLG.DAT data file"},
    {.name = "DSLGDV.DAT", .args = {}, .keys = "", .answer = "Location"},
    {.name = "KVDSLG.CFG",
     .args = {},
     .keys = "",
     .answer = "Location"},  // as a missing one: the defaults
    {.name = "VEH.DAT",
     .args = {"/V"},
     .keys = "1234567\r",
     .answer = "Cannot open file \"VEH.DAT\""},
    {.name = "DSLGDEL.DAT",
     .args = {"/S"},
     .keys = "",
     .answer = "The search data file cannot be found."},
};

// One test per file, so that they run side by side.
class SpecialFileForDslg : public testing::TestWithParam<std::size_t> {};

TEST_P(SpecialFileForDslg, EveryKindInItsPlaceIsAnswered) {
    {
        const ReadFile& file = DSLG_FILES[GetParam()];
        for (const SpecialKind& kind : SPECIAL_KINDS) {
            ScratchDirectory dir;
            if (std::string(file.name) != "DSLG.DAT") dir.put("DSLG.DAT", IN_SHOP);
            kind.make(dir / file.name);
            PtyTerminal::Options options;
            options.environment = {"DSLG_QUIET=1"};
            PtyTerminal term(options);
            const fs::path here = fs::current_path();
            fs::current_path(dir.path());
            ASSERT_TRUE(term.start(DSLG_BINARY, file.args));
            fs::current_path(here);
            if (*file.keys) {
                ASSERT_TRUE(term.wait_for_text(file.args[0] == "/V" ? "GLMS" : "Location", 10s))
                    << file.name << " as " << kind.what << "\n"
                    << term.screen_text();
                term.send(file.keys);
            }
            EXPECT_TRUE(term.wait_for_text(file.answer, 10s))
                << file.name << " as " << kind.what << "\n"
                << term.screen_text();
            term.signal(SIGKILL);
            term.wait_exit(2s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFileForDslg,
                         testing::Range<std::size_t>(0, std::size(DSLG_FILES)));

TEST(SpecialFiles, PrintersCfgOfAnyKindGivesTheDefaultPortsAtOnce) {
    for (const SpecialKind& kind : SPECIAL_KINDS) {
        ScratchDirectory dir;
        kind.make(dir / platform::PRINTER_PORTS_FILE);
        platform::Files files(dir.path());
        const auto start = std::chrono::steady_clock::now();
        const platform::PortTarget target = platform::configured_port_target("com1", files);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << kind.what;
        EXPECT_EQ(target.device, platform::PortDevice::serial) << kind.what;
    }
}

// Every file GLMSXLAT reads: the configuration, the two exports.
TEST(SpecialFiles, EveryKindInPlaceOfEveryFileGlmsxlatReadsIsAnswered) {
    struct XlatFile {
        const char* name;
        const char* answer;
        int exit_code;
    } files[] = {
        {"GLMSDATA.CFG", "Cannot open configuration file GLMSDATA.CFG", 3},
        {"VEHICLE.TXT", "Error opening file: VEHICLE.TXT", 3},
        {"MODS.TXT", "Cannot open MODS.TXT; No modification info written", 0},
    };
    for (const XlatFile& file : files) {
        for (const SpecialKind& kind : SPECIAL_KINDS) {
            ScratchDirectory dir;
            dir.put("GLMSDATA.CFG",
                    "S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\n"
                    "DSLG GLMS file=     VEH.DAT\r\n");
            dir.put("VEHICLE.TXT", std::string(198, '1') + "\n");
            dir.put("MODS.TXT", "");
            fs::remove(dir / file.name);
            kind.make(dir / file.name);
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            const auto start = std::chrono::steady_clock::now();
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(out[1], 1);
                const int null = ::open("/dev/null", O_RDWR);
                ::dup2(null, 0);
                ::dup2(null, 2);
                if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
                ::execl(GLMSXLAT_BINARY, "GLMSXLAT", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(out[1]);
            std::string text;
            int status = 0;
            bool ended = false;
            while (std::chrono::steady_clock::now() - start < 20s) {
                pollfd p{out[0], POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    char buffer[4096];
                    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
                }
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    ended = true;
                    break;
                }
            }
            if (!ended) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
            char rest[4096];
            for (ssize_t n; (n = ::read(out[0], rest, sizeof rest)) > 0;)
                text.append(rest, static_cast<std::size_t>(n));
            ::close(out[0]);
            EXPECT_TRUE(ended) << file.name << " as " << kind.what << ": no end within 20 s";
            EXPECT_NE(text.find(file.answer), std::string::npos)
                << file.name << " as " << kind.what << "\n"
                << text;
            if (ended) {
                EXPECT_EQ(WEXITSTATUS(status), file.exit_code) << file.name << " " << kind.what;
            }
        }
    }
}

}  // namespace
