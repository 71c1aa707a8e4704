// What the Windows printers rest on and both systems run: the Windows rules of the port
// map, the translation of a Windows parallel port driver's status, the file port, and the
// queue port that hands the raw stream to a print spooler (a recording stand-in here, the
// Windows spooler in the product).

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/printer_port.h"
#include "platform/printer_port_map.h"
#include "support/recording_spooler.h"
#include "support/scratch_directory.h"

namespace {

using platform::PortDevice;
using platform::PortSystem;
using platform::PortTarget;
using platform::PortWrite;
using testing_support::RecordingSpooler;
using testing_support::ScratchDirectory;

// --- the status byte of a Windows parallel port -----------------------------------------

TEST(WindowsPrinterStatus, TheDriversFlagsBecomeTheBiosByte) {
    // The bits can be read off against the ready row: busy clears 0x80, paper_empty adds 0x20
    // (0x90 becomes 0xB0), and off_line takes 0x10 away although selected is still set. With
    // power_off or not_connected the byte is 0x08 alone, and a select flag that is still up leaves
    // no trace in it.
    struct Case {
        const char* what;
        platform::ParallelDriverStatus driver;
        std::uint8_t bios;
    } cases[] = {
        {"ready", {.selected = true}, 0x90},
        {"busy", {.busy = true, .selected = true}, 0x10},
        {"out of paper", {.selected = true, .paper_empty = true}, 0xB0},
        {"off line, the select flag still up", {.selected = true, .off_line = true}, 0x80},
        {"switched off", {.power_off = true}, 0x08},
        {"no printer on the cable", {.selected = true, .not_connected = true}, 0x08},
        {"nothing reported at all", {}, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::bios_printer_status(c.driver), c.bios);
    }
    // Ties the table to the named constant: a comparison with PRINTER_STATUS_OK accepts exactly
    // the byte of the ready row, 0x90.
    EXPECT_EQ(platform::bios_printer_status({.selected = true}), platform::PRINTER_STATUS_OK);
}

// --- the Windows rules of the port map ---------------------------------------------------

struct WindowsMap {
    // Declared before files, which is built from data.path(); members are initialised in this
    // order.
    ScratchDirectory data;
    platform::Files files{data.path()};
    const std::filesystem::path root = "DEVICES";  // stands for \\.\ (where LPT1 is opened)
    // The system is passed in rather than taken from the build, so the Windows rules can be
    // checked on either system.
    PortTarget target(std::string_view port, std::string_view overrides = "") const {
        return platform::port_target(port, overrides, files, root, PortSystem::windows);
    }
};

// Runs one overrides text through the map for a series of ports. Ports without a line in the text
// show the defaults: lpt1, com1 and com10 become devices under the root, and a name that is no
// port, PRN.TXT, becomes a file in the data directory.
TEST(WindowsPortMap, PortsAreTheDosDevicesAndQueuesAreWindowsPrinters) {
    WindowsMap m;
    // One port a line: its name, the kind of device, and the rest of the line as the target.
    // Usable targets come first, then a refused name (com4), a missing one (lpt4) and two kinds
    // that are refused on Windows (lpt5, lpt6).
    const std::string overrides =
        "lpt2  queue   HP LaserJet 4050 Series PCL6   # the office laser\n"
        "lpt3  queue \\\\OFFICE-PC\\Epson LQ-2180\n"
        "com2  serial  \\\\.\\COM7\n"
        "com3  file    out.prn\n"
        "com4  queue   bad,name\n"
        "lpt4  queue\n"
        "lpt5  render  Office\n"
        "lpt6  pdf     forms/DSLG-%d.pdf\n";
    // path_or_queue is compared with the target's queue or with its path, depending on device; the
    // unusable rows leave it empty because it is not looked at. The upper-case LPT3 has to find
    // the lower-case lpt3 line.
    struct Case {
        const char* port;
        PortDevice device;
        std::string path_or_queue;
    } cases[] = {
        {"lpt1", PortDevice::parallel, "DEVICES/LPT1"},
        {"LPT3", PortDevice::queue, "\\\\OFFICE-PC\\Epson LQ-2180"},
        {"com1", PortDevice::serial, "DEVICES/COM1"},
        {"com10", PortDevice::serial, "DEVICES/COM10"},
        // Blanks inside a printer's name are kept, those around it and the comment go.
        {"lpt2", PortDevice::queue, "HP LaserJet 4050 Series PCL6"},
        {"com2", PortDevice::serial, "\\\\.\\COM7"},
        {"com3", PortDevice::file, (m.data / "out.prn").string()},
        {"com4", PortDevice::unusable, ""},  // Windows allows no comma in a printer's name
        {"lpt4", PortDevice::unusable, ""},
        // The renderer is not built for Windows: never a fallback to another port.
        {"lpt5", PortDevice::unusable, ""},
        {"lpt6", PortDevice::unusable, ""},
        {"PRN.TXT", PortDevice::file, (m.data / "PRN.TXT").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PortTarget t = m.target(c.port, overrides);
        EXPECT_EQ(t.device, c.device);
        if (c.device == PortDevice::queue) {
            EXPECT_EQ(t.queue, c.path_or_queue);
        } else if (c.device == PortDevice::unusable) {
            // Only the presence of a reason is checked here; the wording for lpt5 is checked after
            // the loop.
            EXPECT_FALSE(t.problem.empty());
        } else {
            // Compared as paths and not as text, so that on Windows a backslash where the table
            // has a slash makes no difference.
            EXPECT_EQ(t.path, std::filesystem::path(c.path_or_queue));
        }
    }
    EXPECT_NE(m.target("lpt5", overrides).problem.find("not available on Windows"),
              std::string::npos);
}

TEST(WindowsPortMap, PrinterNames) {
    // Blanks inside a name, a leading server part and UTF-8 bytes above 0x7F are accepted.
    for (const char* ok : {"Office", "HP LaserJet 4050 Series PCL6", "\\\\server\\Laser",
                           "Bureau \xC3\xA9tage 2", "a"})
        EXPECT_TRUE(platform::valid_windows_printer_name(ok)) << ok;
    // Refused are the empty name, a blank at either end, the comma, and control characters, among
    // which 0x7F counts.
    for (const char* bad : {"", " Office", "Office ", "a,b", "a\tb", "a\nb", "a\x7F"})
        EXPECT_FALSE(platform::valid_windows_printer_name(bad)) << bad;
    // The limit is inclusive: a name of exactly this length passes, and one more character makes
    // it fail.
    const std::size_t longest = platform::MAX_WINDOWS_PRINTER_NAME;
    EXPECT_TRUE(platform::valid_windows_printer_name(std::string(longest, 'p')));
    EXPECT_FALSE(platform::valid_windows_printer_name(std::string(longest + 1, 'p')));
}

// --- the ports: what they are sent --------------------------------------------------------

PortTarget queue_target(const std::string& printer) {
    // Filled in by hand, without port_target, so the port tests do not depend on the rules of the
    // map.
    PortTarget t;
    t.device = PortDevice::queue;
    t.queue = printer;
    return t;
}

// The recorder is shared between this fixture and the options given to the port, so a test can set
// its failures before open() and still read its documents after the port is gone.
struct SpoolerFixture {
    std::shared_ptr<RecordingSpooler> spooler = std::make_shared<RecordingSpooler>();
    platform::PortOptions options;
    SpoolerFixture() { options.programs.spooler = spooler; }
    std::unique_ptr<platform::PrinterPort> open(std::string* error = nullptr) const {
        return platform::open_printer_port(queue_target("Office Laser"), options, error);
    }
};

// Every byte value, long enough to fill several of the port's blocks.
std::string raw_stream() {
    // The literal is split because a hex escape takes in every hex digit that follows it: in one
    // piece, the E would become part of the escape.
    std::string s =
        "\x1B"
        "E\r\n\x0C";
    // 7 has no factor in common with 256, so 256 steps in a row pass through every byte value
    // once. With the five bytes above, the stream is 10,005 bytes long.
    for (int i = 0; i < 10'000; ++i)
        s += static_cast<char>((i * 7) & 0xFF);
    return s;
}

PortWrite send_all(platform::PrinterPort& port, const std::string& bytes) {
    for (char c : bytes) {
        // ready() can be true, false or empty, and both of the last two stop the sending. An empty
        // answer therefore gives not_ready too; a caller that has to tell them apart asks ready()
        // itself.
        if (port.ready() != true) return PortWrite::not_ready;
        const PortWrite w = port.write_byte(static_cast<std::uint8_t>(c));
        if (w != PortWrite::written) return w;
    }
    return PortWrite::written;
}

// --- a file port ---------------------------------------------------------------------------

TEST(FilePort, AFinishedJobReplacesTheFileAndAnAbandonedOneKeepsIt) {
    const std::string stream = raw_stream();
    // Both endings share the same steps up to the last byte, each in a fresh directory that
    // already holds an older file of the same name.
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "abandoned");
        ScratchDirectory dir;
        dir.put("out.prn", "yesterday's form");
        PortTarget t;
        t.device = PortDevice::file;
        t.path = dir / "out.prn";
        auto port = platform::open_printer_port(t);
        ASSERT_TRUE(port);
        ASSERT_EQ(send_all(*port, stream), PortWrite::written);
        // The port has accepted all the bytes by now, yet the old content must still be there, as
        // only finish() may replace it.
        EXPECT_EQ(dir.get("out.prn"), "yesterday's form") << "never written in place";
        if (finished) {
            EXPECT_TRUE(port->finish());
        } else {
            port->abandon();
        }
        EXPECT_EQ(dir.get("out.prn"), finished ? stream : "yesterday's form");
        EXPECT_EQ(dir.listing(), "out.prn") << "no temporary is left";
    }
    // A target that is a directory is refused at open with a reason, not first at finish() after a
    // whole job has been sent.
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / "sub");
    PortTarget t;
    t.device = PortDevice::file;
    t.path = dir / "sub";
    std::string error;
    EXPECT_FALSE(platform::open_printer_port(t, &error)) << "a directory is no print file";
    EXPECT_FALSE(error.empty());
}

