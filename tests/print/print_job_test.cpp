// The print job end to end on the headless toolkit, against real devices: a pseudo-terminal
// is the printer (mapped to com1 through the user's port file), a scratch directory holds
// the spool and the print file. A small writer fixture stands in for the form writers: it
// writes a known stream with known page ends, so the test knows every byte the port must get.

#include "print/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/printer_port_map.h"
#include "pty_support/pseudo_terminal.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/events.h"

namespace print {
namespace {

using testing_support::PseudoTerminal;
using testing_support::ScratchDirectory;
using testing_support::ScreenFixture;

// Tone sequences of the job's messages.
const std::vector<unsigned> CONNECTION_TONES = {330, 660, 440};
const std::vector<unsigned> PRINTER_ERROR_TONES = {330, 440, 320};
// 320 occurs once in this sequence, which lets the three-page test count paper prompts by that
// tone.
const std::vector<unsigned> PAPER_TONES = {440, 330, 660, 440, 320, 340};
const std::vector<unsigned> CANCELLED_TONES = {330, 440, 340};
// These two tones also end CONNECTION_TONES, so the tests that look for them check the received
// bytes as well.
const std::vector<unsigned> JOB_DONE_TONES = {660, 440};
// The same tones as JOB_DONE_TONES in reverse order, so comparing the tail tells a finished file
// from a finished port job.
const std::vector<unsigned> FILE_DONE_TONES = {440, 660};
const std::vector<unsigned> TEMPORARY_FILES_TONES = {440, 330, 440};

// What the writer fixture writes and what it was given.
struct FixtureForm {
    // Tests replace the whole form or set pages_result after building the fixture, which works
    // because the writer reads these fields when it is called.
    std::string stream;
    // Offsets one past each page's last byte; for three pages of 700 bytes they are 700, 1400 and
    // 2100.
    std::vector<std::uint32_t> page_ends;
    std::optional<int> pages_result;  // none: the number of page ends
    int calls = 0;
    bool totals_given = false;
    std::size_t lines_given = 0;
};

// A stream of `pages` pages of distinct bytes (every byte value turns up), `size` bytes each.
FixtureForm pages_of(int pages, int size) {
    // The step 11 is odd, so 256 consecutive bytes of a page run through all 256 values, control
    // characters included; a shorter page covers only some. Pages start 37 apart: 0, 37, 74, so a
    // page sent twice or out of order would show in a comparison.
    FixtureForm form;
    for (int p = 0; p < pages; ++p) {
        for (int i = 0; i < size; ++i)
            form.stream += static_cast<char>((p * 37 + i * 11) & 0xFF);
        form.page_ends.push_back(static_cast<std::uint32_t>(form.stream.size()));
    }
    return form;
}

// Members are built in the order declared: files needs the path of data, and ctx comes after the
// objects it is given. The writer captures this, so a fixture has to stay where it was built.
struct JobFixture {
    ScreenFixture f;
    ScratchDirectory data;
    platform::Files files{data.path()};
    config::ConfigRecord config{};
    shoplog::ShopLog log;
    PrintJob job;
    PseudoTerminal pty;
    FixtureForm form = pages_of(1, 120);
    PrintContext ctx{f.ui, config, log, files, job, {}, data.path()};
    std::string received;  // what the printer got

    explicit JobFixture(std::string_view port = "com1") {
        config::set_default_configuration(config);
        // With printer type 0 print_command refuses to print, as a test below shows.
        config.printer_type.set(1);
        shoplog::set_slot(config.printer_port, port);
        shoplog::testing::append_line(log.in_shop_lines, {.vehicle_number = "1234567"});
        // The slave side of the pseudo-terminal plays com1. A test can overwrite this file after
        // construction, as long as it does so before print_command.
        data.put(platform::PRINTER_PORTS_FILE, "com1 serial " + pty.slave() + "\n");
        ctx.writer = [this](platform::OutputFile& spool, const FormInput& input, FormReporter&) {
            ++form.calls;
            form.totals_given = input.totals != nullptr;
            form.lines_given = input.lines.size();
            FormResult r;
            // pages_result overrides the count to play a failure: -1 for a write error, 0 for
            // missing templates.
            r.pages = form.pages_result.value_or(static_cast<int>(form.page_ends.size()));
            // The copy has no bounds check, so a form must not have more pages than
            // page_end_offsets has room for.
            std::copy(form.page_ends.begin(), form.page_ends.end(), r.page_end_offsets.begin());
            r.stream = form.stream;
            // A failed or empty form writes nothing.
            if (r.pages > 0) write_stream(spool, r);
            return r;
        };
        // Puts the job among the toolkit's idle work; the tests below reach it as
        // idle_tasks.front().
        register_print_job(ctx);
    }

