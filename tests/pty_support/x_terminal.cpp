/*
 * Runs a command in a terminal emulator on a private Xvfb server and drives both through short
 * command-line tools, each started by run(). The constructor checks the tools, makes a scratch
 * directory and calls start(), which measures the window and then lets the waiting command go.
 * From there shell, emulator and harness talk through files in that directory: the shell's pid, a
 * go file, screen dumps and the exit status. Key methods send X events, while the reading methods
 * poll, since the emulator answers in its own time. Later calls rely on the window id and cell
 * size that start() stored.
 */
#include "pty_support/x_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Ordered by terminal colour number, so 1 is red and 4 is blue. The strings go unchanged into both
// emulators' settings, and vga_colour() parses the same ones, so what a test expects and what is
// painted share one table.
constexpr std::array<const char*, 16> VGA = {
    "#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA", "#00AAAA", "#AAAAAA",
    "#555555", "#FF5555", "#55FF55", "#FFFF55", "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"};

// Looks for an executable in each directory of PATH; empty entries are skipped.
bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The environment of the programs the harness starts: this one's, without what would
// tell them they run inside another terminal or session, plus the settings given.
std::vector<std::string> child_environment(const std::vector<std::string>& settings) {
    // Each name ends in "=" so that only the whole name matches: "TMUX=" drops TMUX but leaves
    // TMUX_PANE.
    static const std::array<std::string_view, 12> dropped = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "COLORTERM=",       "TERM_PROGRAM=",
        "TMUX=",    "KITTY_WINDOW_ID=", "KITTY_LISTEN_ON=", "KITTY_PID=",
        "STY=",     "XTERM_VERSION=",   "WT_SESSION=",      "DSLG_COLORS="};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // The locale variables go as a group, so the LC_ALL added below is the only one and the
        // programs use UTF-8 whatever the locale of the machine.
        bool drop = entry.starts_with("LC_") || entry.starts_with("LANG=");
        for (const auto d : dropped)
            drop = drop || entry.starts_with(d);
        if (!drop) env.emplace_back(entry);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

// Builds the null-terminated pointer array that exec needs. The pointers lead into the strings
// themselves, so `strings` must outlive the result and stay unchanged while it is used.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program in a process group of its own; `keep_fd` stays open in it. -1 when
// it cannot be started.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int keep_fd = -1,
            int stdout_fd = -1) {
    // Both arrays are built before the fork: in the child of a process with several threads,
    // allocating memory could block on a lock that another thread held.
    std::vector<char*> args = c_strings(argv);
    std::vector<char*> envp = c_strings(env);
    const pid_t pid = ::fork();
    // The parent leaves here, with -1 if the fork failed. A program that cannot be executed still
    // yields a pid and shows only later, as exit status 127. The child goes on into its own group,
    // which lets stop() and run() signal it together with its helpers.
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    // A descriptor made by dup2 does not inherit close-on-exec, so the copy on 1 survives the exec
    // even though run() opens its pipe with O_CLOEXEC.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(stdout_fd >= 0 ? stdout_fd : null, 1);
    ::dup2(null, 2);
    // Cleared in the child only, so the descriptor stays closed in other programs the harness
    // starts. It keeps its number, which the program may have been given as an argument.
    if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
}

