/*
 * Runs a print job with the system log redirected into a vector, so a test can compare the exact
 * lines that a failed print leaves behind. The constructor sets up a default configuration with
 * one vehicle in the shop, installs the capture and registers the job. A test then sets the port
 * and queues the keys before it calls the print command, because the command reads them while it
 * runs.
 */
#pragma once
// A print job whose system log lines are caught, on a headless display over a scratch
// directory.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "platform/system_log.h"
#include "print/print_job.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/events.h"

namespace print {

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
    // The capture holds this fixture's address, so it is replaced before logged is destroyed;
    // otherwise a later log line would write into a dead object.
    ~LoggedJob() override { platform::system_log::capture_for_tests({}); }

    // Print with the dialog confirmed and the message closed with Esc.
    void print_on(std::string_view port) {
        shoplog::set_slot(config.printer_port, port);
        f.term.key(tui::KEY_ENTER);
        f.term.key(tui::KEY_ESC);
        EXPECT_FALSE(print_command(ctx));
        EXPECT_FALSE(job.print_active);
    }
    bool screen_shows(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (f.row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace print
