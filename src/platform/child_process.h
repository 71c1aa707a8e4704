#pragma once
// A program the printer ports start (lp, the form renderer): run by its full path with an
// argument vector, never through a shell or the user's PATH, its standard error (and
// standard output unless given) going to /dev/null so that it never writes over the screen,
// and no other descriptor of DSLG's open in it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class ChildProcess {
  public:
    // Starts program with args (args[0] is the program's name) reading standard input from
    // stdin_fd and writing standard output to stdout_fd (-1: /dev/null). On failure the
    // object is not running and error() says why.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 int stdin_fd, int stdout_fd = -1);
    // A child still running is stopped (see stop).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& error() const { return error_; }

    // Whether it has ended (it is reaped then); never waits.
    bool exited();
    // Waits up to limit for the end; true when it ended.
    bool wait_for(std::chrono::milliseconds limit);
    // Ended with exit status 0.
    bool succeeded() const;
    // SIGTERM, a second to end, then SIGKILL; always reaped afterwards.
    void stop();

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int wait_status_ = 0;
    std::string error_;
};

// The first of directories that holds an executable `name`; empty when none does.
std::filesystem::path find_program(std::string_view name,
                                   const std::vector<std::filesystem::path>& directories);

}  // namespace platform
