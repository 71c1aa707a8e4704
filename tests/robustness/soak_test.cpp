// The soak of random events through the whole DSLG on the headless display (support/soak_run.h).
// CI runs a short soak on a few seeds; tools/soak.sh runs a million events. A failure prints
// its seed and event count: DSLG_SOAK_SEED and DSLG_SOAK_EVENTS replay it, and
// DSLG_SOAK_SHOW_FROM=n prints every event from the n-th on with the screen it met.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/soak_run.h"

namespace {

using testing_support::describe;
using testing_support::run_soak;
using testing_support::SoakOptions;
using testing_support::SoakReport;

long from_environment(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

TEST(Soak, RandomEventsKeepTheMainScreenWhole) {
    const long events = from_environment("DSLG_SOAK_EVENTS", 20000);
    const long only_seed = from_environment("DSLG_SOAK_SEED", 0);
    const long first = only_seed ? only_seed : 1;
    const long last = only_seed ? only_seed : 3;
    for (long seed = first; seed <= last; ++seed) {
        SoakOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        options.events = events;
        options.source_dir = DSLG_SOURCE_DIR;
        options.show_from = from_environment("DSLG_SOAK_SHOW_FROM", 0);
        std::printf("soak seed %ld, %ld events\n", seed, events);
        std::fflush(stdout);  // shown even when the program aborts
        const SoakReport report = run_soak(options);
        std::printf("%s\n", describe(options, report).c_str());
        EXPECT_TRUE(report.failure.empty()) << describe(options, report);
        EXPECT_GE(report.events, events);
        // The events reached the main screen and what it opens, and left it again.
        EXPECT_GT(report.main_loop_checks, events / 10);
        EXPECT_GT(report.program_runs, 1) << "Exit was never answered and the program restarted";
    }
}

// The same seed gives the same run, so a failure can be replayed.
TEST(Soak, ASeedReplaysTheSameRun) {
    SoakOptions options;
    options.seed = 7;
    options.events = 3000;
    options.source_dir = DSLG_SOURCE_DIR;
    const SoakReport first = run_soak(options);
    const SoakReport second = run_soak(options);
    EXPECT_EQ(first.trail, second.trail);
    EXPECT_EQ(first.main_loop_checks, second.main_loop_checks);
    EXPECT_EQ(first.program_runs, second.program_runs);
    options.seed = 8;
    EXPECT_NE(run_soak(options).trail, first.trail);
}

}  // namespace