// Ends a process group started by spawn(): asked first, forced after a moment.
void stop(pid_t pid) {
    // The guard matters because of the minus sign below: 0 would signal the harness's own group,
    // and -1 would turn into process 1.
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    // 100 rounds of 20 ms give the program about two seconds to end by itself.
    for (int i = 0; i < 100; ++i) {
        // This also reaps the process, so no zombie is left and the pid must not be used
        // afterwards.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Runs a short program to its end and returns what it wrote to standard output;
// nullopt when it fails or takes longer than `timeout`.
std::optional<std::string> run(const std::vector<std::string>& argv,
                               const std::vector<std::string>& env,
                               std::chrono::milliseconds timeout = 10s) {
    int out[2];
    // With O_CLOEXEC no other child started meanwhile keeps the write end open, which would hold
    // back the end of file the loop below waits for.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    // The parent's copy of the write end is closed right after this; while it was open, read()
    // would never report the end of the output.
    const pid_t pid = spawn(argv, env, -1, out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto deadline = Clock::now() + timeout;
    bool timed_out = false;
    // The deadline covers the whole run and not each read: with 10 s allowed and output arriving
    // after 4 s, the next poll waits 6 s at most.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Less than a millisecond rounds down to 0 and counts as timed out, so poll() never gets a
        // negative timeout, which would mean waiting for ever.
        if (left <= 0ms) {
            timed_out = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupting signal leads back to the top, where the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // The whole group is killed, so helpers of the program end too; the partial output is dropped.
    if (timed_out) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Output counts only with exit status 0; a program ended by a signal gives nullopt however
    // much it wrote.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// A file that is missing or cannot be opened reads as an empty string, so callers can poll for one
// that another process has yet to write.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The code points of UTF-8 text that are not ASCII, each once.
std::u32string beyond_ascii(std::string_view utf8) {
    std::u32string found;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence: 0xC3 starts two bytes, 0xE2 three, 0xF0
        // four. The text is expected to be well-formed UTF-8.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end of the text is left out, so the inner loop cannot read
        // past it.
        if (length > 1 && i + length <= utf8.size()) {
            // The shifted mask keeps the payload bits of the lead byte. For "ü", C3 BC: 0xC3 &
            // 0x1F is 3, then 3 << 6 | 0x3C gives 0xFC.
            char32_t cp = lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            if (found.find(cp) == std::u32string::npos) found.push_back(cp);
        }
        i += length;
    }
    return found;
}

// The keymap `xkb` (xkbcomp's text) with each of `letters` on a key of its own: keys that
// the keycodes name but nothing else in the keymap uses. Empty when too few are spare.
std::string keymap_with_letters(const std::string& xkb, const std::u32string& letters) {
    const std::size_t codes = xkb.find("xkb_keycodes");
    const std::size_t symbols = xkb.find("xkb_symbols");
    if (codes == std::string::npos || symbols == std::string::npos) return {};
    // A section ends at the first "};" that starts a line; indented closings inside it do not
    // match.
    const std::size_t codes_end = xkb.find("\n};", codes);
    const std::size_t symbols_end = xkb.find("\n};", symbols);
    if (codes_end == std::string::npos || symbols_end == std::string::npos) return {};
    const std::string keycodes = xkb.substr(codes, codes_end - codes);
    const std::string symbol_text = xkb.substr(symbols, symbols_end - symbols);

    static const std::regex name(R"(<([^>]+)>)");
    std::set<std::string> used;
    const auto collect = [&](const std::string& text) {
        for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
            used.insert((*it)[1]);
    };
    collect(symbol_text);
    // "<NAME> = 93;" names a key; "alias <A> = <B>;" gives it a second name.
    static const std::regex keycode(R"(\s*<([^>]+)>\s*=\s*\d+\s*;\s*)");
    std::vector<std::string> named;
    std::stringstream lines(keycodes);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Both names of an alias count as used, because the symbols may mention the key by either
        // one. A key with an alias is therefore never taken as spare.
        if (line.find("alias") != std::string::npos)
            collect(line);
        else if (std::regex_match(line, m, keycode))
            named.push_back(m[1]);
    }

    std::string added;
    std::size_t next = 0;
    for (const std::string& key : named) {
        if (next == letters.size()) break;
        if (used.count(key)) continue;
        char keysym[16];
        // X accepts a Unicode keysym by its code point, so "ü" becomes U00FC. The key gets a
        // single level and types the letter without Shift.
        std::snprintf(keysym, sizeof keysym, "U%04X", static_cast<unsigned>(letters[next++]));
        added += "    key <" + key + "> { [ " + keysym + " ] };\n";
    }
    // All or nothing: with too few spare keys no partly extended keymap is returned.
    if (next < letters.size()) return {};
    // symbols_end is the newline before "};", so cutting one character later puts the new entries
    // on lines of their own, just inside the section.
    return xkb.substr(0, symbols_end + 1) + added + xkb.substr(symbols_end + 1);
}

// Returns exactly `rows` strings: surplus lines are cut and missing ones are empty, so callers can
// index by row without checking the length.
std::vector<std::string> split_rows(const std::string& text, int rows) {
    std::vector<std::string> out;
    std::stringstream lines(text);
    for (std::string line; static_cast<int>(out.size()) < rows && std::getline(lines, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        out.push_back(line);
    }
    out.resize(static_cast<std::size_t>(rows));
    return out;
}

// A path as Wine's programs name it (drive Z: is the root).
std::string windows_path(const std::filesystem::path& path) {
    // /tmp/a/screen becomes Z:\tmp\a\screen.
    std::string out = "Z:" + std::filesystem::absolute(path).string();
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// The shell script in the terminal: its pid, a wait until the harness has the window
// (so the command starts in a terminal that is up and focused), then the command in its
// directory and its exit status; afterwards it sleeps so the window stays open.
constexpr const char* SHELL_SCRIPT =
    "echo $$ > \"$1\"; status=$2; while [ ! -e \"$status.go\" ]; do sleep 0.05; done; "
    "cd \"$3\" || exit 1; shift 3; \"$@\"; "
    "echo $? > \"$status.part\"; mv \"$status.part\" \"$status\"; exec sleep 86400";

}  // namespace

// The result is also the program name that the constructor looks up in PATH, so it must stay the
// name of the executable.
const char* emulator_name(Emulator emulator) {
    switch (emulator) {
        case Emulator::xterm:
            return "xterm";
        case Emulator::kitty:
            return "kitty";
        case Emulator::wineconsole:
            break;
    }
    return "wineconsole";
}

// An index outside 0 to 15, negative ones included, throws std::out_of_range from at().
Rgb vga_colour(int index) {
    const char* hex = VGA.at(static_cast<std::size_t>(index));
    const unsigned long v = std::strtoul(hex + 1, nullptr, 16);
    // The narrowing casts keep the low byte: 0xAA5500 gives 0xAA, then 0xAA55 cut to 0x55, then
    // 0x00.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

XServer::XServer() {
    if (!installed("Xvfb")) {
        failure_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failure_ = "no pipe for Xvfb";
        return;
    }
    // With -displayfd the server picks a free display number itself and writes it to the pipe once
    // it is ready, so servers running side by side do not collide. -noreset keeps its state when
    // the last client disconnects.
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                  "-nolisten", "tcp", "-noreset"},
                 child_environment({}), fds[1]);
    ::close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + 20s;
    // The number is complete only with its newline and may arrive in pieces. Polling for 100 ms at
    // a time keeps the deadline in force, and an Xvfb that exits early ends the loop by end of
    // file.
    while (pid_ > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        failure_ = "no X server could be started (Xvfb did not report a display)";
        stop(pid_);
        // Keeps the destructor from signalling a process that has already been reaped.
        pid_ = -1;
        return;
    }
    number.erase(number.find('\n'));
    display_ = ":" + number;
}

XServer::~XServer() {
    stop(pid_);
}

// columns_ and rows_ are read from options_ after the move, which works because the class declares
// options_ before them. server_ is a member too, so Xvfb has been tried before the checks in the
// body run.
XTerminal::XTerminal(Emulator emulator, std::vector<std::string> command, Options options)
    : emulator_(emulator),
      options_(std::move(options)),
      columns_(options_.columns),
      rows_(options_.rows) {
    std::vector<std::string> tools = {"xdotool", emulator_name(emulator)};
    // Wine tests can read text and attributes without ImageMagick, so its absence does not skip
    // them.
    if (emulator != Emulator::wineconsole) tools.emplace_back("import");  // screenshots
    for (const std::string& tool : tools)
        if (!installed(tool)) {
            skip_reason_ = tool + " is not installed";
            return;
        }
    if (!server_.failure().empty()) {
        skip_reason_ = server_.failure();
        return;
    }
    // mkdtemp() replaces the X's in place, so `pattern` holds the real directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "dslg-x-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        skip_reason_ = "cannot make a scratch directory";
        return;
    }
    work_ = pattern;
    // After a failed start the reason also makes screen_rows() and screenshot() return nothing;
    // processes already running are left to the destructor.
    if (!start(command) && skip_reason_.empty())
        skip_reason_ = std::string(emulator_name(emulator)) + " did not open its window";
}

// The body runs before server_ is destroyed, so the emulator is stopped while its X server is
// still there.
XTerminal::~XTerminal() {
    // The terminal gives the shell a session of its own, which stop(pid_) does not reach. The
    // shell ends in `exec sleep`, so its pid stays the same after the command has finished.
    if (shell_pid_ > 0) ::kill(-shell_pid_, SIGKILL);
    stop(pid_);
    // With an error code remove_all() reports failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!work_.empty()) std::filesystem::remove_all(work_, ec);
}

std::vector<std::string> XTerminal::emulator_arguments(
    const std::vector<std::string>& command) const {
    std::vector<std::string> args;
    const std::string size = std::to_string(options_.font_size);
    if (emulator_ == Emulator::wineconsole) {
        // The shell runs outside the window; Wine's console opens with the program.
        args = {"/bin/sh"};
    } else if (emulator_ == Emulator::xterm) {
        // "-b 0" removes the inner border, so dividing the window size by the columns gives whole
        // cells. The print settings and the F12 binding belong to xterm_dump(), which looks for
        // files whose names start with "dump".
        args = {"xterm",
                "-b",
                "0",
                "-fa",
                "DejaVu Sans Mono",
                "-fs",
                size,
                "-geometry",
                std::to_string(columns_) + "x" + std::to_string(rows_) + "+0+0",
                "-u8",
                "-xrm",
                "XTerm*printFileImmediate: " + (work_ / "dump").string(),
                "-xrm",
                "XTerm*printOptsImmediate: 1",
                "-xrm",
                "XTerm*printModeImmediate: 0",
                "-xrm",
                "XTerm*VT100.translations: #override Ctrl Shift Alt <Key>F12: print-immediate()"};
        if (options_.vga_palette) {
            args.insert(args.end(), {"-bg", VGA[0], "-fg", VGA[7]});
            for (int i = 0; i < 16; ++i)
                args.insert(args.end(),
                            {"-xrm", "XTerm*color" + std::to_string(i) + ": " + VGA[i]});
        }
        // xterm takes everything after -e as the program to run, so its own options must all come
        // before this.
        args.insert(args.end(), {"-e", "/bin/sh"});
    } else {
        // The "c" suffix gives the window size in cells. Remote control and the socket are what
        // kitty_text() talks to, and a cursor that does not blink keeps screenshots steady.
        args = {"kitty",
                "--config",
                "NONE",
                "-o",
                "allow_remote_control=yes",
                "--listen-on",
                "unix:" + (work_ / "kitty.sock").string(),
                "-o",
                "font_family=DejaVu Sans Mono",
                "-o",
                "font_size=" + size,
                "-o",
                "window_padding_width=0",
                "-o",
                "remember_window_size=no",
                "-o",
                "initial_window_width=" + std::to_string(columns_) + "c",
                "-o",
                "initial_window_height=" + std::to_string(rows_) + "c",
                "-o",
                "cursor_blink_interval=0",
                "-o",
                "enable_audio_bell=no",
                "-o",
                "shell_integration=disabled",
                "-o",
                "linux_display_server=x11",
                "-o",
                "confirm_os_window_close=0"};
        if (options_.vga_palette) {
            args.insert(args.end(), {"-o", std::string("background=") + VGA[0], "-o",
                                     std::string("foreground=") + VGA[7]});
            for (int i = 0; i < 16; ++i)
                args.insert(args.end(), {"-o", "color" + std::to_string(i) + "=" + VGA[i]});
        }
        args.emplace_back("/bin/sh");
    }
    const std::string directory = options_.directory.empty()
                                      ? std::filesystem::current_path().string()
                                      : options_.directory.string();
    // After -c and the script, "sh" is $0, then come $1 the pid file, $2 the status file and $3
    // the directory. The script derives the go file from $2 and renames a finished ".part" file to
    // it, so wait_exit() never reads a half-written status. The rest starts with "env", which sets
    // the test's variables after the emulator set its own.
    args.insert(args.end(), {"-c", SHELL_SCRIPT, "sh", (work_ / "shell.pid").string(),
                             (work_ / "status").string(), directory, "env"});
    args.insert(args.end(), options_.environment.begin(), options_.environment.end());
    // Only the program's path is converted; its arguments are passed on as given. The host's
    // second argument is the file that console_copy() reads.
    if (emulator_ == Emulator::wineconsole && !command.empty()) {
        // The console host starts the program by its Windows name.
        args.insert(args.end(), {"wineconsole", options_.console_host.string(),
                                 windows_path(work_ / "screen"), windows_path(command[0])});
        args.insert(args.end(), command.begin() + 1, command.end());
        return args;
    }
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

bool XTerminal::start(const std::vector<std::string>& command) {
    std::vector<std::string> settings = {"DISPLAY=" + server_.display()};
    if (emulator_ == Emulator::kitty) settings.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
    const bool wine = emulator_ == Emulator::wineconsole;
    // Wine's console window opens with the program: the shell need not wait for it.
    if (wine) std::ofstream(work_ / "status.go").flush();
    pid_ = spawn(emulator_arguments(command), child_environment(settings));
    if (pid_ < 0) return false;
    // Wine starts slowly the first time it runs in a prefix.
    const auto deadline = Clock::now() + (wine ? 90s : 30s);
    // Polls for a visible window while watching the process, so an emulator that exits at once
    // fails the start without using up the deadline.
    while (Clock::now() < deadline && window_.empty()) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // waitpid() has reaped the process; its number may be reused, so the destructor must
            // not signal it.
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(100ms);
        // The window is Wine's, not the shell's; the X server is this terminal's alone.
        const auto found =
            wine ? xdotool({"search", "--onlyvisible", "--name", "."})
                 : xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid_)});
        // If several windows match, the first one is taken.
        if (found && !found->empty()) window_ = found->substr(0, found->find('\n'));
    }
    if (window_.empty()) return false;
    while (Clock::now() < deadline && shell_pid_ <= 0) {
        const std::string pid = read_file(work_ / "shell.pid");
        // The shell creates the file before it writes to it, so an empty read means the pid is not
        // there yet.
        if (!pid.empty()) shell_pid_ = std::atoi(pid.c_str());
        std::this_thread::sleep_for(50ms);
    }
    const auto geometry = xdotool({"getwindowgeometry", "--shell", window_});
    if (!geometry) return false;
    int width = 0;
    int height = 0;
    std::sscanf(geometry->c_str() + geometry->find("WIDTH="), "WIDTH=%d", &width);
    std::sscanf(geometry->c_str() + geometry->find("HEIGHT="), "HEIGHT=%d", &height);
    // A window of 800 by 425 pixels with 80 by 25 cells gives cells of 10 by 17. resize()
    // multiplies by these values later.
    cell_width_ = width / columns_;
    cell_height_ = height / rows_;
    // The harness starts no window manager, so it gives the window the keyboard focus itself;
    // xdotool's keys go to whichever window has it.
    xdotool({"windowfocus", "--sync", window_});
    // The emulator answers before the command starts: its text can be read.
    while (Clock::now() < deadline && screen_rows().empty())
        std::this_thread::sleep_for(50ms);
    // Releases the waiting shell. For Wine the file already exists and this changes nothing.
    std::ofstream(work_ / "status.go").flush();
    return shell_pid_ > 0 && cell_width_ > 0 && cell_height_ > 0;
}

