// The daily backup of the three data files: what a backup holds, the 30 kept, a full disk,
// a backup of a date that has one, and what a killed backup leaves.

#include "shoplog/daily_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/scratch_directory.h"

namespace shoplog {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> DATA_FILES = {"DSLG.DAT", "DSLGDV.DAT", "DSLGDEL.DAT"};

class DailyBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.put("DSLG.DAT", std::string(78 * 3, 'i'));
        dir.put("dslgdv.dat", std::string(83, 'c'));  // found without regard to case
        dir.put("DSLGDEL.DAT", "Completed on 12/24/26:\r\n" + std::string(82, 'h') + "\r\n");
    }
    // A complete backup as an earlier closeout left it.
    void earlier_backup(const std::string& date) {
        fs::create_directories(dir / BACKUP_FOLDER / date);
        dir.put(std::string(BACKUP_FOLDER) + "/" + date + "/DSLG.DAT", date);
        dir.put(std::string(BACKUP_FOLDER) + "/" + date + "/" + BACKUP_MARKER, "DSLG.DAT 10\r\n");
    }
    std::string backup_file(const std::string& date, const std::string& name) const {
        return dir.get(std::string(BACKUP_FOLDER) + "/" + date + "/" + name);
    }
    // The names in BACKUP, sorted, each followed by a blank.
    std::string backup_listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / BACKUP_FOLDER))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string listing;
        for (const std::string& name : names)
            listing += name + " ";
        return listing;
    }

    testing_support::ScratchDirectory dir;
    platform::Files files{dir.path()};
};

TEST_F(DailyBackupTest, TheThreeFilesAreCopiedUnderTheFormDateWithTheMarkerLast) {
    const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(result.folder, "BACKUP/2026-12-26");
    EXPECT_EQ(backup_file("2026-12-26", "DSLG.DAT"), dir.get("DSLG.DAT"));
    EXPECT_EQ(backup_file("2026-12-26", "dslgdv.dat"), dir.get("dslgdv.dat"));
    EXPECT_EQ(backup_file("2026-12-26", "DSLGDEL.DAT"), dir.get("DSLGDEL.DAT"));
    EXPECT_EQ(backup_file("2026-12-26", BACKUP_MARKER),
              "DSLG.DAT 234\r\ndslgdv.dat 83\r\nDSLGDEL.DAT 108\r\n");
    EXPECT_EQ(complete_backups(files), std::vector<std::string>{"2026-12-26"});
    EXPECT_EQ(backup_listing(), "2026-12-26 ");
}

TEST_F(DailyBackupTest, AMissingFileIsNotedAndTheOthersAreCopied) {
    fs::remove(dir / "DSLGDEL.DAT");
    const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(backup_file("2026-12-26", BACKUP_MARKER),
              "DSLG.DAT 234\r\ndslgdv.dat 83\r\nDSLGDEL.DAT missing\r\n");
    EXPECT_FALSE(dir.has("BACKUP/2026-12-26/DSLGDEL.DAT"));
}

TEST_F(DailyBackupTest, After31EarlierBackupsTheNewest30AreKept) {
    for (int day = 1; day <= 31; ++day) {
        char date[40];
        std::snprintf(date, sizeof date, "2026-11-%02d", day <= 30 ? day : 30);
        if (day == 31) std::snprintf(date, sizeof date, "2026-12-01");
        earlier_backup(date);
    }
    fs::create_directories(dir / BACKUP_FOLDER / "by hand");     // not ours: left alone
    fs::create_directories(dir / BACKUP_FOLDER / "2026-10-01");  // no marker: not counted
    ASSERT_EQ(complete_backups(files).size(), 31u);

    const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
    ASSERT_TRUE(result.ok) << result.problem;
    const std::vector<std::string> kept = complete_backups(files);
    ASSERT_EQ(kept.size(), 30u);
    EXPECT_EQ(kept.front(), "2026-11-03");  // 11-01 and 11-02 went
    EXPECT_EQ(kept.back(), "2026-12-26");
    EXPECT_TRUE(fs::exists(dir / BACKUP_FOLDER / "by hand"));
    EXPECT_TRUE(fs::exists(dir / BACKUP_FOLDER / "2026-10-01"));
}

// Every write fails as on a full disk, at each write in turn: no backup is counted, the
// earlier ones all stay, nothing half made is left, the data files are as they were.
TEST_F(DailyBackupTest, AFullDiskLeavesNoBackupAndRemovesNoneOfTheEarlierOnes) {
    for (int day = 1; day <= 30; ++day) {
        char date[40];
        std::snprintf(date, sizeof date, "2026-11-%02d", day);
        earlier_backup(date);
    }
    const std::string in_shop = dir.get("DSLG.DAT"), history = dir.get("DSLGDEL.DAT");
    for (std::uint64_t failing = 0; failing < 4; ++failing) {
        files.fail_write = [failing](std::uint64_t index) { return index >= failing; };
        const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
        EXPECT_FALSE(result.ok) << failing;
        EXPECT_NE(result.problem.find("disk full"), std::string::npos) << result.problem;
        EXPECT_EQ(complete_backups(files).size(), 30u) << failing;
        EXPECT_FALSE(fs::exists(dir / BACKUP_FOLDER / "2026-12-26")) << failing;
        EXPECT_EQ(backup_listing().find(".partial"), std::string::npos) << backup_listing();
    }
    EXPECT_EQ(dir.get("DSLG.DAT"), in_shop);
    EXPECT_EQ(dir.get("DSLGDEL.DAT"), history);
}

TEST_F(DailyBackupTest, ASecondBackupOfADateReplacesTheFirst) {
    earlier_backup("2026-12-26");
    const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(backup_file("2026-12-26", "DSLG.DAT"), dir.get("DSLG.DAT"));
    EXPECT_EQ(backup_listing(), "2026-12-26 ");
}

// A backup killed halfway leaves a folder under a temporary name, which never counts and
// which the next backup removes (daily_backup_posix_test.cpp: one of a closeout still
// running is left alone).
TEST_F(DailyBackupTest, WhatAKilledBackupLeftIsNeverCountedAndGoesNextTime) {
    fs::create_directories(dir / BACKUP_FOLDER / ".partial-999999999-2026-12-25");
    dir.put("BACKUP/.partial-999999999-2026-12-25/DSLG.DAT", "half");
    dir.put("BACKUP/.partial-999999999-2026-12-25/COMPLETE", "");
    EXPECT_TRUE(complete_backups(files).empty());
    ASSERT_TRUE(back_up_files(files, DATA_FILES, "2026-12-26").ok);
    EXPECT_EQ(backup_listing(), "2026-12-26 ");
}

TEST_F(DailyBackupTest, ABackupFolderThatIsAFileFailsTheBackup) {
    dir.put(BACKUP_FOLDER, "not a folder");
    const BackupResult result = back_up_files(files, DATA_FILES, "2026-12-26");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem, "Could not make the folder BACKUP");
    const std::vector<std::string> lines = backup_failed_question(result);
    EXPECT_EQ(lines[1], "^Could not make the folder BACKUP");
    EXPECT_EQ(lines[3], "^Close out anyway, without a backup?");
}

}  // namespace
}  // namespace shoplog
