/*
 * Checks the recovery files that hold unsaved lists when a session is cut short, and the question
 * about them at the next start. write_recovery_files puts the two lists into the first free pair
 * of names, and offer_recovery later loads a pair, discards it or leaves it waiting. The two files
 * count only together, and the data files must stay untouched throughout, which the fixture checks
 * against known bytes. The last tests drive the path from a signal through the toolkit's key wait
 * to end_session_if_requested, which keeps the lists and ends the program.
 */
#include "shoplog/recovery_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/end_request.h"
#include "shoplog/interrupted_session.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"

namespace shoplog {
namespace {

using testing::append_line;
using testing_support::ScratchDirectory;

constexpr char DATA_FILE[] = "DSLG.DAT";
constexpr char COMPLETED_FILE[] = "DSLGDV.DAT";
// Each filler is one record long, 78 bytes for the in-shop file and 83 for the completed one, and
// matches nothing the log would write, so any write to a data file shows.
const std::string OLD_DATA(78, 'D');
const std::string OLD_COMPLETED(83, 'C');

// Both record kinds are the start of the same struct: 78 bytes stop before the completion time,
// and 83 include its five bytes.
std::string record_bytes(const VehicleLine& line, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(&line), size);
}

// An unsaved log of two in-shop lines and one completed line, beside data files that hold
// something else.
struct RecoveryTest : ::testing::Test {
    RecoveryTest() : files(dir.path()) {
        dir.put(DATA_FILE, OLD_DATA);
        dir.put(COMPLETED_FILE, OLD_COMPLETED);
        append_line(log.in_shop_lines, {.station_id = "NORTH",
                                        .vehicle_number = "1234567",
                                        .days_in_shop = "  4",
                                        .reason = "BRAKES"});
        append_line(log.in_shop_lines, {.station_id = "SOUTH", .reason = "TIRE"});
        append_line(log.completed_lines,
                    {.station_id = "EAST", .vehicle_number = "7000001", .completion_time = "1525"});
        // keep_unsaved_lists writes only while this is false, so the fixture stands for a session
        // with changes still to lose.
        log.data_saved = false;
    }

    void expect_data_files_untouched() const {
        EXPECT_EQ(dir.get(DATA_FILE), OLD_DATA);
        EXPECT_EQ(dir.get(COMPLETED_FILE), OLD_COMPLETED);
    }

