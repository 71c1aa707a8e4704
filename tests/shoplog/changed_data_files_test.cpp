// What a save checks first: that the data files are the ones this program last read or
// wrote. Another program's save (a new file put in place, or a file written over in place
// with the same size), a file made or removed by someone else are each a change; the
// program's own saves and reloads are not. And a read-only shop log only ever reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "config/configuration.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/line_fixture.h"
#include "shoplog/recovery_files.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

using testing_support::ScratchDirectory;

class QuietReporter final : public DataFileReporter {
  public:
    void show_title(std::string_view) override {}
    void show_write_error(std::string_view name) override { errors += std::string(name) + " "; }
    std::string errors;
};

const std::string IN_SHOP(78, 'S');
const std::string COMPLETED(83, 'C');

struct ChangedFilesTest : ::testing::Test {
    ChangedFilesTest() : files(dir.path()) {
        config::set_default_configuration(config);
        dir.put("DSLG.DAT", IN_SHOP);
        dir.put("DSLGDV.DAT", COMPLETED);
        platform::ScriptedConsole console;
        EXPECT_EQ(read_file(log, config, files, console), ReadResult::loaded);
    }

    std::optional<std::string> changed() const {
        return data_file_changed_elsewhere(log, config, files);
    }

    // Another program's save: a new file renamed over the name.
    void saved_elsewhere(const char* name, const std::string& bytes) {
        platform::Files other(dir.path());
        ASSERT_TRUE(other.write_file(name, bytes));
    }

    ScratchDirectory dir;
    platform::Files files;
    platform::FixedClock clock{platform::make_local_time(1996, 3, 10)};
    config::ConfigRecord config;
    ShopLog log;
    QuietReporter reporter;
};

TEST_F(ChangedFilesTest, EachKindOfChangeByAnotherProgramIsSeen) {
    struct Case {
        const char* what;
        std::function<void(ChangedFilesTest&)> change;
        const char* file;
    };
    const Case cases[] = {
        {.what = "in-shop file saved",
         .change = [](ChangedFilesTest& t) { t.saved_elsewhere("DSLG.DAT", IN_SHOP); },
         .file = "DSLG.DAT"},
        {.what = "completed file saved",
         .change =
             [](ChangedFilesTest& t) { t.saved_elsewhere("DSLGDV.DAT", COMPLETED + COMPLETED); },
         .file = "DSLGDV.DAT"},
        {.what = "in-shop file written in place, same size, only its time differs",
         .change =
             [](ChangedFilesTest& t) {
                 const auto path = t.dir / "DSLG.DAT";
                 std::filesystem::last_write_time(
                     path, std::filesystem::last_write_time(path) + std::chrono::nanoseconds(1));
             },
         .file = "DSLG.DAT"},
        {.what = "completed file removed",
         .change = [](ChangedFilesTest& t) { std::filesystem::remove(t.dir / "DSLGDV.DAT"); },
         .file = "DSLGDV.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScriptedConsole console;
        ASSERT_EQ(reload_files(log, config, files, console, clock), ReadResult::loaded);
        EXPECT_EQ(changed(), std::nullopt) << "as just read";
        c.change(*this);
        EXPECT_EQ(changed(), std::optional<std::string>(c.file));
        dir.put("DSLG.DAT", IN_SHOP);
        dir.put("DSLGDV.DAT", COMPLETED);
    }
}

TEST_F(ChangedFilesTest, OwnSavesAreNoChangeAndAFileMadeByOthersIs) {
    testing::append_line(log.in_shop_lines, {.station_id = "MINE"});
    ASSERT_TRUE(save_files(log, config, files, reporter));
    EXPECT_EQ(changed(), std::nullopt);
    ASSERT_TRUE(save_files(log, config, files, reporter));
    EXPECT_EQ(changed(), std::nullopt);

    // A directory started without data files: someone else makes the completed file.
    ScratchDirectory empty;
    platform::Files there(empty.path());
    ShopLog fresh;
    platform::ScriptedConsole go_on(u"x");
    ASSERT_EQ(read_file(fresh, config, there, go_on), ReadResult::loaded);
    EXPECT_EQ(data_file_changed_elsewhere(fresh, config, there), std::nullopt);
    empty.put("DSLGDV.DAT", COMPLETED);
    EXPECT_EQ(data_file_changed_elsewhere(fresh, config, there), "DSLGDV.DAT");
}

TEST_F(ChangedFilesTest, AFailedSaveKeepsWhatWasSeenOfThatFile) {
    testing::append_line(log.completed_lines, {.station_id = "MINE"});
    files.fail_write = [](std::uint64_t index) { return index == 1; };  // the completed file
    EXPECT_FALSE(save_files(log, config, files, reporter));
    files.fail_write = nullptr;
    EXPECT_EQ(dir.get("DSLGDV.DAT"), COMPLETED);
    EXPECT_EQ(changed(), std::nullopt) << "the in-shop file is ours, the completed one as read";
}

TEST_F(ChangedFilesTest, AReadOnlyLogOnlyReads) {
    // A save another DSLG left half done stays for that DSLG to put right.
    dir.put("DSLG.SAV", IN_SHOP + IN_SHOP);
    dir.put("DSLGDV.SAV", "");
    ShopLog looking;
    looking.read_only = true;
    platform::ScriptedConsole console;
    ASSERT_EQ(read_file(looking, config, files, console), ReadResult::loaded);
    EXPECT_EQ(looking.in_shop_lines.count, 1);
    EXPECT_TRUE(dir.has("DSLG.SAV"));
    EXPECT_TRUE(dir.has("DSLGDV.SAV"));

    testing::append_line(looking.in_shop_lines, {.station_id = "LOOK"});
    looking.data_saved = false;
    EXPECT_FALSE(save_files(looking, config, files, reporter));
    EXPECT_TRUE(keep_unsaved_lists(looking, files));
    EXPECT_EQ(dir.get("DSLG.DAT"), IN_SHOP);
    EXPECT_FALSE(dir.has(RECOVERY_IN_SHOP_FILE_NAME));
    EXPECT_EQ(dir.listing(), "DSLG.DAT DSLG.SAV DSLGDV.DAT DSLGDV.SAV");
}

}  // namespace
}  // namespace shoplog
