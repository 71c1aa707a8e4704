// The render and pdf printer ports through the whole print job: the real laser writer and
// templates, the real renderer (the print preview's filter), and a fake lp in a scratch
// directory that records its arguments and the document it was given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/printer_port_map.h"
#include "print/print_fixture.h"
#include "print/print_job.h"
#include "shoplog/dates.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"

namespace print {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;
using testing_support::ScreenFixture;

const std::vector<unsigned> JOB_DONE_TONES = {660, 440};
// The error and cancel tones differ only in their last note, 320 against 340, so a test has to
// compare the whole tail to tell the two endings apart.
const std::vector<unsigned> PRINTER_ERROR_TONES = {330, 440, 320};
const std::vector<unsigned> CANCELLED_TONES = {330, 440, 340};

// A wait while the real renderer is still taking the stream sleeps on its pipe for a
// moment, so that the waits allowed measure real time however slow the build is.
platform::HeadlessTerminal::Options patient() {
    platform::HeadlessTerminal::Options o;
    o.idle_wait_limit = 10'000'000;
    o.real_port_wait = std::chrono::milliseconds(1);
    return o;
}

// One print job with its own screen, data directory and fake lp. ctx is built from the members
// above it, and members are initialized in the order of declaration, so it has to stay below them.
struct RenderJob {
    ScreenFixture f;
    ScratchDirectory data;
    ScratchDirectory bin;  // the fake lp
    platform::Files files{data.path()};
    config::ConfigRecord config{};
    shoplog::ShopLog log;
    PrintJob job;
    PrintContext ctx{f.ui, config, log, files, job, {}, data.path()};

    // A job whose box is expected to wait for the clerk gets the usual terminal, so that it
    // runs out of input quickly instead of after the patient limit.
    explicit RenderJob(const std::string& overrides, int lines = 15,
                       platform::HeadlessTerminal::Options terminal = patient())
        : f(terminal) {
        config::set_default_configuration(config);
        config.printer_type.set(1);
        // With the paper prompt off, no question comes up between pages, and a job of several
        // pages runs to its end without further keys.
        config.prompt_for_paper.set(0);
        shoplog::set_slot(config.printer_port, "lpt1");
        // With 200 lines, vehicles 3000000 to 3000099 are in the shop and 3000100 to 3000199 are
        // completed. The temporary string behind c_str() lives until append_line returns.
        for (int i = 0; i < lines; ++i)  // at most 100 in each list
            shoplog::testing::append_line(i < 100 ? log.in_shop_lines : log.completed_lines,
                                          {.vehicle_number = std::to_string(3000000 + i).c_str()});
        for (const auto& t : fs::directory_iterator(fs::path(DSLG_SOURCE_DIR) / "data/templates"))
            fs::copy_file(t.path(), data / t.path().filename().string());
        data.put(platform::PRINTER_PORTS_FILE, overrides);
        // The fake lp writes its arguments to args, one to a line, before it reads the document
        // into input. So a missing args file proves that lp was not run. It exits with the number
        // in the status file, or with 0 when a test has put none there.
        bin.put("lp", "#!/bin/sh\nDIR='" + bin.path().string() +
                          "'\n"
                          "printf '%s\\n' \"$@\" > \"$DIR/args\"\n"
                          "cat > \"$DIR/input\"\n"
                          "exit $(cat \"$DIR/status\" 2>/dev/null || echo 0)\n");
        fs::permissions(bin / "lp", fs::perms::owner_all);
        ctx.programs.lp_directories = {bin.path()};
        ctx.programs.renderer = RENDERER_BINARY;
        register_print_job(ctx);
    }

    // Confirms the print dialog and starts the job.
    bool start() {
        // The key is queued first because print_command shows the dialog and reads the answer
        // within the call.
        f.term.key(tui::KEY_ENTER);
        return print_command(ctx);
    }