    // Confirms the print dialog with Enter and starts the job.
    bool start() {
        // The key is queued before the call because the dialog reads from the script. Keys a test
        // queued earlier, such as a Space for the totals box, are read first.
        f.term.key(tui::KEY_ENTER);
        return print_command(ctx);
    }

    // The idle work of as many polls as the job needs, each followed by the question a wait
    // for input would ask, reading the printer as it goes. Returns the byte counts the
    // printer had received when each paper prompt was answered.
    std::vector<std::size_t> run_to_end(int poll_limit = 1'000'000) {
        // poll_limit keeps a stuck job from hanging the test run; the comparison of bytes
        // afterwards then fails instead.
        std::vector<std::size_t> prompts;
        for (int polls = 0; job.print_active && polls < poll_limit; ++polls) {
            feed_printer(ctx);
            // The order matters: the feed stops at a page end or on an error, and the question
            // that belongs to it is asked in the same round, even when the feed has just ended the
            // job.
            const bool prompted = ask_job_question(ctx);
            // Reading every 64th round keeps the port from filling up. Reading right after a
            // prompt, before the next feed, makes the recorded size exactly the bytes up to that
            // page end.
            if (prompted || polls % 64 == 0) received += pty.drain();
            if (prompted) prompts.push_back(received.size());
        }
        // Fetches what arrived since the last read inside the loop.
        received += pty.drain();
        return prompts;
    }

    // Rows count from 1, and a text split over two rows is not found.
    bool screen_shows(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (f.row(r).find(text) != std::string::npos) return true;
        return false;
    }
    // Only the tail is compared, so tones of earlier boxes do not matter. The size check comes
    // first because the start of the tail would otherwise lie before the beginning of the
    // sequence.
    bool tones_end_with(const std::vector<unsigned>& tail) const {
        const std::vector<unsigned> all = f.tone_frequencies();
        return all.size() >= tail.size() &&
               std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
    }
};

// Pages end at 700, 1400 and 2100, and prompts are expected at the first two only. Each page is
// longer than 256 bytes, so all byte values pass through the port.
TEST(PrintJob, ThreePagesReachThePortExactlyWithAPaperPromptAfterPagesOneAndTwo) {
    JobFixture t;
    ASSERT_TRUE(t.pty.ok());
    t.form = pages_of(3, 700);
    t.config.prompt_for_paper.set(1);
    ASSERT_TRUE(t.start());
    EXPECT_TRUE(t.job.print_active);
    EXPECT_TRUE(tui::background_job_running(t.f.ui)) << "the toolkit asks the job";
    EXPECT_TRUE(t.data.has(SPOOL_NAME));
    // The idle task names a descriptor to sleep on and asks for no timer tick, so a waiting
    // program wakes when the port can take more and does not spin.
    const tui::IdleWake wait = t.f.ui.idle_tasks.front().wake(t.f.ui);
    EXPECT_GE(wait.fd, 0) << "the wait sleeps on the port";
    EXPECT_FALSE(wait.tick) << "and nothing else wakes it";

    t.f.term.key(platform::letter_key('a'));  // the first sheet of paper is answered with a key
    t.f.term.key(platform::letter_key('a'));
    const auto prompts = t.run_to_end();

    EXPECT_EQ(t.received, t.form.stream) << "every byte of the spool, nothing else";
    EXPECT_EQ(prompts, (std::vector<std::size_t>{700, 1400})) << "never after the last page";
    const auto tones = t.f.tone_frequencies();
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 320u), 2);
    EXPECT_TRUE(t.tones_end_with(JOB_DONE_TONES));
    EXPECT_FALSE(t.job.print_active);
    EXPECT_FALSE(t.job.print_error);
    EXPECT_EQ(t.job.current_page, 3);
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
    EXPECT_EQ(t.f.text(1, 2, 3), "▄▄▄") << "the progress is erased at the end";
}

