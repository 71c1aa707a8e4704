/*
 * Starts a program with posix_spawn and follows it with waitpid until it is reaped. The
 * constructor leaves either a pid or an error text; exited() polls, wait_for() repeats that up to
 * a deadline, and stop() and the destructor build on both. reaped_ guards them all: once a child
 * is reaped the system may give its pid to another process, which must be neither signalled nor
 * waited for.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

constexpr auto STOP_LIMIT = std::chrono::seconds(1);

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& args, int stdin_fd, int stdout_fd) {
    // The child carries these out in the order added. The copies onto 0 and 1 must come before the
    // closing from 3 up, which would otherwise close their sources first.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else of DSLG's (the terminal, the data directory's lock) goes with it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The program gets the default handling of the signals DSLG catches or ignores.
    posix_spawnattr_t attr;
    // Ignored signals and the signal mask pass through exec, so both are reset here. Without the
    // two flags the sets would be disregarded.
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP})
        sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // argv needs writable strings, so it points into this copy, which must stay unchanged until
    // the spawn returns.
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Only a full path: a bare name would be taken in the current directory.
    const int spawned = program.is_absolute() ? ::posix_spawn(&pid, program.c_str(), &actions,
                                                              &attr, argv.data(), environ)
                                              : ENOENT;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of setting errno; a path that is not absolute
    // takes the same way out as ENOENT. pid_ stays -1.
    if (spawned != 0) {
        error_ = "cannot start " + program.string() + ": " + std::strerror(spawned);
        return;
    }
    pid_ = pid;
}

ChildProcess::~ChildProcess() {
    if (started() && !reaped_) stop();
}

// True also when nothing was started, so wait_for() returns at once; succeeded() tells the cases
// apart.
bool ChildProcess::exited() {
    if (!started() || reaped_) return true;
    if (::waitpid(pid_, &wait_status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
}

bool ChildProcess::wait_for(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The child is polled before the deadline is looked at, so a limit of zero still checks once.
    while (!exited()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// False until exited(), wait_for() or stop() has reaped the child, and for one ended by a signal.
bool ChildProcess::succeeded() const {
    return started() && reaped_ && WIFEXITED(wait_status_) && WEXITSTATUS(wait_status_) == 0;
}

void ChildProcess::stop() {
    if (!started() || reaped_) return;
    ::kill(pid_, SIGTERM);
    // A child that ends on SIGTERM is reaped in here. SIGKILL cannot be caught, so the wait after
    // it needs no limit.
    if (wait_for(STOP_LIMIT)) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &wait_status_, 0);
    reaped_ = true;
}

std::filesystem::path find_program(std::string_view name,
                                   const std::vector<std::filesystem::path>& directories) {
    for (const std::filesystem::path& dir : directories) {
        const std::filesystem::path candidate = dir / name;
        // With ec a missing or unreadable directory is passed over instead of throwing. The
        // regular file test matters because X_OK also holds for directories that may be searched.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

}  // namespace platform
