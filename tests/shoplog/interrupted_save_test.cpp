// What loading makes of the files a save killed halfway left: a whole pending pair is put
// in place, a lone pending in-shop file is dropped, and the temporaries of runs that no
// longer live are removed while a running one's stay.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "config/configuration.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

// The record is the first IN_SHOP_RECORD_SIZE bytes of a zeroed VehicleLine, so a file joined from
// these has the layout of the struct itself, with zeros in the fields that are not set.
std::string in_shop_record(std::string_view vehicle) {
    VehicleLine line{};
    set_slot(line.vehicle_number, vehicle);
    return std::string(reinterpret_cast<const char*>(&line), IN_SHOP_RECORD_SIZE);
}

std::string completed_record(std::string_view vehicle) {
    VehicleLine line{};
    set_slot(line.vehicle_number, vehicle);
    return std::string(reinterpret_cast<const char*>(&line), COMPLETED_RECORD_SIZE);
}

// Each list is flattened to its vehicle numbers in order with a blank after every one: two lines
// read "100 200 " and an empty list reads "".
struct Loaded {
    std::string in_shop, completed, listing;
};

// Loads the directory as a new run with the default configuration would. The listing is taken
// after read_file, so it shows what loading renamed or removed.
Loaded load(testing_support::ScratchDirectory& dir) {
    config::ConfigRecord config;
    config::set_default_configuration(config);
    platform::Files files(dir.path());
    platform::ScriptedConsole console;
    ShopLog log;
    EXPECT_EQ(read_file(log, config, files, console), ReadResult::loaded);
    Loaded out;
    for (int i = 0; i < log.in_shop_lines.count; ++i)
        out.in_shop += std::string(slot_text(log.in_shop_lines[i].vehicle_number)) + " ";
    for (int i = 0; i < log.completed_lines.count; ++i)
        out.completed += std::string(slot_text(log.completed_lines[i].vehicle_number)) + " ";
    out.listing = dir.listing();
    return out;
}

TEST(InterruptedSave, LoadingFinishesAWholePairAndDropsAPartOne) {
    // Line 200 moved from the shop to the completed list in the killed save.
    struct Case {
        const char* what;
        bool in_shop_pending, completed_pending, in_shop_placed;
        Loaded expected;
    };
    const Case cases[] = {
        {.what = "killed while writing the completed file",
         .in_shop_pending = true,
         .completed_pending = false,
         .in_shop_placed = false,
         .expected = {"100 200 ", "300 ", "DSLG.DAT DSLGDV.DAT"}},
        {.what = "killed before either rename",
         .in_shop_pending = true,
         .completed_pending = true,
         .in_shop_placed = false,
         .expected = {"100 ", "300 200 ", "DSLG.DAT DSLGDV.DAT"}},
        {.what = "killed between the renames",
         .in_shop_pending = false,
         .completed_pending = true,
         .in_shop_placed = true,
         .expected = {"100 ", "300 200 ", "DSLG.DAT DSLGDV.DAT"}},
        {.what = "no save under way",
         .in_shop_pending = false,
         .completed_pending = false,
         .in_shop_placed = false,
         .expected = {"100 200 ", "300 ", "DSLG.DAT DSLGDV.DAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchDirectory dir;
        const std::string old_in_shop = in_shop_record("100") + in_shop_record("200");
        const std::string new_in_shop = in_shop_record("100");
        dir.put("DSLG.DAT", c.in_shop_placed ? new_in_shop : old_in_shop);
        dir.put("DSLGDV.DAT", completed_record("300"));
        if (c.in_shop_pending) dir.put("DSLG.SAV", new_in_shop);
        if (c.completed_pending)
            dir.put("DSLGDV.SAV", completed_record("300") + completed_record("200"));
        const Loaded got = load(dir);
        EXPECT_EQ(got.in_shop, c.expected.in_shop);
        EXPECT_EQ(got.completed, c.expected.completed);
        EXPECT_EQ(got.listing, c.expected.listing);
    }
}

TEST(InterruptedSave, TemporariesOfEndedRunsGoAndARunningOnesStay) {
    testing_support::ScratchDirectory dir;
    dir.put("DSLG.DAT", in_shop_record("100"));
    // A process that has ended: its id is free (until reused, which the test cannot see).
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    // The parent must reap the child with waitpid before loading: until then the ended child is a
    // zombie and its id still counts as a process.
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    // The parent of the test process is alive for the whole test, so its id stands for another
    // running program.
    const pid_t running = ::getppid();
    const std::string dead_name = ".DSLG.DAT." + std::to_string(ended) + ".0.0.tmp";
    const std::string live_name = ".DSLGDV.DAT." + std::to_string(running) + ".3.0.tmp";
    dir.put(dead_name, "torn");
    dir.put(".DSLGDV.SAV." + std::to_string(ended) + ".1.0.tmp", "torn");
    dir.put(live_name, "being written");
    // With no number where the process id belongs, the name cannot be tied to an ended run, so
    // loading leaves the file alone.
    dir.put(".DSLG.DAT.notanumber.0.0.tmp", "not ours");
    const Loaded got = load(dir);
    EXPECT_EQ(got.in_shop, "100 ");
    EXPECT_EQ(got.listing, ".DSLG.DAT.notanumber.0.0.tmp " + live_name + " DSLG.DAT");
}

// Only a dot after the last backslash starts an extension. In DATA.D\SHOPLOG the dot belongs to
// the directory, so .SAV is appended instead of replacing anything.
TEST(InterruptedSave, PendingNameReplacesTheExtension) {
    EXPECT_EQ(pending_save_name("DSLG.DAT"), "DSLG.SAV");
    EXPECT_EQ(pending_save_name("DSLGDV.DAT"), "DSLGDV.SAV");
    EXPECT_EQ(pending_save_name("DATA\\SHOP.LOG"), "DATA\\SHOP.SAV");
    EXPECT_EQ(pending_save_name("DATA.D\\SHOPLOG"), "DATA.D\\SHOPLOG.SAV");
}

}  // namespace
}  // namespace shoplog
