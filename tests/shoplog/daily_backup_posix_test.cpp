// The daily backup beside a closeout still running (the parent of the test stands for its
// process).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "shoplog/daily_backup.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

namespace fs = std::filesystem;

TEST(DailyBackupBesideAnother, TheTemporaryOfARunningCloseoutIsLeftAlone) {
    testing_support::ScratchDirectory dir;
    dir.put("DSLG.DAT", std::string(78, 'i'));
    platform::Files files{dir.path()};
    const std::string running = ".partial-" + std::to_string(::getppid()) + "-2026-12-25";
    fs::create_directories(dir / BACKUP_FOLDER / running);
    ASSERT_TRUE(back_up_files(files, {"DSLG.DAT"}, "2026-12-26").ok);
    EXPECT_TRUE(fs::is_directory(dir / BACKUP_FOLDER / running));
    EXPECT_TRUE(fs::is_directory(dir / BACKUP_FOLDER / "2026-12-26"));
}

}  // namespace
}  // namespace shoplog