// A nullopt means that xdotool failed or ran into run()'s default timeout; the key methods ignore
// it.
std::optional<std::string> XTerminal::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, child_environment({"DISPLAY=" + server_.display()}));
}

std::vector<std::string> XTerminal::xterm_dump() {
    std::error_code ec;
    auto dumps = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(work_, ec))
            if (entry.path().filename().string().starts_with("dump")) found.push_back(entry.path());
        return found;
    };
    // Old dumps go first, so a file found below can only come from the key press that follows.
    for (const auto& old : dumps())
        std::filesystem::remove(old, ec);
    xdotool({"windowfocus", "--sync", window_});
    xdotool({"key", "ctrl+shift+alt+F12"});
    // The dump holds one line per row; one with fewer is still being written. A loaded
    // machine can take a while to run xterm at all: the bound is generous.
    const auto deadline = Clock::now() + 10s;
    std::string text;
    while (Clock::now() < deadline) {
        const auto found = dumps();
        if (!found.empty()) {
            text = read_file(found.front());
            if (std::count(text.begin(), text.end(), '\n') >= rows_) break;
        }
        std::this_thread::sleep_for(30ms);
    }
    // A dump still short at the deadline is used all the same, with the missing rows left empty by
    // split_rows().
    if (text.empty()) return {};
    return split_rows(text, rows_);
}

