// A serial port that leads to no device: the system log names the device and what the system
// said of it (a POSIX device path).

#include <gtest/gtest.h>

#include <string>

#include "platform/printer_port_map.h"
#include "print_log_fixture.h"

namespace print {
namespace {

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

}  // namespace
}  // namespace print
