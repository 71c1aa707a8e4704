// Idle CPU of a program waiting for input on the real terminal: terminal_probe in a
// pseudo-terminal for 10 seconds with nothing typed (goal: under 0.2 % of one core).
// The probe polls like the program does, with a one-tick timeout.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string probe_path() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "./";
    path.erase(path.rfind('/') + 1);
    return path + "terminal_probe";
}

// The CPU seconds the process has used (user and system), from /proc.
double cpu_seconds(pid_t pid) {
    const std::string file = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return -1;
    char buf[2048];
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    // Fields after the name: state, then 10 numbers, then utime and stime.
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                          &stime) != 2)
        return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void drain(int fd, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[8192];
            if (::read(fd, buf, sizeof buf) <= 0) return;
        }
    }
}

void BM_IdleCpuOfWaitingProbe(benchmark::State& state) {
    for (auto _ : state) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int master = -1;
        const std::string probe = probe_path();
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::execl(probe.c_str(), probe.c_str(), nullptr);
            ::_exit(127);
        }
        drain(master, std::chrono::seconds(1));  // start-up and the first frame
        const double before = cpu_seconds(pid);
        drain(master, std::chrono::seconds(10));
        const double after = cpu_seconds(pid);
        ::kill(pid, SIGTERM);
        drain(master, std::chrono::milliseconds(200));
        ::waitpid(pid, nullptr, 0);
        ::close(master);
        state.counters["cpu_percent_of_one_core"] = (after - before) / 10.0 * 100.0;
    }
}
BENCHMARK(BM_IdleCpuOfWaitingProbe)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