// Asks over the socket and sends no key, so unlike xterm's dump it works while a test holds a key
// down.
std::vector<std::string> XTerminal::kitty_text() {
    const auto text = run({"kitty", "@", "--to", "unix:" + (work_ / "kitty.sock").string(),
                           "get-text", "--extent", "screen"},
                          child_environment({"DISPLAY=" + server_.display()}));
    if (!text) return {};
    return split_rows(*text, rows_);
}

std::vector<std::string> XTerminal::console_copy() {
    std::vector<std::string> lines;
    std::stringstream text(read_file(work_ / "screen"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // The copy has one cursor line, then a text line per row, then an attribute line per row: 51
    // lines for 25 rows. Any other count means it is absent, incomplete or of another size, and
    // the caller gets nothing.
    if (lines.size() != static_cast<std::size_t>(2 * rows_ + 1)) return {};
    return lines;
}

std::vector<std::string> XTerminal::screen_rows() {
    if (!skip_reason_.empty()) return {};
    if (emulator_ == Emulator::wineconsole) {
        std::vector<std::string> lines = console_copy();
        if (lines.empty()) return {};
        std::string text;
        for (int row = 1; row <= rows_; ++row)
            text += lines[static_cast<std::size_t>(row)] + "\n";
        return split_rows(text, rows_);
    }
    return emulator_ == Emulator::xterm ? xterm_dump() : kitty_text();
}

int XTerminal::console_attribute(int row, int col) {
    const std::vector<std::string> lines = console_copy();
    if (lines.empty() || row < 1 || row > rows_ || col < 1) return -1;
    // Attribute lines follow the text: with 25 rows, row 1 is at index 26.
    const std::string& hex = lines[static_cast<std::size_t>(rows_ + row)];
    // Each cell takes two hex digits, so column 3 starts at offset 4, and "1F" there yields 31.
    const std::size_t at = static_cast<std::size_t>(col - 1) * 2;
    if (at + 2 > hex.size()) return -1;
    return static_cast<int>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16));
}