// Busy work that runs the idle work (the busy box) feeds the job up to a page end and no
// further, and opens no box: the paper question is asked by the next wait for input.
TEST(PrintJob, ThePaperQuestionWaitsForAWaitForInput) {
    // Two pages of 50 bytes put the pause at byte 50. The 200 busy steps below leave room to run
    // past it, so a count of exactly 50 shows that the pause held.
    JobFixture t;
    ASSERT_TRUE(t.pty.ok());
    t.form = pages_of(2, 50);
    t.config.prompt_for_paper.set(1);
    ASSERT_TRUE(t.start());
    for (int i = 0; i < 200; ++i)
        tui::please_wait(t.f.ui, 1);
    tui::please_wait(t.f.ui, 0);
    EXPECT_EQ(t.job.bytes_sent, 50u) << "paused at the end of page 1";
    EXPECT_TRUE(t.job.print_paused);
    EXPECT_FALSE(t.tones_end_with(PAPER_TONES)) << "no question inside the busy work";
    EXPECT_FALSE(t.f.ui.idle_tasks.front().wake(t.f.ui).tick) << "a paused job waits for the clerk";

    t.f.term.key(platform::letter_key('a'));  // answers "Insert Paper!"
    // The one key in the script goes to the paper question, and the wait returns once that is
    // answered. A further read would find the script empty and throw.
    tui::wait_for_input(t.f.ui);
    EXPECT_TRUE(t.tones_end_with(PAPER_TONES));
    EXPECT_FALSE(t.job.print_paused);
    EXPECT_TRUE(t.f.term.script_done());
    t.run_to_end();
    EXPECT_EQ(t.received, t.form.stream);
}

TEST(PrintJob, ProgressShowsPageAndPercentAndNeverPassesAHundred) {
    JobFixture t;
    // 250 bytes at 2 bytes a percent would count up to 125% if nothing capped the figure.
    t.form = pages_of(2, 125);  // 250 bytes: 2 bytes a percent with a remainder of 50
    ASSERT_TRUE(t.start());
    feed_printer(t.ctx);
    // One byte sent is less than the 2 bytes of a percent, so the display still says 0%.
    EXPECT_EQ(t.f.text(1, 2, 15), "Page 1 of 2: 0%");
    int highest = 0;
    // This loop does not call ask_job_question, so it depends on paper prompts being off; a paused
    // job would keep it running for good.
    while (t.job.print_active) {
        feed_printer(t.ctx);
        t.received += t.pty.drain();
        // percent_done is taken as one above the percentage shown, hence the - 1. It is read only
        // while the job is active, which leaves out the round that ends it.
        if (t.job.print_active) highest = std::max(highest, t.job.percent_done - 1);
    }
    EXPECT_EQ(t.received, t.form.stream);
    EXPECT_GE(highest, 98);
    EXPECT_LE(highest, 100);
}

// A false result from feed_printer means that nothing was sent in that round. One success resets
// the count, so 50 in a row show a full port and not a short delay.
TEST(PrintJob, APortThatStaysFullIsWaitedOnNotFailed) {
    JobFixture t;
    t.form = pages_of(1, 80'000);  // more than a pseudo-terminal buffers (about 20 kB)
    ASSERT_TRUE(t.start());
    int idle_polls = 0;
    for (int polls = 0; polls < 1'000'000 && idle_polls < 50; ++polls)
        idle_polls = !feed_printer(t.ctx) ? idle_polls + 1 : 0;  // nobody reads
    EXPECT_EQ(idle_polls, 50) << "the port filled up and the job waits";
    EXPECT_TRUE(t.job.print_active);
    EXPECT_FALSE(t.job.print_error);
    // The count must lie strictly between nothing and everything, which proves that the job
    // stopped part way.
    const std::uint32_t sent = t.job.bytes_sent;
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, t.form.stream.size());
    t.run_to_end();  // reading again lets it finish
    EXPECT_EQ(t.received, t.form.stream);
    EXPECT_TRUE(t.tones_end_with(JOB_DONE_TONES));
}