// --- a queue port on a print spooler ------------------------------------------------------

TEST(SpoolerPort, ThePrinterGetsOneRawDocumentOfTheWholeStreamUnchanged) {
    SpoolerFixture s;
    auto port = s.open();
    ASSERT_TRUE(port);
    EXPECT_EQ(port->wait_fd(), -1) << "nothing to sleep on";
    EXPECT_EQ(port->status(), platform::PRINTER_STATUS_OK);
    const std::string stream = raw_stream();
    ASSERT_EQ(send_all(*port, stream), PortWrite::written);
    ASSERT_EQ(s.spooler->documents.size(), 1u);
    // A reference and not a copy: the checks after finish() read the same record in its later
    // state.
    const RecordingSpooler::Document& d = s.spooler->documents[0];
    EXPECT_FALSE(d.ended) << "not before the job's end";
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(d.printer, "Office Laser");
    EXPECT_EQ(d.datatype, "RAW");
    EXPECT_EQ(d.name, "KV DSLG");
    EXPECT_EQ(d.bytes, stream);
    // For 10,005 bytes, 2 to 9 writes mean blocks of roughly 1,100 to 5,000 bytes on average.
    EXPECT_GT(d.writes, 1) << "the stream goes in blocks, not all at the end";
    EXPECT_LT(d.writes, 10) << "nor a byte at a time";
    EXPECT_TRUE(d.ended);
    EXPECT_FALSE(d.aborted);
}