std::optional<XTerminal::ConsoleCursor> XTerminal::console_cursor() {
    const std::vector<std::string> lines = console_copy();
    ConsoleCursor cursor;
    int visible = 0;
    // The cursor counts as known only if all four numbers can be read.
    if (lines.empty() || std::sscanf(lines[0].c_str(), "cursor %d %d %d %d", &cursor.row,
                                     &cursor.col, &cursor.size, &visible) != 4)
        return std::nullopt;
    cursor.visible = visible != 0;
    return cursor;
}

std::string XTerminal::screen_text() {
    std::string text;
    for (const auto& row : screen_rows())
        text += row + "\n";
    return text;
}

// The condition is tried at least once, even with a zero timeout. It gets an empty vector when the
// screen cannot be read, so it must not index rows unchecked. On xterm each try presses the dump
// key.
bool XTerminal::wait_until(const std::function<bool(const std::vector<std::string>&)>& condition,
                           std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        if (condition(screen_rows())) return true;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return false;
}

// Matches within a single row: text that wraps onto the next one is not found, nor are blanks at
// the end of a row, since those are trimmed.
bool XTerminal::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until(
        [&](const std::vector<std::string>& rows) {
            for (const auto& row : rows)
                if (row.find(text) != std::string::npos) return true;
            return false;
        },
        timeout);
}

