// A print job on a queue port that a print spooler takes (the Windows printers): the job's
// stream reaches the spooler as one RAW document, byte for byte, fed at the pace of the
// polls rather than one byte a tick; a cancel deletes the document, a printer the spooler
// does not know gives the connection message. A recording spooler stands where Windows'
// would be; a small writer stands in for the form writers, so the test knows every byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "config/configuration.h"
#include "platform/printer_port_map.h"
#include "print/print_job.h"
#include "shoplog/line_fixture.h"
#include "support/recording_spooler.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"

namespace print {
namespace {

using testing_support::RecordingSpooler;
using testing_support::ScratchDirectory;
using testing_support::ScreenFixture;

constexpr std::uint16_t KEY_Y = 0x1579;
constexpr std::uint16_t KEY_A = 0x1E61;
const std::vector<unsigned> CONNECTION_TONES = {330, 660, 440};
const std::vector<unsigned> JOB_DONE_TONES = {660, 440};
const std::vector<unsigned> PRINTER_ERROR_TONES = {330, 440, 320};

// A job on a queue port with a recording spooler. The writer holds this object's address, so an
// instance must stay where it was built.
struct SpoolerJob {
    ScreenFixture f{{.idle_wait_limit = 1'000'000}};
    ScratchDirectory data;
    platform::Files files{data.path()};
    config::ConfigRecord config{};
    shoplog::ShopLog log;
    PrintJob job;
    PrintContext ctx{f.ui, config, log, files, job, {}, data.path()};
    // Shared with ctx.programs, so a test can set refusals before the job and read the documents
    // after it.
    std::shared_ptr<RecordingSpooler> spooler = std::make_shared<RecordingSpooler>();
    std::string stream;
    // Offsets in the stream at which each page ends, counted from the start of the stream and not
    // from the page.
    std::vector<std::uint32_t> page_ends;  // none: one page

    SpoolerJob() {
        config::set_default_configuration(config);
        config.printer_type.set(1);
        config.prompt_for_paper.set(0);
        shoplog::set_slot(config.printer_port, "lpt1");
        shoplog::testing::append_line(log.in_shop_lines, {.vehicle_number = "1234567"});
        data.put(platform::PRINTER_PORTS_FILE, "lpt1 queue Office_Laser\n");
        ctx.programs.spooler = spooler;
        // Since 13 is odd, the low byte runs through all 256 values before it repeats: i = 19
        // gives 247 and i = 20 gives 260 & 0xFF = 4. A stream changed as text on its way, at a
        // zero byte or a line end, would not compare equal.
        for (int i = 0; i < 3000; ++i)
            stream += static_cast<char>((i * 13) & 0xFF);
        // The stream and the page ends are read when the job runs, not when the writer is set, so
        // a test may change both after construction. The writer has to fill the spool itself as
        // well as return the result.
        ctx.writer = [this](platform::OutputFile& spool, const FormInput&, FormReporter&) {
            FormResult r;
            if (page_ends.empty()) page_ends = {static_cast<std::uint32_t>(stream.size())};
            r.pages = static_cast<int>(page_ends.size());
            std::copy(page_ends.begin(), page_ends.end(), r.page_end_offsets.begin());
            r.stream = stream;
            write_stream(spool, r);
            return r;
        };
        register_print_job(ctx);
    }

