#pragma once
// Helpers of the GLMSXLAT tests: a scratch directory, a console that records, vehicle lines
// of the export layout, and the real program run as a child process.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xlat/console.h"

namespace xlat_test {

namespace fs = std::filesystem;

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "glmsxlat-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::optional<std::string> read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

  private:
    fs::path path_;
};

// Records the program's text; keys come from a script; every tick request moves time on by
// one tick, so the spinner moves every fifth call.
class RecordingConsole final : public xlat::XlatConsole {
  public:
    void out(std::string_view text) override { output += text; }
    void err(std::string_view text) override { errors += text; }
    int read_key() override {
        if (keys.empty()) return -1;
        int key = keys.front();
        keys.pop_front();
        return key;
    }
    void discard_waiting_key() override {
        if (!keys.empty()) keys.pop_front();
    }
    std::uint32_t ticks() override { return now++; }

    std::string output;
    std::string errors;
    std::deque<int> keys;
    std::uint32_t now = 0;
};

inline std::string config_text(const std::string& vehicles = "VEHICLE.TXT",
                               const std::string& mods = "MODS.TXT",
                               const std::string& lookup = "VEH.DAT") {
    return "S/36 vehicle file=  " + vehicles + "\r\nS/36 mod file=      " + mods +
           "\r\nDSLG GLMS file=     " + lookup + "\r\n";
}

// 198 characters of a vehicle's data: its number and a fill that tells lines apart.
inline std::string vehicle_data(const std::string& number, char fill) {
    return number + std::string(198 - number.size(), fill);
}

// The record GLMSXLAT writes for that data.
inline std::string record(const std::string& data) {
    return data + "\r\n";
}

// A modification line: code, vehicle number and status at bytes 54-55.
inline std::string mod_line(const std::string& code, const std::string& number,
                            const std::string& status) {
    std::string line(60, ' ');
    line.replace(0, 4, code);
    line.replace(4, 7, number);
    line.replace(54, 2, status);
    return line + "\n";
}

// The record's modification fields, bytes 128 to 193.
inline std::string mods_of(const std::string& record) {
    return record.substr(128, 66);
}

struct ChildResult {
    int exit_code = -1;
    std::string output;
    std::string errors;
};

// The real program, started in a directory with its standard input and output on pipes
// and its error output in a file beside the directory.
class Child {
  public:
    struct Options {
        // A limit on the size of files the program writes (bytes), for a full disk.
        std::optional<rlim_t> file_size_limit;
        std::vector<std::string> arguments;
    };

    Child(const fs::path& directory, Options options = {})
        : errors_path_(directory.string() + ".stderr") {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            int err = ::open(errors_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            if (options.file_size_limit) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{*options.file_size_limit, *options.file_size_limit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (::chdir(directory.c_str()) != 0) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>("GLMSXLAT")};
            for (const std::string& a : options.arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(GLMSXLAT_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Child() {
        close_input();
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string& text) {
        if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::abort();
        }
    }
    void close_input() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    void interrupt() { ::kill(pid_, SIGINT); }
    void send_signal(int signal) { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }

    // Reads standard output until it contains `text` (or ends); true when it does.
    bool wait_for_output(const std::string& text) {
        while (output_text_.find(text) == std::string::npos) {
            if (!read_some()) return false;
        }
        return true;
    }

    ChildResult finish() {
        close_input();
        while (read_some()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        ChildResult result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.output = output_text_;
        std::ifstream err(errors_path_, std::ios::binary);
        std::ostringstream text;
        text << err.rdbuf();
        result.errors = text.str();
        fs::remove(errors_path_);
        return result;
    }

  private:
    bool read_some() {
        char buffer[4096];
        ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    fs::path errors_path_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool reaped_ = false;
    std::string output_text_;
};

}  // namespace xlat_test