TEST(PrintJob, APrinterThatFailsMidJobGivesThePrinterErrorAndDeletesTheSpool) {
    JobFixture t;
    t.form = pages_of(1, 300);
    ASSERT_TRUE(t.start());
    // Each call sends one byte here, so 100 calls deliver exactly the first 100 of 300 and the
    // failure falls in the middle of the page.
    for (int i = 0; i < 100; ++i)
        feed_printer(t.ctx);
    EXPECT_EQ(t.pty.drain(), t.form.stream.substr(0, 100));
    // With the master side closed, the next write to the slave fails.
    t.pty.close_master();        // the printer goes off line
    // The key is queued before the feed but stays unread until ask_job_question opens the box,
    // because the feed itself opens none.
    t.f.term.key(tui::KEY_ESC);  // closes the error box
    feed_printer(t.ctx);
    EXPECT_FALSE(t.job.print_active);
    EXPECT_TRUE(t.job.print_error) << "Exit reads it afterwards";
    EXPECT_FALSE(tui::background_job_running(t.f.ui));
    EXPECT_FALSE(t.screen_shows("There has been a printer error...")) << "not from the feed";
    EXPECT_TRUE(ask_job_question(t.ctx)) << "but from the next wait";
    EXPECT_TRUE(t.tones_end_with(PRINTER_ERROR_TONES));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
    EXPECT_TRUE(t.f.term.script_done());
}

// No key is queued for the box, so its wait throws and leaves it on the screen, where its text can
// be read.
TEST(PrintJob, TheErrorBoxShowsItsMessage) {
    JobFixture t;
    ASSERT_TRUE(t.start());
    t.pty.close_master();
    feed_printer(t.ctx);
    EXPECT_THROW(ask_job_question(t.ctx), platform::ScriptExhausted);  // the box waits for Esc
    EXPECT_TRUE(t.screen_shows("There has been a printer error..."));
    EXPECT_TRUE(t.screen_shows("Please reset printer and try again"));
}

// port is the configured printer port and overrides becomes the whole port file, so the com1 entry
// written by the fixture is gone.
struct StartFailure {
    const char* what;
    const char* port;
    const char* overrides;  // %s: a scratch device
};

// The three ports fail for different reasons but must look the same to the clerk: the connection
// message, no active job and no spool left behind.
TEST(PrintJob, APrinterThatCannotBeReachedAtTheStartGivesTheConnectionMessage) {
    const StartFailure cases[] = {
        {.what = "switched off: no device", .port = "com2", .overrides = "com2 serial %s/ttyS9\n"},
        {.what = "an lpt port whose device has no printer status",
         .port = "lpt1",
         .overrides = "lpt1 parallel %s/lp0\n"},
        {.what = "a queue name outside the safe set",
         .port = "lpt1",
         .overrides = "lpt1 queue x;y\n"},
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.what);
        JobFixture t(c.port);
        // An ordinary file can be opened like a device but gives no answer to a printer status
        // request.
        t.data.put("lp0", "");
        std::string overrides = c.overrides;
        // Only the first %s is replaced, and the queue case has none, so its text goes in
        // unchanged.
        if (const auto at = overrides.find("%s"); at != std::string::npos)
            overrides.replace(at, 2, t.data.path().string());
        t.data.put(platform::PRINTER_PORTS_FILE, overrides);
        // Enter confirms the print dialog and Esc closes the connection message. script_done below
        // proves that both were needed.
        t.f.term.key(tui::KEY_ENTER);
        t.f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_FALSE(t.job.print_active);
        EXPECT_TRUE(t.tones_end_with(CONNECTION_TONES));
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
        EXPECT_TRUE(t.f.term.script_done());
    }
}

TEST(PrintJob, PrintingToAFileReplacesItAndNeedsNoPort) {
    JobFixture t("File");
    shoplog::set_slot(t.config.print_file_name, "OUT.PTF");
    t.config.prompt_for_paper.set(1);
    // The old contents are longer than the new stream of 150 bytes, so a file written over without
    // being cut would keep an old tail and fail the comparison.
    t.data.put("OUT.PTF", "yesterday's form, longer than today's stream " + std::string(500, 'x'));
    t.form = pages_of(3, 50);
    // Printing to a file is complete when print_command returns, so no polling follows and
    // print_active is already false.
    EXPECT_TRUE(t.start());
    EXPECT_EQ(t.data.get("OUT.PTF"), t.form.stream);
    EXPECT_FALSE(t.job.print_active);
    EXPECT_TRUE(t.tones_end_with(FILE_DONE_TONES));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
    EXPECT_TRUE(t.f.term.script_done()) << "no paper prompt";
    EXPECT_EQ(t.pty.drain(), "");
}

