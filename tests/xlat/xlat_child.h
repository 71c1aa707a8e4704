/*
 * Starts the program in the constructor of Child, lets a test write to it, wait for its text and
 * signal it, and gathers how it ended in finish(). Output read by wait_for_output() and finish()
 * goes into one buffer, so text seen while waiting is in the final result too. send() must come
 * before finish(), which closes the input, and finish() is called once, as it reaps the process
 * and deletes the error file.
 */
#pragma once
// The real GLMSXLAT run as a child process (fork and exec), started in a directory with its
// standard input and output on pipes and its error output in a file beside the directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "xlat_test_support.h"

namespace xlat_test {

struct ChildResult {
    int exit_code = -1;
    std::string output;
    std::string errors;
};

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
            // Opened before the chdir below, so a relative path still counts from the parent's
            // directory.
            int err = ::open(errors_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            // An ignored signal stays ignored across execv: a write past the limit then fails with
            // EFBIG instead of ending the program by SIGXFSZ.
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
        // The parent's copy of out[1] must be closed by now, or read_some() would never see the
        // end of the output.
        input_ = in[1];
        output_ = out[0];
    }
    ~Child() {
        close_input();
        if (output_ >= 0) ::close(output_);
        // After finish() the pid may belong to another process, so it must not be signalled again.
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
        // The search covers all text so far, so a text split between two reads is found.
        while (output_text_.find(text) == std::string::npos) {
            if (!read_some()) return false;
        }
        return true;
    }

    ChildResult finish() {
        close_input();
        // Drained before waitpid: a program blocked on a full pipe would never exit.
        while (read_some()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        ChildResult result;
        // A run ended by SIGKILL (9) gives 128 + 9 = 137.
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
