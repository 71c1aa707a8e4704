// The causes behind the printer and template messages go to the system log: the port and
// where it leads, what the operating system said, the places searched for templates. The
// messages on screen keep their texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/installed_data.h"
#include "platform/printer_port_map.h"
#include "platform/system_log.h"
#include "print/print_job.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/events.h"

namespace print {
namespace {

struct LoggedJob : ::testing::Test {
    testing_support::ScreenFixture f;
    testing_support::ScratchDirectory data;
    platform::Files files{data.path()};
    config::ConfigRecord config{};
    shoplog::ShopLog log;
    PrintJob job;
    PrintContext ctx{f.ui, config, log, files, job, {}, data.path()};
    std::vector<std::string> logged;

    LoggedJob() {
        config::set_default_configuration(config);
        config.printer_type.set(1);
        shoplog::testing::append_line(log.in_shop_lines, {.vehicle_number = "1234567"});
        platform::system_log::capture_for_tests(
            [this](std::string_view line) { logged.emplace_back(line); });
        register_print_job(ctx);
    }
    ~LoggedJob() override { platform::system_log::capture_for_tests({}); }

    // Print with the dialog confirmed and the message closed with Esc.
    void print_on(std::string_view port) {
        shoplog::set_slot(config.printer_port, port);
        f.term.key(tui::KEY_ENTER);
        f.term.key(tui::KEY_ESC);
        EXPECT_EQ(print_command(ctx), 0);
        EXPECT_FALSE(job.print_active);
    }
    bool screen_shows(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (f.row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LoggedJob, APortThatCannotBeOpenedLogsTheDeviceAndTheSystemError) {
    for (int i = 0; i < 2; ++i)
        data.put(i == 0 ? "HPLJPG1.FRM" : "HPLJPG2.FRM",
                 "\x1b"
                 "E");
    data.put(platform::PRINTER_PORTS_FILE, "com2 serial " + data.path().string() + "/ttyS9\n");
    ctx.writer = [](platform::OutputFile& spool, const FormInput&, FormReporter&) {
        FormResult r;
        r.pages = 1;
        r.page_end_offsets[0] = 3;
        r.stream = "abc";
        write_stream(spool, r);
        return r;
    };
    print_on("com2");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind(
                  "printer port com2 (" + data.path().string() + "/ttyS9) cannot be opened: ", 0),
              0u)
        << logged[0];
    EXPECT_NE(logged[0].find("ttyS9: not a character device"), std::string::npos) << logged[0];
    EXPECT_EQ(data.listing(), "HPLJPG1.FRM HPLJPG2.FRM PRINTERS.CFG");  // nothing of the log
}

TEST_F(LoggedJob, MissingTemplatesLogThePlacesSearched) {
    if (platform::Files(platform::installed_data_directory()).is_regular_file("HPLJPG1.FRM"))
        GTEST_SKIP() << "the templates are installed on this machine";
    f.term.key(tui::KEY_ENTER);
    f.term.key(tui::KEY_ESC);  // closes the writer's message
    shoplog::set_slot(config.printer_port, "com1");
    EXPECT_EQ(print_command(ctx), 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "printer templates HPLJPG1.FRM and HPLJPG2.FRM are in neither " +
                             data.path().string() + " nor " +
                             platform::installed_data_directory().string());
    EXPECT_EQ(data.listing(), "");
}

}  // namespace
}  // namespace print