// A result of -1 makes the job show its own message, while for 0 the writer has already reported
// the trouble. In both cases the earlier print file survives, so it must not be touched before the
// form has succeeded.
TEST(PrintJob, AFailedOrEmptyFormLeavesNoSpoolAndKeepsAnEarlierPrintFile) {
    struct Case {
        const char* what;
        const char* port;
        int pages_result;
        bool message;
    } cases[] = {
        {"write error to the spool", "com1", -1, true},
        {"write error to the print file", "File", -1, true},
        {"templates missing (the writer showed its message)", "com1", 0, false},
        {"templates missing, print file", "File", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobFixture t(c.port);
        shoplog::set_slot(t.config.print_file_name, "OUT.PTF");
        t.data.put("OUT.PTF", "the earlier form");
        t.form.pages_result = c.pages_result;
        t.f.term.key(tui::KEY_ENTER);
        // Only the job's own message needs a key to close it; in the other cases a leftover Esc
        // would make script_done false.
        if (c.message) t.f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_FALSE(t.job.print_active);
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
        EXPECT_EQ(t.data.get("OUT.PTF"), "the earlier form");
        EXPECT_EQ(t.tones_end_with(TEMPORARY_FILES_TONES), c.message);
        EXPECT_TRUE(t.f.term.script_done());
    }
}

// No leaves the first job as it was and returns false. Yes ends it, returns true, and does not
// count as a printer error.
TEST(PrintJob, PrintWhileAJobRunsOffersToCancelIt) {
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        for (int i = 0; i < 10; ++i)
            feed_printer(t.ctx);
        t.f.term.key(platform::letter_key('n'));
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_TRUE(t.job.print_active) << "No leaves the job running";
        EXPECT_EQ(t.form.calls, 1) << "no second job";
        t.run_to_end();
        EXPECT_EQ(t.received, t.form.stream) << "untouched by the question";
    }
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        // Ten calls send ten bytes of the 120, so a count above 10 afterwards shows that bytes
        // went out while the question was open.
        for (int i = 0; i < 10; ++i)
            feed_printer(t.ctx);
        t.f.term.key(platform::letter_key('y'));
        t.f.term.key(platform::letter_key('a'));  // closes "Please reset the printer..."
        EXPECT_TRUE(print_command(t.ctx));
        EXPECT_FALSE(t.job.print_active);
        EXPECT_FALSE(t.job.print_error);
        EXPECT_TRUE(t.tones_end_with(CANCELLED_TONES));
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
        // The job went on feeding while the question was up, and stopped at Yes; what the
        // line had not sent yet is dropped.
        EXPECT_GT(t.job.bytes_sent, 10u);
        // Fewer than 120 bytes sent means that the cancel came before the form was finished.
        EXPECT_LT(t.job.bytes_sent, t.form.stream.size());
        const std::string got = t.pty.drain();
        // The printer may have received less than was handed to the port, because output still
        // queued is dropped. What did arrive must be an unbroken start of the stream.
        EXPECT_LE(got.size(), t.job.bytes_sent);
        EXPECT_EQ(got, t.form.stream.substr(0, got.size()));
        EXPECT_TRUE(t.f.term.script_done());
    }
}

// The box starts as completed says and Space flips it, so totals is true when exactly one of
// completed and toggle is. Printing to a file lets each case finish inside start().
TEST(PrintJob, TheTotalsBoxStartsCheckedOnlyWhenAVehicleWasCompleted) {
    struct Case {
        bool completed;
        bool toggle;
        bool totals;
    } cases[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.completed << c.toggle);
        JobFixture t("File");
        if (c.completed)
            shoplog::testing::append_line(t.log.completed_lines,
                                          {.vehicle_number = "7654321", .completion_time = "1200"});
        if (c.toggle) t.f.term.key(platform::KEY_SPACE);
        EXPECT_TRUE(t.start());
        EXPECT_EQ(t.form.totals_given, c.totals);
        // The fixture's own in-shop line is always there, and a completed vehicle adds a second.
        EXPECT_EQ(t.form.lines_given, c.completed ? 2u : 1u);
    }
}

