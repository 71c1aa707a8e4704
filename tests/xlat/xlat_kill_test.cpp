// GLMSXLAT killed outright (SIGKILL) at random moments of its run, of the writing of the
// lookup file and of the modification pass, hundreds of times on one directory. After every
// kill the lookup file must be the whole earlier one, the whole new one, or absent when
// there was none; never a part. A killed run may leave its temporary beside the lookup
// file; the next run must remove it, so none piles up. The kill moments come from a fixed
// seed, spread over the phase durations measured on this machine before the kills.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "../../tools/glms_exports/export_generator.h"
#include "platform/files.h"
#include "xlat_child.h"

namespace {

using namespace xlat_test;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr char OPENED[] = "Destination data file:";
constexpr char WRITING[] = "Writing output file... \t";
constexpr char MODIFYING[] = "Writing modification info... ";
constexpr char DONE[] = "Data written to VEH.DAT";
const std::set<std::string> INPUTS{"GLMSDATA.CFG", "VEHICLE.TXT", "MODS.TXT"};

constexpr int KILLS_PER_PHASE = 100;
constexpr std::uint64_t SEED = 20240611;
// The kills stop early past this, so a very slow machine still ends in time.
constexpr auto TIME_LIMIT = std::chrono::seconds(45);

std::pair<std::string, std::string> exports(std::uint64_t seed) {
    glms_exports::VehicleExportOptions vehicles;
    vehicles.vehicles = 20000;
    vehicles.order = glms_exports::Order::shuffled;
    vehicles.seed = seed;
    glms_exports::ModExportOptions mods;
    mods.modifications = 20000;
    mods.seed = seed + 1;
    return {glms_exports::vehicle_export(vehicles), glms_exports::mod_export(vehicles, mods)};
}

void put_exports(const ScratchDirectory& dir, const std::pair<std::string, std::string>& e) {
    dir.write("VEHICLE.TXT", e.first);
    dir.write("MODS.TXT", e.second);
}

// The start of the names of a run's temporaries for the lookup file.
std::string temporary_of(pid_t pid) {
    return ".VEH.DAT." + std::to_string(pid) + ".";
}

// The names beside the inputs and the lookup file: temporaries, or a fault.
std::set<std::string> leftovers(const ScratchDirectory& dir) {
    std::set<std::string> names = dir.names();
    for (const std::string& kept : INPUTS)
        names.erase(kept);
    names.erase("VEH.DAT");
    return names;
}

// When each phase begins, from the start of an uncut run.
struct Timing {
    Micros writing{}, modifying{}, done{};
};

Timing timed_run(const ScratchDirectory& dir) {
    const Clock::time_point start = Clock::now();
    Child child(dir.path());
    Timing timing;
    auto since = [start] { return std::chrono::duration_cast<Micros>(Clock::now() - start); };
    EXPECT_TRUE(child.wait_for_output(WRITING));
    timing.writing = since();
    EXPECT_TRUE(child.wait_for_output(MODIFYING));
    timing.modifying = since();
    EXPECT_TRUE(child.wait_for_output(DONE));
    timing.done = since();
    EXPECT_EQ(child.finish().exit_code, 0);
    return timing;
}

struct Phase {
    const char* name;
    const char* begins;  // the output that starts it; nullptr for the whole run
    const char* ends;    // the output that shows it ended
    Micros length;
};

struct Counts {
    int kills = 0;
    int inside = 0;  // killed after `begins` and before `ends`
    int old_file = 0, new_file = 0, absent = 0;
    int temporaries_left = 0;  // kills after which the killed run's temporary was there
};

TEST(GlmsxlatKill, LookupFileIsWholeOldWholeNewOrAbsentAfterEveryKill) {
    ScratchDirectory dir;
    dir.write("GLMSDATA.CFG", config_text());

    // The earlier lookup file, from other exports.
    put_exports(dir, exports(1));
    ASSERT_EQ(Child(dir.path()).finish().exit_code, 0);
    const std::string old_lookup = dir.read("VEH.DAT").value_or("");
    ASSERT_EQ(old_lookup.size(), 20000u * 200);

    // The new one, and how long its phases take here (the middle of three runs).
    put_exports(dir, exports(7));
    std::vector<Timing> timings;
    for (int i = 0; i < 3; ++i)
        timings.push_back(timed_run(dir));
    const std::string new_lookup = dir.read("VEH.DAT").value_or("");
    ASSERT_EQ(new_lookup.size(), old_lookup.size());
    ASSERT_NE(new_lookup, old_lookup);
    auto middle = [&timings](Micros Timing::*field) {
        std::vector<Micros> values;
        for (const Timing& t : timings)
            values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        return values[1];
    };
    const Micros writing = middle(&Timing::writing), modifying = middle(&Timing::modifying),
                 done = middle(&Timing::done);

    Phase phases[] = {
        {.name = "whole run", .begins = nullptr, .ends = DONE, .length = done},
        {.name = "writing", .begins = WRITING, .ends = MODIFYING, .length = modifying - writing},
        {.name = "modification pass",
         .begins = MODIFYING,
         .ends = DONE,
         .length = done - modifying},
    };
    Counts counts[3];
    std::mt19937_64 random(SEED);
    std::set<std::string> left = leftovers(dir);
    ASSERT_TRUE(left.empty());
    const Clock::time_point started = Clock::now();

    for (int round = 0; round < 3 * KILLS_PER_PHASE && Clock::now() - started < TIME_LIMIT;
         ++round) {
        const int p = round % 3;
        Phase& phase = phases[p];
        Counts& count = counts[p];
        // Every fourth run has no earlier lookup file.
        const bool had_old = round % 4 != 3;
        if (had_old) {
            dir.write("VEH.DAT", old_lookup);
        } else {
            std::filesystem::remove(dir.path() / "VEH.DAT");
        }
        const Micros delay(random() % (static_cast<std::uint64_t>(phase.length.count()) + 1));

        Child child(dir.path());
        if (phase.begins) {
            ASSERT_TRUE(child.wait_for_output(phase.begins)) << phase.name;
        }
        std::this_thread::sleep_for(delay);
        child.send_signal(SIGKILL);
        const pid_t pid = child.pid();
        const ChildResult result = child.finish();
        ++count.kills;
        // The program's speed changes with the machine's load after it was timed: the aim
        // follows it, shorter after a kill that came past the phase's end, a little longer
        // after one inside (about one kill in ten then lands past the end, near it).
        if (result.output.find(phase.ends) == std::string::npos) {
            ++count.inside;
            phase.length += phase.length / 32;
        } else {
            phase.length = std::max(Micros(1), phase.length * 3 / 4);
        }

        const std::optional<std::string> lookup = dir.read("VEH.DAT");
        if (!lookup) {
            EXPECT_FALSE(had_old) << phase.name << ", round " << round << ": earlier file lost";
            ++count.absent;
        } else if (*lookup == new_lookup) {
            ++count.new_file;
        } else {
            ASSERT_TRUE(had_old && *lookup == old_lookup)
                << phase.name << ", round " << round << ": a lookup file of " << lookup->size()
                << " bytes that is neither the old nor the new one";
            ++count.old_file;
        }
        if (result.exit_code != 128 + SIGKILL) {
            EXPECT_EQ(result.exit_code, 0) << phase.name << ", round " << round;
            EXPECT_EQ(lookup, new_lookup);
        }

        // Only temporaries: the killed run's own, and, when it was killed before it had
        // opened its files (and so had not cleaned up yet), those of earlier runs.
        const bool cleaned = result.output.find(OPENED) != std::string::npos;
        const std::set<std::string> now = leftovers(dir);
        for (const std::string& name : now) {
            const bool own = name.starts_with(temporary_of(pid));
            EXPECT_TRUE(own || (!cleaned && left.contains(name)))
                << phase.name << ", round " << round << ": " << name << " left in the directory";
            if (own) ++count.temporaries_left;
        }
        left = now;
    }

    // One uncut run: the new file, and no temporary left of any killed run.
    dir.write("VEH.DAT", old_lookup);
    EXPECT_EQ(Child(dir.path()).finish().exit_code, 0);
    EXPECT_EQ(dir.read("VEH.DAT"), new_lookup);
    EXPECT_TRUE(leftovers(dir).empty());

    for (int p = 0; p < 3; ++p) {
        const Counts& c = counts[p];
        std::cout << "GLMSXLAT killed during " << phases[p].name << ": " << c.kills << " kills ("
                  << c.inside << " inside the phase, " << phases[p].length.count()
                  << " us long); lookup file old " << c.old_file << ", new " << c.new_file
                  << ", absent " << c.absent << "; temporary left " << c.temporaries_left
                  << " times, removed by the next run\n";
        // The moments must mostly fall inside the phase, or the test proves little.
        EXPECT_GE(c.inside * 2, c.kills) << phases[p].name;
        EXPECT_GT(c.kills, 0) << phases[p].name;
    }
    // Writing kills that land before the rename leave the earlier file; some must.
    EXPECT_GT(counts[1].old_file, 0);
}

// The clean-up itself: only temporaries of the lookup file whose process is gone (or is
// this one, outside a save).
TEST(GlmsxlatKill, StaleTemporariesOfGoneProcessesAreRemoved) {
    ScratchDirectory dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = temporary_of(gone) + "0.3.tmp";
    const std::set<std::string> kept{temporary_of(1) + "0.0.tmp",  // init: alive
                                     temporary_of(gone) + "x.0.tmp", ".VEH.DAT..0.0.tmp",
                                     ".OTHER.DAT." + std::to_string(gone) + ".0.0.tmp", "VEH.DAT"};
    for (const std::string& name : kept)
        dir.write(name, "x");
    dir.write(dead, "partial");
    // This process has no save under way: its own temporary is stale too.
    dir.write(temporary_of(::getpid()) + "1.0.tmp", "partial");

    platform::Files files(dir.path());
    EXPECT_EQ(files.remove_stale_temporaries("VEH.DAT"), 2u);
    EXPECT_EQ(dir.names(), kept);
}

}  // namespace