    // Each round moves the job on by one poll and then puts any question the job has raised, whose
    // answer must already be queued. The count is an upper limit: the loop stops as soon as the
    // job is no longer active.
    void feed(int polls) {
        for (int i = 0; i < polls && job.print_active; ++i) {
            feed_printer(ctx);
            ask_job_question(ctx);  // as the wait after the poll would
        }
    }

    // The limit turns a job that hangs into a failed check instead of an endless loop. Reaching it
    // raises no error here, so the caller has to check how the job ended.
    void run_to_end() { feed(10'000'000); }

    bool tones_end_with(const std::vector<unsigned>& tail) const {
        // Only the last tones count, since earlier messages may have sounded too. The size is
        // compared first, because stepping back further than the list is long would leave its
        // range.
        const std::vector<unsigned> all = f.tone_frequencies();
        return all.size() >= tail.size() &&
               std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
    }
};

bool renderer_built() {
    return fs::exists(RENDERER_BINARY);
}

// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
// function it would leave only the helper and the test would go on.
#define SKIP_WITHOUT_RENDERER() \
    if (!renderer_built())      \
    GTEST_SKIP() << "the print preview (cairo) is not built: " << RENDERER_BINARY

TEST(RenderPort, TheFormReachesLpAsAPdfOfItsPages) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 render Office_Inkjet\n");
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.job.page_count, 2);
    // Fewer polls than the spool has bytes stop the job partway, while it is still on page 1, so
    // that the absence of lp can be checked in the middle of the form.
    t.feed(static_cast<int>(t.job.spool_length / 2));
    EXPECT_TRUE(t.job.print_active);
    EXPECT_EQ(t.job.current_page, 1);
    EXPECT_FALSE(t.bin.has("args")) << "nothing is submitted before the whole form is drawn";
    t.run_to_end();
    EXPECT_FALSE(t.job.print_error);
    EXPECT_EQ(t.job.current_page, 2);
    EXPECT_TRUE(t.tones_end_with(JOB_DONE_TONES));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
    EXPECT_EQ(t.bin.get("args"), "-d\nOffice_Inkjet\n") << "a normal document: no -o raw";
    const std::string pdf = t.bin.get("input");
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // The space after /Page keeps the /Type /Pages node of the page tree out of the count.
    EXPECT_EQ(print::testing::count_of(pdf, "/Type /Page "), 2) << "two pages";
    EXPECT_TRUE(t.f.term.script_done());
}

TEST(RenderPort, ALpThatFailsIsAPrinterError) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 render Office_Inkjet\n");
    // The fake lp still takes the whole document and then exits with 1, so the failure shows only
    // in its exit status.
    t.bin.put("status", "1");
    ASSERT_TRUE(t.start());
    t.f.term.key(tui::KEY_ESC);  // closes the error box
    t.run_to_end();
    EXPECT_TRUE(t.job.print_error);
    EXPECT_TRUE(t.tones_end_with(PRINTER_ERROR_TONES));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
    EXPECT_TRUE(t.f.term.script_done());
}

TEST(RenderPort, CancelMidJobSubmitsNothing) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 render Office_Inkjet\n");
    ASSERT_TRUE(t.start());
    // The job must still be running here, because print_command asks about cancelling only while
    // one is active; the assertion below stops the test if 2000 polls were enough to finish.
    t.feed(2000);
    ASSERT_TRUE(t.job.print_active);
    t.f.term.key(platform::letter_key('y'));
    t.f.term.key(tui::KEY_ENTER);  // the reset notice
    EXPECT_TRUE(print_command(t.ctx));
    EXPECT_FALSE(t.job.print_active);
    EXPECT_TRUE(t.tones_end_with(CANCELLED_TONES));
    EXPECT_FALSE(t.bin.has("args"));
    EXPECT_FALSE(t.data.has(SPOOL_NAME));
}