// Both refusals must come before the writer runs, hence the zero calls. In the first case Esc is
// the only key, so the print dialog cannot have opened as well.
TEST(PrintJob, NothingIsPrintedWithoutAPrinterTypeOrWhenTheDialogIsCancelled) {
    {
        JobFixture t;
        t.config.printer_type.set(0);
        t.f.term.key(tui::KEY_ESC);  // the message is a help box
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_TRUE(t.tones_end_with({440, 330}));
        EXPECT_EQ(t.form.calls, 0);
    }
    {
        JobFixture t;
        t.f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_EQ(t.form.calls, 0);
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
    }
}

// --- Exit while printing ------------------------------------------------------------------

TEST(PrintJobAtExit, TheWaitEndsWithTheJobOrWithAKey) {
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        // No key is queued and the test does no feeding, so the wait has to run the job itself.
        // The 120 bytes fit in the port's buffer, so they can be read afterwards.
        EXPECT_EQ(wait_for_print_end(t.ctx), PrintWaitEnd::printed)
            << "the job ended well: the exit goes on";
        EXPECT_EQ(t.pty.drain(), t.form.stream);
    }
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        t.f.term.key(platform::letter_key('a'));
        EXPECT_EQ(wait_for_print_end(t.ctx), PrintWaitEnd::cancelled) << "a key cancels the exit";
        EXPECT_TRUE(t.job.print_active) << "and the job goes on";
        // Feeding resumes where the wait left off. Bytes sent during the wait are still in the
        // port, so the comparison covers the whole stream.
        t.run_to_end();
        EXPECT_EQ(t.received, t.form.stream);
    }
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        t.pty.close_master();
        // This key closes the error box and must not be taken for the key that cancels the exit,
        // or the result would be cancelled instead of failed.
        t.f.term.key(tui::KEY_ESC);  // the printer error box
        EXPECT_EQ(wait_for_print_end(t.ctx), PrintWaitEnd::failed)
            << "a failed job keeps the program open";
    }
}

// All three ways end in true, so the exit goes on: after the job has finished, after it has been
// cancelled, and at once when nothing is printing.
TEST(PrintJobAtExit, ExitAsksToCancelFirstThenWaits) {
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        t.f.term.key(platform::letter_key('n'));  // do not cancel: wait for the end
        EXPECT_TRUE(print_wait_before_exit(t.ctx));
        EXPECT_EQ(t.pty.drain(), t.form.stream);
    }
    {
        JobFixture t;
        ASSERT_TRUE(t.start());
        t.f.term.key(platform::letter_key('y'));
        // A second key is needed after Yes, to close the message about resetting the printer.
        t.f.term.key(platform::letter_key('a'));
        EXPECT_TRUE(print_wait_before_exit(t.ctx)) << "cancelled in the question: exit";
        EXPECT_FALSE(t.job.print_active);
    }
    {
        JobFixture t;
        EXPECT_TRUE(print_wait_before_exit(t.ctx)) << "nothing printing: nothing asked";
        EXPECT_TRUE(t.f.tone_frequencies().empty());
    }
}

// Yes and No both let the closeout go on and differ only in whether the writer is called; Esc
// alone returns false.
TEST(PrintJobAtCloseout, TheQuestionPrintsOnYesAndStopsOnEsc) {
    struct Case {
        std::uint16_t key;
        bool goes_on;
        int jobs;
    } cases[] = {{platform::letter_key('y'), true, 1},
                 {platform::letter_key('n'), true, 0},
                 {tui::KEY_ESC, false, 0}};
    for (const Case& c : cases) {
        JobFixture t;
        t.f.term.key(c.key);
        // Yes leads to the print dialog, which needs its own Enter.
        if (c.key == platform::letter_key('y')) t.f.term.key(tui::KEY_ENTER);
        EXPECT_EQ(ask_print_before_closeout(t.ctx), c.goes_on);
        EXPECT_EQ(t.form.calls, c.jobs);
    }
    // No key is left in the script after start(), so a question asked here would throw. The single
    // writer call is the one from start().
    JobFixture busy;
    ASSERT_TRUE(busy.start());
    EXPECT_TRUE(ask_print_before_closeout(busy.ctx)) << "no question while printing";
    EXPECT_EQ(busy.form.calls, 1);
}

}  // namespace
}  // namespace print
