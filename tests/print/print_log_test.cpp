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
#include "print_log_fixture.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/events.h"

namespace print {
namespace {

TEST_F(LoggedJob, MissingTemplatesLogThePlacesSearched) {
    if (platform::Files(platform::installed_data_directory()).is_regular_file("HPLJPG1.FRM"))
        GTEST_SKIP() << "the templates are installed on this machine";
    f.term.key(tui::KEY_ENTER);
    f.term.key(tui::KEY_ESC);  // closes the writer's message
    shoplog::set_slot(config.printer_port, "com1");
    EXPECT_FALSE(print_command(ctx));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "printer templates HPLJPG1.FRM and HPLJPG2.FRM are in neither " +
                             data.path().string() + " nor " +
                             platform::installed_data_directory().string());
    EXPECT_EQ(data.listing(), "");
}

}  // namespace
}  // namespace print