void XTerminal::press(std::string_view keys) {
    std::vector<std::string> args = {"key", "--delay", "40"};
    // Blanks separate keys, while a chord such as "ctrl+z" stays one word. One xdotool call sends
    // them all, in order.
    std::stringstream words{std::string(keys)};
    for (std::string key; words >> key;)
        args.push_back(key);
    xdotool({"windowfocus", "--sync", window_});
    xdotool(args);
}

// The X server holds the key state, so the key stays down after xdotool exits, until key_up().
void XTerminal::key_down(std::string_view key) {
    xdotool({"windowfocus", "--sync", window_});
    xdotool({"keydown", std::string(key)});
}

void XTerminal::key_up(std::string_view key) {
    xdotool({"keyup", std::string(key)});
}

bool XTerminal::bind_letters(std::string_view utf8) {
    std::u32string letters;
    for (const char32_t cp : beyond_ascii(utf8))
        if (bound_.find(cp) == std::u32string::npos) letters.push_back(cp);
    // Nothing new to bind counts as success, so plain ASCII text never touches the keymap.
    if (letters.empty()) return true;
    const std::string display = server_.display();
    const auto env = child_environment({"DISPLAY=" + display});
    // Reads the keymap now in force. Letters bound earlier are part of it, so their keys count as
    // used and are not given away again.
    const auto keymap = run({"xkbcomp", "-xkb", display, "-"}, env);
    if (!keymap) return false;
    const std::string extended = keymap_with_letters(*keymap, letters);
    if (extended.empty()) return false;
    const std::filesystem::path file = work_ / "keymap.xkb";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // xkbcomp reads it.
    std::ofstream(file, std::ios::binary) << extended;
    if (!run({"xkbcomp", "-w", "0", file.string(), display}, env)) return false;
    // Recorded only after the server took the keymap, so letters that failed are tried again at
    // the next call.
    bound_ += letters;
    return true;
}

