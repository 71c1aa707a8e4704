// The background print job against a pseudo-terminal printer.
//   FeedDrainedPty: a 200-line job fed one byte per poll while another thread reads the
//     printer as fast as it can: bytes per second and CPU time per job.
//   PortNotReady: the printer stops taking bytes for 10 s; the loop waits the way the
//     program's wait does (poll on the keyboard and the port; a tick only when the port gives
//     nothing to sleep on): CPU share of one core (target: under 0.5 %).

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "config/configuration.h"
#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "platform/printer_port_map.h"
#include "print/print_job.h"
#include "pty_support/pseudo_terminal.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A scratch data directory, removed afterwards.
struct TempDirectory {
    std::filesystem::path path;
    TempDirectory() {
        char name[] = "/tmp/print_job_bench.XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDirectory() { std::filesystem::remove_all(path); }
};

struct Bench {
    platform::FixedClock clock{platform::make_local_time(1996, 1, 22)};
    platform::HeadlessTerminal term{clock};
    tui::Tui ui{term, clock};
    TempDirectory data;
    platform::Files files{data.path};
    config::ConfigRecord config{};
    shoplog::ShopLog log;
    print::PrintJob job;
    testing_support::PseudoTerminal pty;
    std::string stream;
    print::PrintContext ctx{ui, config, log, files, job, {}, data.path};

    Bench() {
        config::set_default_configuration(config);
        config.printer_type.set(1);
        shoplog::set_slot(config.printer_port, "com1");
        files.write_file(platform::PRINTER_PORTS_FILE, "com1 serial " + pty.slave() + "\n");
        // About what the laser form makes of 200 lines: template pages and positioned text.
        for (int page = 0; page < 8; ++page)
            stream += std::string(6000, '\x1B');
        for (int line = 0; line < 200; ++line)
            stream += "\x1B*p60x1000Y1234567  GRG1  SM  W1234567  01/22  0730  12  REASON TEXT\r\n";
        ctx.writer = [this](platform::OutputFile& spool, const print::FormInput&,
                            print::FormReporter&) {
            print::FormResult r;
            r.pages = 1;
            r.page_end_offsets[0] = static_cast<std::uint32_t>(stream.size());
            r.stream = stream;
            print::write_stream(spool, r);
            return r;
        };
        print::register_print_job(ctx);
    }
    bool start() {
        term.key(tui::KEY_ENTER);
        return print::print_command(ctx);
    }
};

void FeedDrainedPty(benchmark::State& state) {
    std::uint64_t bytes = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        if (!b.start()) {
            state.SkipWithError("the job did not start");
            return;
        }
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done)
                b.pty.drain();
        });
        state.ResumeTiming();
        const double cpu0 = cpu_seconds();
        while (b.job.print_active)
            print::feed_printer(b.ctx);
        cpu += cpu_seconds() - cpu0;
        state.PauseTiming();
        done = true;
        reader.join();
        bytes += b.stream.size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["cpu_s_per_job"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(FeedDrainedPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void PortNotReady(benchmark::State& state) {
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        Bench b;
        if (!b.start()) {
            state.SkipWithError("the job did not start");
            return;
        }
        while (print::feed_printer(b.ctx)) {
        }  // nobody reads: the port fills
        int keyboard[2];
        if (pipe(keyboard) != 0) return;
        const double cpu0 = cpu_seconds();
        const auto end = std::chrono::steady_clock::now() + seconds;
        long polls = 0;
        while (std::chrono::steady_clock::now() < end) {
            print::feed_printer(b.ctx);  // the idle work of one poll
            const tui::IdleWake wait = b.ui.idle_tasks.front().wake(b.ui);
            const auto timeout = wait.tick ? std::chrono::milliseconds(tui::ONE_TICK)
                                           : std::chrono::milliseconds(tui::LONGEST_SLEEP);
            pollfd p[2] = {{keyboard[0], POLLIN, 0}, {wait.fd, POLLOUT, 0}};
            ::poll(p, wait.fd >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
            ++polls;
        }
        const double cpu = cpu_seconds() - cpu0;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / static_cast<double>(seconds.count());
        state.counters["polls"] = static_cast<double>(polls);
        close(keyboard[0]);
        close(keyboard[1]);
    }
}
BENCHMARK(PortNotReady)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