    // dir must stay declared before files: members are built in the order they are declared, and
    // the constructor passes dir.path() to files.
    ScratchDirectory dir;
    platform::Files files;
    ShopLog log;
};

TEST_F(RecoveryTest, WrittenInTheDataFileFormatsAndLoadedBack) {
    ASSERT_TRUE(write_recovery_files(log, files));
    EXPECT_EQ(dir.get(RECOVERY_IN_SHOP_FILE_NAME),
              record_bytes(log.in_shop_lines[0], 78) + record_bytes(log.in_shop_lines[1], 78));
    EXPECT_EQ(dir.get(RECOVERY_COMPLETED_FILE_NAME), record_bytes(log.completed_lines[0], 83));
    expect_data_files_untouched();
    EXPECT_TRUE(recovery_files_exist(files));

    ShopLog next;  // the next start: the lists as the data files had them
    append_line(next.in_shop_lines, {.station_id = "OLD"});
    ASSERT_TRUE(load_recovery_files(next, files));
    // Loaded lists still count as unsaved, because the data files hold the older ones until the
    // next save.
    EXPECT_FALSE(next.data_saved);
    ASSERT_EQ(next.in_shop_lines.count, 2);
    ASSERT_EQ(next.completed_lines.count, 1);
    // All 83 bytes are compared although the file holds only 78 of them: the completion time is
    // not in an in-shop record and must come back as zeros.
    EXPECT_EQ(record_bytes(next.in_shop_lines[1], 83), record_bytes(log.in_shop_lines[1], 83));
    EXPECT_EQ(record_bytes(next.completed_lines[0], 83), record_bytes(log.completed_lines[0], 83));
    EXPECT_EQ(slot_text(next.in_shop_lines[0].completion_time), "");
}

// Two files of no length are a valid pair. Loading them must empty the two in-shop lines and the
// completed line already in log; taking them for missing files would bring back lines that had
// been removed.
TEST_F(RecoveryTest, EmptyListsAreAPairToo) {
    ShopLog empty;
    empty.data_saved = false;
    ASSERT_TRUE(write_recovery_files(empty, files));
    EXPECT_TRUE(recovery_files_exist(files));
    ASSERT_TRUE(load_recovery_files(log, files));
    EXPECT_EQ(log.in_shop_lines.count, 0);
    EXPECT_EQ(log.completed_lines.count, 0);
}

TEST_F(RecoveryTest, AFailedWriteLeavesNoRecoveryFile) {
    // Write 0 is the completed file's record, 1 and 2 the in-shop records.
    for (std::uint64_t failing : {0u, 1u, 2u}) {
        // A new Files object for each pass starts the count of writes at 0 again, which the
        // numbers above rely on.
        platform::Files failing_files(dir.path());
        failing_files.fail_write = [failing](std::uint64_t i) { return i == failing; };
        EXPECT_FALSE(write_recovery_files(log, failing_files)) << failing;
        EXPECT_FALSE(dir.has(RECOVERY_IN_SHOP_FILE_NAME)) << failing;
        EXPECT_FALSE(dir.has(RECOVERY_COMPLETED_FILE_NAME)) << failing;
        // The listing also shows that no temporary is left, even when write 2 fails after the
        // completed record and the first in-shop record went out.
        EXPECT_EQ(dir.listing(), "DSLG.DAT DSLGDV.DAT") << failing;
    }
}

TEST_F(RecoveryTest, OnlyACompletePairCounts) {
    struct Case {
        bool in_shop, completed, exists;
    };
    for (const Case c : {Case{.in_shop = false, .completed = false, .exists = false},
                         Case{.in_shop = true, .completed = false, .exists = false},
                         Case{.in_shop = false, .completed = true, .exists = false},
                         Case{.in_shop = true, .completed = true, .exists = true}}) {
        // Removes what the pass before put down, so each case starts with neither file.
        discard_recovery_files(files);
        if (c.in_shop) dir.put(RECOVERY_IN_SHOP_FILE_NAME, "");
        if (c.completed) dir.put(RECOVERY_COMPLETED_FILE_NAME, "");
        EXPECT_EQ(recovery_files_exist(files), c.exists) << c.in_shop << c.completed;
    }
    // Names are matched without regard to case, like the data files.
    discard_recovery_files(files);
    dir.put("dslg.rcv", "");
    dir.put("dslgdv.rcv", "");
    EXPECT_TRUE(recovery_files_exist(files));
    EXPECT_TRUE(discard_recovery_files(files));
    EXPECT_EQ(dir.listing(), "DSLG.DAT DSLGDV.DAT");
}

TEST_F(RecoveryTest, LoadKeepsTheRecordLimits) {
    // 101 in-shop records and half a record: 100 count; a short completed record is dropped.
    std::string in_shop;
    for (int i = 0; i < 101; ++i)
        in_shop += std::string(78, static_cast<char>('0' + i % 10));
    // The record at index 100 is past the limit and the 40 bytes after it are no whole record.
    // Record 99 is filled with '9' (99 % 10), so the check below shows that the last place got the
    // right record.
    dir.put(RECOVERY_IN_SHOP_FILE_NAME, in_shop + std::string(40, 'x'));
    // The B record is 82 bytes, one short of the 83 a completed record needs, so only the A record
    // counts.
    dir.put(RECOVERY_COMPLETED_FILE_NAME, std::string(83, 'A') + std::string(82, 'B'));
    ASSERT_TRUE(load_recovery_files(log, files));
    EXPECT_EQ(log.in_shop_lines.count, 100);
    EXPECT_EQ(record_bytes(log.in_shop_lines[99], 78), std::string(78, '9'));
    EXPECT_EQ(record_bytes(log.in_shop_lines[99], 83).substr(78), std::string(5, '\0'));
    ASSERT_EQ(log.completed_lines.count, 1);
    // The station slot is ten bytes without a terminator here, and slot_text stops at its end
    // instead of running into the next field.
    EXPECT_EQ(slot_text(log.completed_lines[0].station_id), std::string(10, 'A'));
}

TEST_F(RecoveryTest, OnlyUnsavedListsAreKept) {
    log.data_saved = true;
    // True means that nothing was lost, which holds for saved lists although no file is written.
    // False is left for lists that could not be kept.
    EXPECT_TRUE(keep_unsaved_lists(log, files));
    EXPECT_FALSE(recovery_files_exist(files));
    log.data_saved = false;
    EXPECT_TRUE(keep_unsaved_lists(log, files));
    EXPECT_TRUE(recovery_files_exist(files));
    expect_data_files_untouched();
}

// --- the offer at the next start ---------------------------------------------------------

struct OfferTest : RecoveryTest {
    // The base fixture has already filled log and the directory, so the pair written here holds
    // NORTH and SOUTH. The FROMFILE line in started tells the lists from the data files apart from
    // the recovered ones.
    OfferTest() {
        EXPECT_TRUE(write_recovery_files(log, files));
        append_line(started.in_shop_lines, {.station_id = "FROMFILE"});
    }
    testing_support::ScreenFixture screen;
    ShopLog started;  // as loaded from the data files
};

TEST_F(OfferTest, AsksBeforeAnythingElse) {
    // The screen as the dialog's first wait for a key sees it.
    std::string shown;
    screen.ui.hooks.check_end_request = [&](tui::Tui&) {
        // The hook runs again on later polls; only the first picture is kept. It has to be taken
        // during the wait, while the question is on the screen.
        if (!shown.empty()) return;
        for (int r = 1; r <= 25; ++r)
            shown += screen.row(r) + "\n";
    };
    screen.term.key(tui::KEY_ESC);
    EXPECT_EQ(offer_recovery(screen.ui, started, files), RecoveryChoice::kept);
    EXPECT_NE(shown.find("Unsaved changes from an interrupted session exist."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Load them, or discard them?"), std::string::npos);
    EXPECT_NE(shown.find("Interrupted Session"), std::string::npos);
    EXPECT_NE(shown.find("Load"), std::string::npos);
    EXPECT_NE(shown.find("Discard"), std::string::npos);
    EXPECT_TRUE(recovery_files_exist(files));
}

TEST_F(OfferTest, LoadDiscardOrLeaveForLater) {
    struct Case {
        std::uint16_t key;
        RecoveryChoice choice;
        const char* first_station;  // of the in-shop list afterwards
        bool saved;
        bool files_left;
    };
    // Loading and discarding both remove the pair, but only loading replaces the lists and marks
    // them unsaved. Esc changes nothing, so the question comes again at the next start.
    const Case cases[] = {
        {.key = platform::key_for_char('l'),
         .choice = RecoveryChoice::loaded,
         .first_station = "NORTH",
         .saved = false,
         .files_left = false},
        {.key = platform::key_for_char('D'),
         .choice = RecoveryChoice::discarded,
         .first_station = "FROMFILE",
         .saved = true,
         .files_left = false},
        {.key = tui::KEY_ESC,
         .choice = RecoveryChoice::kept,
         .first_station = "FROMFILE",
         .saved = true,
         .files_left = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The pair from the constructor or an earlier pass must go first: a waiting pair is not
        // written over, so the new one would take other names and two pairs would be offered.
        discard_recovery_files(files);
        ASSERT_TRUE(write_recovery_files(log, files));
        ShopLog start;
        append_line(start.in_shop_lines, {.station_id = "FROMFILE"});
        testing_support::ScreenFixture f;
        f.term.key(c.key);
        EXPECT_EQ(offer_recovery(f.ui, start, files), c.choice);
        EXPECT_EQ(slot_text(start.in_shop_lines[0].station_id), c.first_station);
        EXPECT_EQ(start.data_saved, c.saved);
        EXPECT_EQ(dir.has(RECOVERY_IN_SHOP_FILE_NAME), c.files_left);
        EXPECT_EQ(dir.has(RECOVERY_COMPLETED_FILE_NAME), c.files_left);
        expect_data_files_untouched();
    }
}

// The question says when the lists were kept, and warns when a data file was saved later:
// Load would then put older lists over newer saved ones.
TEST_F(OfferTest, SaysWhenTheListsWereKeptAndWarnsOfLaterSaves) {
    namespace fs = std::filesystem;
    // Gives a file time on 12/26/26 at the local hour and minute, always with 7 seconds, hence the
    // ":07" in the expected texts.
    const auto at = [](int hour, int minute) {
        std::tm t = platform::make_local_time(2026, 12, 26, hour, minute, 7);
        return fs::file_time_type::clock::from_sys(
            std::chrono::system_clock::from_time_t(std::mktime(&t)));
    };
    // The pair is kept at 04:31 and the data files were saved at 04:20 and 04:25, both earlier, so
    // the first question carries no warning.
    for (const char* name : {RECOVERY_IN_SHOP_FILE_NAME, RECOVERY_COMPLETED_FILE_NAME})
        fs::last_write_time(dir / name, at(4, 31));
    fs::last_write_time(dir / DATA_FILE, at(4, 20));
    fs::last_write_time(dir / COMPLETED_FILE, at(4, 25));
    const tui::BoxLines kept_last{RECOVERY_TITLE, RECOVERY_QUESTION_1,
                                  "^They were kept on 12/26/26 at 04:31:07.", RECOVERY_QUESTION_2};
    EXPECT_EQ(recovery_question(files, DATA_FILE), kept_last);

    // The completed file saved after the pair, the in-shop file later still.
    fs::last_write_time(dir / COMPLETED_FILE, at(4, 40));
    fs::last_write_time(dir / DATA_FILE, at(4, 45));
    // With saves at 04:40 and 04:45 the warning names the later one.
    const tui::BoxLines saved_later{
        RECOVERY_TITLE,
        RECOVERY_QUESTION_1,
        "^They were kept on 12/26/26 at 04:31:07.",
        "^Warning: the data files were saved after that,",
        "^on 12/26/26 at 04:45:07; Load puts the kept lists in their place.",
        RECOVERY_QUESTION_2};
    EXPECT_EQ(recovery_question(files, DATA_FILE), saved_later);
}

// A pair still waiting is never written over: the next lists go to the next free names,
// until all are taken; the earliest kept pair comes first.
TEST_F(RecoveryTest, AWaitingPairIsNeverWrittenOver) {
    // Joins the contents of both files of a pair, so one comparison shows whether either of them
    // changed.
    const auto pair_bytes = [&](int pair) {
        const RecoveryPair names = recovery_pair(pair);
        return dir.get(names.in_shop) + "|" + dir.get(names.completed);
    };
    ASSERT_EQ(write_recovery_files(log, files)->in_shop, RECOVERY_IN_SHOP_FILE_NAME);
    const std::string first = pair_bytes(0);
    append_line(log.in_shop_lines, {.station_id = "LATER"});
    const std::optional<RecoveryPair> second = write_recovery_files(log, files);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->in_shop, "DSLG.RC1");
    EXPECT_EQ(second->completed, "DSLGDV.RC1");
    EXPECT_EQ(pair_bytes(0), first);
    EXPECT_EQ(dir.get("DSLG.RC1").size(), 3 * IN_SHOP_RECORD_SIZE);

    // The earliest first, whatever its names; a lone file is no pair.
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    // Pair 1 is made two hours old and pair 0 one hour, against the order of their numbers, so the
    // expected {1, 0} can only come from the file times.
    fs::last_write_time(dir / "DSLG.RC1", now - std::chrono::hours(2));
    fs::last_write_time(dir / RECOVERY_IN_SHOP_FILE_NAME, now - std::chrono::hours(1));
    // The lone file is not offered as a pair, yet it keeps number 2 from being used: the loop
    // below writes one pair for each number from 3 up, and after that no names are free.
    dir.put("DSLGDV.RC2", "");
    EXPECT_EQ(waiting_recovery_pairs(files), (std::vector<int>{1, 0}));
    ShopLog loaded;
    ASSERT_TRUE(load_recovery_files(loaded, files, 1));
    EXPECT_EQ(loaded.in_shop_lines.count, 3);

    // Every name taken: nothing is written and nothing is changed.
    for (int pair = 3; pair < RECOVERY_PAIRS; ++pair)
        ASSERT_TRUE(write_recovery_files(log, files));
    const std::string listing = dir.listing();
    EXPECT_FALSE(write_recovery_files(log, files));
    EXPECT_FALSE(keep_unsaved_lists(log, files));
    // The refused writes leave no temporary or half a pair behind either.
    EXPECT_EQ(dir.listing(), listing);
    EXPECT_EQ(pair_bytes(0), first);
    expect_data_files_untouched();
}

// Two pairs: each is offered in turn, the earliest first, until one is loaded; the other
// stays for the next start.
TEST_F(OfferTest, EachPairIsOfferedInTurnAndOneIsLoaded) {
    namespace fs = std::filesystem;
    // The second pair gets three in-shop lines and the first has two, so the number of lines after
    // loading tells which pair was loaded.
    append_line(log.in_shop_lines, {.station_id = "LATER"});
    ASSERT_EQ(write_recovery_files(log, files)->in_shop, "DSLG.RC1");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir / RECOVERY_IN_SHOP_FILE_NAME, now - std::chrono::hours(2));
    fs::last_write_time(dir / "DSLG.RC1", now - std::chrono::hours(1));
    const std::string later = dir.get("DSLG.RC1");

    struct Case {
        std::vector<std::uint16_t> keys;
        RecoveryChoice choice;
        int in_shop;       // lines in the shop afterwards
        const char* left;  // the directory afterwards
    };
    const std::uint16_t L = platform::key_for_char('l'), D = platform::key_for_char('d');
    // Esc or Discard passes on to the next pair, while Load ends the questions. With Esc then L
    // the first pair stays and the second is loaded, giving three lines. Where nothing is loaded
    // the one FROMFILE line remains, and the result is kept if a pair is still waiting, as after D
    // then Esc.
    const Case cases[] = {
        {.keys = {L},
         .choice = RecoveryChoice::loaded,
         .in_shop = 2,
         .left = "DSLG.DAT DSLG.RC1 DSLGDV.DAT DSLGDV.RC1"},
        {.keys = {tui::KEY_ESC, L},
         .choice = RecoveryChoice::loaded,
         .in_shop = 3,
         .left = "DSLG.DAT DSLG.RCV DSLGDV.DAT DSLGDV.RCV"},
        {.keys = {D, D},
         .choice = RecoveryChoice::discarded,
         .in_shop = 1,
         .left = "DSLG.DAT DSLGDV.DAT"},
        {.keys = {D, tui::KEY_ESC},
         .choice = RecoveryChoice::kept,
         .in_shop = 1,
         .left = "DSLG.DAT DSLG.RC1 DSLGDV.DAT DSLGDV.RC1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Puts back the pairs the case before used up. Pair 0 has to be handled first, because a
        // write takes the first free names: after D, D both are gone, and the first write must
        // become DSLG.RCV.
        for (int pair = 0; pair < 2; ++pair) {
            const RecoveryPair names = recovery_pair(pair);
            if (!dir.has(names.in_shop)) {
                // Lowering the count to 2 only hides the third line, whose record stays in the
                // list; for pair 1 the count goes back to 3 and shows it again.
                log.in_shop_lines.count = 2 + pair;
                ASSERT_TRUE(write_recovery_files(log, files));
                // Gives the rewritten pair its old age, two hours for pair 0 and one for pair 1,
                // since the pairs are offered by age.
                fs::last_write_time(dir / names.in_shop, now - std::chrono::hours(2 - pair));
            }
        }
        ShopLog start;
        append_line(start.in_shop_lines, {.station_id = "FROMFILE"});
        testing_support::ScreenFixture f;
        std::string first_question;
        f.ui.hooks.check_end_request = [&](tui::Tui&) {
            if (first_question.empty())
                for (int r = 1; r <= 25; ++r)
                    first_question += f.row(r) + "\n";
        };
        for (const std::uint16_t key : c.keys)
            f.term.key(key);
        EXPECT_EQ(offer_recovery(f.ui, start, files), c.choice);
        EXPECT_EQ(start.in_shop_lines.count, c.in_shop);
        EXPECT_EQ(dir.listing(), c.left);
        EXPECT_NE(first_question.find("2 sessions were kept; this is the earliest."),
                  std::string::npos)
            << first_question;
        if (dir.has("DSLG.RC1")) {
            // The second pair keeps its exact bytes, whether it was left alone or written again
            // from the same three lines.
            EXPECT_EQ(dir.get("DSLG.RC1"), later);
        }
        expect_data_files_untouched();
    }
}

TEST_F(OfferTest, NothingToOfferShowsNothingAndClearsALoneFile) {
    dir.put(RECOVERY_IN_SHOP_FILE_NAME, "");
    // Only the in-shop file is left of the pair, as if the other had been removed. It can never be
    // loaded, so the offer clears it away without waiting for a key.
    std::filesystem::remove(dir / RECOVERY_COMPLETED_FILE_NAME);
    EXPECT_EQ(offer_recovery(screen.ui, started, files), RecoveryChoice::none);
    EXPECT_EQ(screen.term.wait_calls(), 0);
    EXPECT_EQ(dir.listing(), "DSLG.DAT DSLGDV.DAT");
}

// --- the end of an interrupted session ---------------------------------------------------

// The program as it runs: end requests on, the hook in the toolkit's poll, waiting for a
// key when the signal arrives. It ends by the signal.
void wait_for_a_key_and_get(int sig, const ShopLog& log, platform::Files& files) {
    // Has to come before the raise: by default SIGHUP and SIGTERM end the process at once, and the
    // hook would not get to write the lists.
    platform::end_request::enable();
    testing_support::ScreenFixture f;
    f.ui.hooks.check_end_request = [&](tui::Tui& ui) { end_session_if_requested(ui, log, files); };
    f.term.open();
    // The signal arrives before the wait starts. The request is remembered, and the first poll of
    // the wait finds it and calls the hook.
    std::raise(sig);
    tui::wait_key_or_click(f.ui);
    // An ordinary exit does not satisfy KilledBySignal, so the test fails if the hook lets the
    // wait return, and does not hang or go on in the child.
    std::_Exit(0);  // not reached when the hook ended the program
}

TEST_F(RecoveryTest, AnEndRequestKeepsUnsavedListsAndEndsByTheSignal) {
    struct Case {
        int sig;
        bool saved;
    };
    for (const Case c : {Case{SIGHUP, false}, Case{SIGTERM, false}, Case{SIGHUP, true}}) {
        discard_recovery_files(files);
        log.data_saved = c.saved;
        // The statement runs in a child process that dies by the signal. The files it wrote stay
        // in the directory, where the checks below read them; the log here is not touched by the
        // child.
        EXPECT_EXIT(wait_for_a_key_and_get(c.sig, log, files), ::testing::KilledBySignal(c.sig),
                    "");
        EXPECT_EQ(recovery_files_exist(files), !c.saved) << c.sig;
        if (!c.saved) {
            EXPECT_EQ(dir.get(RECOVERY_COMPLETED_FILE_NAME),
                      record_bytes(log.completed_lines[0], 83));
        }
        expect_data_files_untouched();
    }
}

TEST(EndRequestHook, NoRequestNoEffect) {
    ScratchDirectory dir;
    platform::Files files(dir.path());
    ShopLog log;
    // The lists are marked unsaved so that a hook acting without a request would leave recovery
    // files in the empty directory.
    log.data_saved = false;
    testing_support::ScreenFixture f;
    f.ui.hooks.check_end_request = [&](tui::Tui& ui) { end_session_if_requested(ui, log, files); };
    f.term.type("x");
    tui::wait_key_or_click(f.ui);
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace
}  // namespace shoplog