void XTerminal::type(std::string_view utf8) {
    // A failure here is only reported; the text is still typed.
    if (!bind_letters(utf8))
        std::fprintf(stderr,
                     "x_terminal: letters not put on keys of their own; xdotool "
                     "binds them for each press, which a slow emulator may miss\n");
    xdotool({"windowfocus", "--sync", window_});
    xdotool({"type", "--delay", "40", std::string(utf8)});
}

std::optional<Screenshot> XTerminal::screenshot() {
    if (!skip_reason_.empty()) return std::nullopt;
    // Depth 8 is needed because from_ppm() reads only 8 bits a channel.
    const auto ppm = run({"import", "-window", window_, "-depth", "8", "ppm:-"},
                         child_environment({"DISPLAY=" + server_.display()}));
    if (!ppm) return std::nullopt;
    return Screenshot::from_ppm(*ppm, columns_, rows_);
}

// Returns the last picture even when the condition was never met, so the caller has to check it
// again; it is nullopt if that last attempt failed.
std::optional<Screenshot> XTerminal::wait_for_screenshot(
    const std::function<bool(const Screenshot&)>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::optional<Screenshot> shot;
    do {
        shot = screenshot();
        if (shot && condition(*shot)) return shot;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return shot;
}

// Works from the cell size measured at the start: 100 by 30 cells of 10 by 17 pixels ask for 1000
// by 510.
bool XTerminal::resize(int columns, int rows) {
    if (!xdotool({"windowsize", window_, std::to_string(columns * cell_width_),
                  std::to_string(rows * cell_height_)}))
        return false;
    // Set as soon as the request is sent, though the emulator may redraw later; wait for the new
    // layout before reading it. After a failed request the old size stays.
    columns_ = columns;
    rows_ = rows;
    return true;
}

std::optional<int> XTerminal::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Wine's console: the program's own status, as the console host saw it.
    const auto status_file =
        emulator_ == Emulator::wineconsole ? work_ / "screen.exit" : work_ / "status";
    do {
        // Reading does not remove the file, so calling this again after the end gives the same
        // status.
        const std::string status = read_file(status_file);
        if (!status.empty()) return std::atoi(status.c_str());
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

}  // namespace testing_support