    bool start() {
        f.term.key(tui::KEY_ENTER);
        return print_command(ctx);
    }
    bool tones_end_with(const std::vector<unsigned>& tail) const {
        const std::vector<unsigned> all = f.tone_frequencies();
        return all.size() >= tail.size() &&
               std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
    }
};

TEST(SpoolerPrintJob, TheWholeStreamGoesToTheSpoolerAsOneRawDocumentAtThePaceOfThePolls) {
    SpoolerJob t;
    ASSERT_TRUE(t.start());
    ASSERT_EQ(t.spooler->documents.size(), 1u);
    // A wake at the current tick means that the task can run again at once, and an fd of -1 that
    // there is no descriptor to wait on.
    const tui::IdleWake wait = t.f.ui.idle_tasks.front().wake(t.f.ui);
    EXPECT_EQ(wait.tick, t.f.clock.ticks()) << "nothing to sleep on, but ready: no sleep";
    EXPECT_EQ(wait.fd, -1);
    // Taken after the dialog, so the limit below covers only the feeding of the 3000 bytes and the
    // closing tones.
    const std::uint32_t start = t.f.clock.ticks();
    EXPECT_EQ(wait_for_print_end(t.ctx), PrintWaitEnd::printed);
    // A tick a byte would take 3000 ticks; the job's end tones take a few.
    EXPECT_LT(t.f.clock.ticks() - start, 20u);
    const RecordingSpooler::Document& d = t.spooler->documents[0];
    EXPECT_EQ(d.printer, "Office_Laser");
    EXPECT_EQ(d.datatype, "RAW");
    EXPECT_EQ(d.bytes, t.stream);
    EXPECT_TRUE(d.ended);
    EXPECT_FALSE(t.job.print_error);
    EXPECT_TRUE(t.tones_end_with(JOB_DONE_TONES));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
}

TEST(SpoolerPrintJob, APageIsHandedOnBeforeThePaperPromptForTheNext) {
    SpoolerJob t;
    t.config.prompt_for_paper.set(1);
    // The first page is bytes 0 to 999 and the second bytes 1000 to 2999.
    t.page_ends = {1000, 3000};
    ASSERT_TRUE(t.start());
    t.f.term.key(KEY_A);  // answers "Insert Paper!"
    std::optional<std::size_t> at_prompt;
    for (int i = 0; i < 10'000 && t.job.print_active; ++i) {
        feed_printer(t.ctx);
        // Measured between the poll and the question, because the answer releases the second page
        // and a later count could include some of it.
        const std::size_t spooled = t.spooler->documents[0].bytes.size();
        if (ask_job_question(t.ctx)) at_prompt = spooled;
    }
    ASSERT_TRUE(at_prompt) << "the paper prompt was shown";
    EXPECT_EQ(*at_prompt, 1000u) << "the whole first page, and nothing of the second";
    EXPECT_EQ(t.spooler->documents[0].bytes, t.stream);
    EXPECT_TRUE(t.spooler->documents[0].ended);
}

TEST(SpoolerPrintJob, CancelDeletesTheDocumentAndFailuresAreReported) {
    {
        SCOPED_TRACE("cancelled while printing");
        SpoolerJob t;
        ASSERT_TRUE(t.start());
        // These polls leave the document begun but not finished, so the cancel has something to
        // delete.
        for (int i = 0; i < 100; ++i)
            feed_printer(t.ctx);
        t.f.term.key(KEY_Y);  // "Cancel printing?"
        t.f.term.key(KEY_A);  // "Please reset the printer..."
        EXPECT_TRUE(print_command(t.ctx));
        EXPECT_FALSE(t.job.print_active);
        EXPECT_TRUE(t.spooler->documents[0].aborted);
        EXPECT_FALSE(t.spooler->documents[0].ended);
    }
    {
        SCOPED_TRACE("a printer Windows does not know");
        SpoolerJob t;
        // Must be set before print_command, which opens the document itself: a started job already
        // has one when the call returns.
        t.spooler->refuse_start = true;
        t.f.term.key(tui::KEY_ENTER);
        t.f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(print_command(t.ctx));
        EXPECT_FALSE(t.job.print_active);
        EXPECT_TRUE(t.tones_end_with(CONNECTION_TONES));
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
    }
    {
        SCOPED_TRACE("the spooler stops taking the stream");
        SpoolerJob t;
        // The stream is now 13,000 bytes, so a refusal after 5000 falls in the middle of the
        // document, well after a good start.
        t.stream += std::string(10'000, 'x');
        t.spooler->refuse_writes_after = 5000;
        ASSERT_TRUE(t.start());
        t.f.term.key(tui::KEY_ESC);  // the printer error box
        // This loop only feeds and puts no question, so the error box stays pending until
        // ask_job_question below shows it and takes the queued Esc.
        for (int i = 0; i < 20'000 && t.job.print_active; ++i)
            feed_printer(t.ctx);
        EXPECT_TRUE(ask_job_question(t.ctx)) << "the error, as the next wait asks it";
        EXPECT_FALSE(t.job.print_active);
        EXPECT_TRUE(t.job.print_error);
        EXPECT_TRUE(t.tones_end_with(PRINTER_ERROR_TONES));
        EXPECT_TRUE(t.spooler->documents[0].aborted);
    }
}

}  // namespace
}  // namespace print