TEST(RenderPort, ExitWaitsForTheDocumentToBeSubmitted) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 render Office_Inkjet\n");
    ASSERT_TRUE(t.start());
    t.f.term.key(platform::letter_key('n'));  // do not cancel: wait for the end
    // Nothing polls the job after this call, so the document that lp holds below must have been
    // handed over before the wait returned.
    EXPECT_TRUE(print_wait_before_exit(t.ctx));
    EXPECT_FALSE(t.job.print_active);
    EXPECT_TRUE(t.bin.get("input").starts_with("%PDF-")) << "the exit came after lp had it";
}

TEST(RenderPort, WithoutThePreviewPackageTheMessageNamesIt) {
    for (const char* overrides : {"lpt1 render Office_Inkjet\n", "lpt1 pdf DSLG-%d.pdf\n"}) {
        RenderJob t(overrides, 15, platform::HeadlessTerminal::Options{});
        // The scratch directory holds no such program, so this test needs no built renderer and
        // does not skip without one.
        t.ctx.programs.renderer = t.bin / "dslg-print-preview";
        t.f.term.key(tui::KEY_ENTER);
        // Only the dialog's Enter is queued. The message box then finds no key and the terminal
        // throws, which leaves the box on the screen for the rows to be searched below.
        EXPECT_THROW(print_command(t.ctx), platform::ScriptExhausted) << "the box waits for Esc";
        bool named = false;
        for (int r = 1; r <= 25; ++r)
            named = named || t.f.row(r).find(std::string("install ") +
                                             platform::RENDERER_PACKAGE) != std::string::npos;
        EXPECT_TRUE(named) << overrides;
        EXPECT_FALSE(t.job.print_active);
        EXPECT_FALSE(t.data.has(SPOOL_NAME));
    }
}

TEST(PdfPort, TheFormIsWrittenUnderItsDate) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 pdf forms/DSLG-%d.pdf\n", 200);
    fs::create_directory(t.data / "forms");
    // The offset is set before the job starts, and the expected file name is formed with the same
    // offset of 1.
    t.log.day_offset = 1;
    ASSERT_TRUE(t.start());
    t.run_to_end();
    EXPECT_FALSE(t.job.print_error);
    const std::string name = "DSLG-" + shoplog::form_date_iso(t.f.ui.clock, 1) + ".pdf";
    std::ifstream in(t.data / "forms" / name, std::ios::binary);
    const std::string pdf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << name;
    EXPECT_EQ(print::testing::count_of(pdf, "/Type /Page "), 8) << "200 lines, 8 pages";
    EXPECT_EQ(fs::directory_iterator(t.data / "forms")->path().filename(), name)
        << "only the PDF, no temporary";
    EXPECT_FALSE(t.bin.has("args")) << "a pdf port never prints";
    EXPECT_TRUE(t.tones_end_with(JOB_DONE_TONES));
}

TEST(PdfPort, AFullDiskKeepsTheOldFile) {
    SKIP_WITHOUT_RENDERER();
    RenderJob t("lpt1 pdf DSLG-%d.pdf\n");
    const std::string name = "DSLG-" + shoplog::form_date_iso(t.f.ui.clock, 0) + ".pdf";
    t.data.put(name, "%PDF- the form as printed this morning");
    ASSERT_TRUE(t.start());
    // Set only after start(), since the spool is written through the same files object and would
    // fail first. The function ignores its argument, so each write from here on fails.
    t.files.fail_write = [](std::uint64_t) { return true; };  // the spool is written: now full
    t.f.term.key(tui::KEY_ESC);
    t.run_to_end();
    EXPECT_TRUE(t.job.print_error);
    EXPECT_TRUE(t.tones_end_with(PRINTER_ERROR_TONES));
    EXPECT_EQ(t.data.get(name), "%PDF- the form as printed this morning");
    for (const auto& e : fs::directory_iterator(t.data.path())) {
        SCOPED_TRACE(e.path());
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp"));
    }
}

}  // namespace
}  // namespace print