// Each block has a fixture of its own, since a failure set on the recorder and its list of
// documents would otherwise carry over to the next.
TEST(SpoolerPort, FailuresAreFailuresAndACancelledJobIsDeleted) {
    {
        SCOPED_TRACE("a printer that is not installed does not open");
        SpoolerFixture s;
        s.spooler->refuse_start = true;
        std::string error;
        EXPECT_FALSE(s.open(&error));
        EXPECT_NE(error.find("Office Laser"), std::string::npos);
    }
    {
        SCOPED_TRACE("a write the spooler refuses ends the job");
        SpoolerFixture s;
        // Less than the 10,005 bytes of the stream, so the refusal comes in the middle of the job
        // and send_all gets it back from write_byte.
        s.spooler->refuse_writes_after = 5000;
        auto port = s.open();
        ASSERT_TRUE(port);
        EXPECT_EQ(send_all(*port, raw_stream()), PortWrite::failed);
        // After the failure the answer is empty and not false, and finish() cannot turn the job
        // into a success any more.
        EXPECT_EQ(port->ready(), std::nullopt);
        EXPECT_FALSE(port->finish());
        EXPECT_TRUE(s.spooler->documents[0].aborted) << "the partial document is deleted";
        EXPECT_FALSE(s.spooler->documents[0].ended);
    }
    {
        SCOPED_TRACE("the spooler fails at the end");
        SpoolerFixture s;
        s.spooler->fail_at_end = true;
        auto port = s.open();
        ASSERT_TRUE(port);
        // These four bytes are accepted in full, so the failure can show only in the result of
        // finish().
        ASSERT_EQ(send_all(*port, "page"), PortWrite::written);
        EXPECT_FALSE(port->finish());
    }
    {
        SCOPED_TRACE("cancel");
        SpoolerFixture s;
        auto port = s.open();
        ASSERT_TRUE(port);
        ASSERT_EQ(send_all(*port, raw_stream()), PortWrite::written);
        // Blocks of the stream are already with the spooler at this point, so abandon() has to
        // abort the document and not just stop sending.
        port->abandon();
        EXPECT_TRUE(s.spooler->documents[0].aborted);
        EXPECT_FALSE(s.spooler->documents[0].ended) << "nothing of it is printed";
        port.reset();  // and nothing more happens when it goes
        EXPECT_FALSE(s.spooler->documents[0].ended);
    }
}

}  // namespace
