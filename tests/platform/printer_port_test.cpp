// Printer ports on real devices: a pseudo-terminal stands for the printer (the test reads
// the master side), scratch directories stand for /dev, and a fake lp (and renderer) in a
// scratch directory records what a CUPS queue would get.

#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/child_process.h"
#include "platform/printer_port_map.h"
#include "pty_support/pseudo_terminal.h"
#include "support/scratch_directory.h"

namespace {

using platform::PortDevice;
using platform::PortTarget;
using platform::PortWrite;
using testing_support::ScratchDirectory;
using Pty = testing_support::PseudoTerminal;

// --- the status byte --------------------------------------------------------------------

struct StatusCase {
    const char* what;
    int lp_status;
    bool usb;
    std::uint8_t bios;
};

const StatusCase STATUS_CASES[] = {
    // A working idle parallel printer: not busy (BUSY inverted), ACK high, selected,
    // nERROR high. The raw register is 0xD8, which is not 0x90.
    {.what = "parallel ready",
     .lp_status = LP_PBUSY | LP_PACK | LP_PSELECD | LP_PERRORP,
     .usb = false,
     .bios = 0x90},
    {.what = "parallel busy",
     .lp_status = LP_PACK | LP_PSELECD | LP_PERRORP,
     .usb = false,
     .bios = 0x10},
    {.what = "parallel out of paper",
     .lp_status = LP_PBUSY | LP_POUTPA | LP_PSELECD,
     .usb = false,
     .bios = 0xB8},
    {.what = "parallel off line", .lp_status = LP_PBUSY | LP_PERRORP, .usb = false, .bios = 0x80},
    {.what = "parallel error line low",
     .lp_status = LP_PBUSY | LP_PSELECD,
     .usb = false,
     .bios = 0x98},
    {.what = "parallel switched off (all lines low)", .lp_status = 0, .usb = false, .bios = 0x08},
    // USB printers never report busy.
    {.what = "usb ok", .lp_status = LP_PSELECD | LP_PERRORP, .usb = true, .bios = 0x90},
    {.what = "usb out of paper", .lp_status = LP_POUTPA | LP_PSELECD, .usb = true, .bios = 0xB8},
    {.what = "usb off line", .lp_status = LP_PERRORP, .usb = true, .bios = 0x80},
};

TEST(PrinterStatus, EachLineIsTranslatedBitByBit) {
    for (const StatusCase& c : STATUS_CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::bios_printer_status(c.lp_status, c.usb), c.bios);
    }
}

// --- the mapping ------------------------------------------------------------------------

struct DeviceTree {
    ScratchDirectory dev;
    ScratchDirectory data;
    platform::Files files{data.path()};
    DeviceTree() { std::filesystem::create_directory(dev / "usb"); }
    void make(const std::string& name) const { dev.put(name, ""); }
};

TEST(PortMapping, DefaultsFollowTheDevicesThatExist) {
    DeviceTree t;
    t.make("usb/lp0");
    t.make("lp0");
    t.make("lp1");
    struct Case {
        const char* port;
        PortDevice device;
        std::filesystem::path path;
    } cases[] = {
        {"lpt1", PortDevice::usb_parallel, t.dev / "usb/lp0"},  // USB first
        {"lpt2", PortDevice::parallel, t.dev / "lp1"},
        {"lpt3", PortDevice::parallel, t.dev / "lp2"},  // neither exists: the open will fail
        {"LPT2", PortDevice::parallel, t.dev / "lp1"},
        {"com1", PortDevice::serial, t.dev / "ttyS0"},
        {"com4", PortDevice::serial, t.dev / "ttyS3"},
        {"PRN", PortDevice::file, t.data / "PRN"},
        {"lpt0", PortDevice::file, t.data / "lpt0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PortTarget target = platform::default_port_target(c.port, t.files, t.dev.path());
        EXPECT_EQ(target.device, c.device);
        EXPECT_EQ(target.path, c.path);
    }
    EXPECT_EQ(platform::standard_printer_target(t.files, t.dev.path()).path, t.dev / "usb/lp0");
}

TEST(PortMapping, OverridesFromTheUsersFile) {
    DeviceTree t;
    t.make("lp0");
    const std::string overrides =
        "# the shop's printers\n"
        "LPT1   /dev/usb/lp3   # the new laser\n"
        "lpt2   serial /dev/ttyUSB0\n"
        "com1   queue Office_Laser-2\n"
        "com2   queue bad;name\n"
        "com3   teleport /dev/x\n"
        "com4   queue\n"
        "lpt3   /dev/lp9\n"
        "lpt3   /dev/lp8\n";
    struct Case {
        const char* port;
        PortDevice device;
        std::string path_or_queue;
    } cases[] = {
        {"lpt1", PortDevice::usb_parallel, "/dev/usb/lp3"},
        {"lpt2", PortDevice::serial, "/dev/ttyUSB0"},
        {"com1", PortDevice::queue, "Office_Laser-2"},
        {"com2", PortDevice::unusable, ""},  // never a shell word, never a fallback
        {"com3", PortDevice::unusable, ""},
        {"com4", PortDevice::unusable, ""},
        {"lpt3", PortDevice::parallel, "/dev/lp8"},  // the last line for a port wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PortTarget target = platform::port_target(c.port, overrides, t.files, t.dev.path());
        EXPECT_EQ(target.device, c.device);
        if (c.device == PortDevice::queue) {
            EXPECT_EQ(target.queue, c.path_or_queue);
        } else if (c.device == PortDevice::unusable) {
            EXPECT_FALSE(target.problem.empty());
        } else {
            EXPECT_EQ(target.path, c.path_or_queue);
        }
    }
    // Read from the data directory.
    t.data.put(platform::PRINTER_PORTS_FILE, "lpt1 file out.prn\n");
    const PortTarget from_file = platform::configured_port_target("lpt1", t.files, t.dev.path());
    EXPECT_EQ(from_file.device, PortDevice::file);
    EXPECT_EQ(from_file.path, t.data / "out.prn");
}

// A line that cannot be read whole never lets the job go to the default port: a NUL byte
// in it or more than the reader takes makes the port it may name unusable; a file longer
// than is read makes every port unusable.
TEST(PortMapping, ALineThatCannotBeReadWholeMakesItsPortUnusable) {
    DeviceTree t;
    t.make("lp0");
    using namespace std::string_literals;
    const std::string overrides = "lpt1\0 queue Office\n"s + "lp\0t2 queue Office\n"s +
                                  "com1 queue " + std::string(2000, 'A') + "\n" +
                                  "com2 queue Office\n" + "# a comment\0 com3\n"s;
    struct Case {
        const char* port;
        PortDevice device;
    } cases[] = {
        {"lpt1", PortDevice::unusable},
        {"lpt2", PortDevice::unusable},  // the name is cut at the NUL: every lp... port
        {"lpt3", PortDevice::unusable},
        {"com1", PortDevice::unusable},
        {"com2", PortDevice::queue},   // whole lines around them are read as ever
        {"com3", PortDevice::serial},  // a comment names no port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(platform::port_target(c.port, overrides, t.files, t.dev.path()).device, c.device);
    }
    t.data.put(platform::PRINTER_PORTS_FILE,
               "com2 queue Office\n" + std::string(platform::MAX_PORTS_FILE_SIZE, '#'));
    EXPECT_EQ(platform::configured_port_target("lpt1", t.files, t.dev.path()).device,
              PortDevice::unusable);
}

TEST(PortMapping, RenderAndPdfPorts) {
    DeviceTree t;
    const std::string overrides =
        "lpt1 render Office_Inkjet\n"
        "lpt2 pdf forms/DSLG-%d.pdf\n"
        "lpt3 render bad;name\n"
        "com1 pdf\n";
    const PortTarget render = platform::port_target("lpt1", overrides, t.files, t.dev.path());
    EXPECT_EQ(render.device, PortDevice::render);
    EXPECT_EQ(render.queue, "Office_Inkjet");
    const PortTarget pdf = platform::port_target("lpt2", overrides, t.files, t.dev.path());
    EXPECT_EQ(pdf.device, PortDevice::pdf);
    EXPECT_EQ(pdf.path, t.data / "forms/DSLG-%d.pdf");
    EXPECT_EQ(platform::pdf_file_name(pdf.path, "2024-03-14"),
              t.data / "forms/DSLG-2024-03-14.pdf");
    EXPECT_EQ(platform::pdf_file_name("/f/%d-%d.pdf", "2024-03-14"),
              "/f/2024-03-14-2024-03-14.pdf");
    EXPECT_EQ(platform::port_target("lpt3", overrides, t.files, t.dev.path()).device,
              PortDevice::unusable);
    EXPECT_EQ(platform::port_target("com1", overrides, t.files, t.dev.path()).device,
              PortDevice::unusable);
}

TEST(PortMapping, QueueNamesAreCheckedAgainstASafeSet) {
    for (const char* ok : {"Office", "laser_2", "hp-4050.main", "q@printhost", "A"})
        EXPECT_TRUE(platform::valid_queue_name(ok)) << ok;
    for (const char* bad :
         {"", "-d", "_x", "a b", "a;rm", "a$b", "a/b", "q`x`", "a\nb", "\xC3\xA9t"})
        EXPECT_FALSE(platform::valid_queue_name(bad)) << bad;
    EXPECT_FALSE(platform::valid_queue_name(std::string(128, 'q')));
    EXPECT_TRUE(platform::valid_queue_name(std::string(127, 'q')));
}

// --- a pseudo-terminal as the port -------------------------------------------------------

PortTarget serial_target(const std::string& path) {
    PortTarget t;
    t.device = PortDevice::serial;
    t.path = path;
    return t;
}

TEST(PrinterPortOnPty, RawBytesArriveUnchangedAndAFullPortIsNotReady) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    auto port = platform::open_printer_port(serial_target(pty.slave()));
    ASSERT_TRUE(port);
    EXPECT_GE(port->wait_fd(), 0);
    EXPECT_EQ(port->status(), platform::PRINTER_STATUS_OK) << "a serial port has no status";

    // Line ends, form feeds, ^D and ^Z are bytes like any other in raw mode.
    const std::string stream = "A\nB\r\n\f\x04\x1A\x1B*c\xFF";
    for (char c : stream) {
        ASSERT_EQ(port->ready(), true);
        ASSERT_EQ(port->write_byte(static_cast<std::uint8_t>(c)), PortWrite::written);
    }
    EXPECT_EQ(pty.drain(), stream);

    // Nobody reads: the port fills and says not ready, and a write does not block.
    std::size_t sent = 0;
    while (port->ready() == true && sent < 10'000'000) {
        ASSERT_EQ(port->write_byte('x'), PortWrite::written);
        ++sent;
    }
    EXPECT_EQ(port->ready(), false);
    EXPECT_GT(sent, 0u);
    // Reading makes it ready again.
    EXPECT_EQ(pty.drain().size(), sent);
    EXPECT_EQ(port->ready(), true);

    // The printer goes away: the query fails and so does a write.
    pty.close_master();
    EXPECT_EQ(port->ready(), std::nullopt);
    EXPECT_EQ(port->write_byte('y'), PortWrite::failed);
}

TEST(PrinterPortOnPty, MissingDevicesAndUnusableTargetsDoNotOpen) {
    ScratchDirectory dev;
    std::string error;
    EXPECT_FALSE(platform::open_printer_port(serial_target((dev / "ttyS0").string()), &error));
    EXPECT_NE(error.find("ttyS0"), std::string::npos);
    PortTarget bad;
    bad.device = PortDevice::unusable;
    bad.problem = "queue name not allowed";
    EXPECT_FALSE(platform::open_printer_port(bad, &error));
    EXPECT_EQ(error, "queue name not allowed");
    // A character device that is not a parallel printer has no lp status.
    PortTarget not_lp;
    not_lp.device = PortDevice::parallel;
    not_lp.path = "/dev/null";
    auto port = platform::open_printer_port(not_lp);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->status(), std::nullopt);
    EXPECT_EQ(port->ready(), std::nullopt);
}

// The device kinds open only character devices: PRINTERS.CFG (which anyone of the group may
// edit) pointing a device port at a file never writes the stream over it.
TEST(PrinterPortOnPty, DeviceKindsRefuseAnythingButACharacterDevice) {
    ScratchDirectory dir;
    dir.put("private", "a file the clerk can write");
    std::filesystem::create_symlink(dir / "private", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (PortDevice device : {PortDevice::parallel, PortDevice::usb_parallel, PortDevice::serial}) {
        for (const char* name : {"private", "link", "fifo"}) {
            PortTarget t;
            t.device = device;
            t.path = dir / name;
            std::string error;
            EXPECT_FALSE(platform::open_printer_port(t, &error)) << name;
            EXPECT_NE(error.find("not a character device"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(dir.get("private"), "a file the clerk can write");
}

// A file target is written like the print file: beside the name, renamed over it at the end;
// a link under the name is replaced, never written through; a cancelled job leaves the old
// file.
TEST(PrinterPortOnFile, IsWrittenBesideTheNameNeverThroughALink) {
    ScratchDirectory dir;
    dir.put("private", "the clerk's own file");
    std::filesystem::create_symlink(dir / "private", dir / "out.prn");
    PortTarget t;
    t.device = PortDevice::file;
    t.path = dir / "out.prn";
    auto port = platform::open_printer_port(t);
    ASSERT_TRUE(port);
    for (char c : std::string("page"))
        ASSERT_EQ(port->write_byte(static_cast<std::uint8_t>(c)), PortWrite::written);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.prn")) << "replaced only at the end";
    EXPECT_TRUE(port->finish());
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "out.prn"));
    EXPECT_EQ(dir.get("out.prn"), "page");
    EXPECT_EQ(dir.get("private"), "the clerk's own file");

    auto cancelled = platform::open_printer_port(t);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->write_byte('x'), PortWrite::written);
    cancelled->abandon();
    EXPECT_EQ(dir.get("out.prn"), "page");
    EXPECT_EQ(dir.listing(), "out.prn private");
}

// --- a CUPS queue through lp ---------------------------------------------------------------

// A fake lp in a scratch directory, which the port's programs record names as the place of
// lp. It records its arguments, one a line, and its standard input, then exits with the
// status given in the file "status".
class FakeLp {
  public:
    explicit FakeLp(const char* script_body = nullptr) {
        const std::string body = script_body
                                     ? script_body
                                     : "printf '%s\\n' \"$@\" > \"$DIR/args\"\n"
                                       "cat > \"$DIR/input\"\n"
                                       "exit $(cat \"$DIR/status\" 2>/dev/null || echo 0)\n";
        dir_.put("lp", "#!/bin/sh\nDIR='" + dir_.path().string() + "'\n" + body);
        std::filesystem::permissions(dir_ / "lp", std::filesystem::perms::owner_all);
        options_.programs.lp_directories = {dir_.path()};
    }
    const ScratchDirectory& dir() const { return dir_; }
    const platform::PortOptions& options() const { return options_; }

  private:
    ScratchDirectory dir_;
    platform::PortOptions options_;
};

PortTarget queue_target(const std::string& queue) {
    PortTarget t;
    t.device = PortDevice::queue;
    t.queue = queue;
    return t;
}

void send_all(platform::PrinterPort& port, const std::string& bytes) {
    for (char c : bytes) {
        for (int tries = 0; port.ready() != true; ++tries)
            ASSERT_LT(tries, 1'000'000) << "lp never took the stream";
        ASSERT_EQ(port.write_byte(static_cast<std::uint8_t>(c)), PortWrite::written);
    }
}

TEST(PrinterPortOnQueue, LpGetsTheQueueRawAndTheWholeStream) {
    FakeLp lp;
    auto port = platform::open_printer_port(queue_target("Office_Laser"), lp.options());
    ASSERT_TRUE(port);
    std::string stream =
        "\x1B"
        "E\r\n";
    for (int i = 0; i < 300; ++i)
        stream += static_cast<char>(i & 0xFF);  // every byte value, NUL included
    send_all(*port, stream);
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(lp.dir().get("args"), "-d\nOffice_Laser\n-o\nraw\n");
    EXPECT_EQ(lp.dir().get("input"), stream);
}

TEST(PrinterPortOnQueue, AFailingLpIsAFailureNotASuccess) {
    FakeLp lp;
    lp.dir().put("status", "1");
    auto port = platform::open_printer_port(queue_target("Office"), lp.options());
    ASSERT_TRUE(port);
    send_all(*port, "page");
    EXPECT_FALSE(port->finish()) << "lp said the job did not go in";
}

TEST(PrinterPortOnQueue, LpThatGivesUpEarlyMakesThePortFail) {
    FakeLp lp("exit 1\n");  // an unknown queue: lp ends before reading anything
    auto port = platform::open_printer_port(queue_target("Nowhere"), lp.options());
    ASSERT_TRUE(port);
    std::optional<bool> ready = true;
    for (int tries = 0; ready.has_value() && tries < 2'000'000; ++tries) {
        ready = port->ready();
        if (ready == true && port->write_byte('x') == PortWrite::failed) break;
    }
    EXPECT_TRUE(!ready.has_value() || port->write_byte('x') == PortWrite::failed);
}

TEST(PrinterPortOnQueue, CancelStopsLpBeforeItSubmits) {
    // This lp would only record its input once it has all of it.
    FakeLp lp("cat > \"$DIR/partial\" && mv \"$DIR/partial\" \"$DIR/input\"\n");
    auto port = platform::open_printer_port(queue_target("Office"), lp.options());
    ASSERT_TRUE(port);
    send_all(*port, "half a page");
    port->abandon();
    EXPECT_FALSE(lp.dir().has("input")) << "the partial stream was not handed on";
}

TEST(PrinterPortOnQueue, LpIsTakenOnlyFromItsOwnDirectoriesNeverFromPath) {
    FakeLp on_path;  // an lp planted on PATH is not run
    ScratchDirectory empty;
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", (on_path.dir().path().string() + ":" + saved).c_str(), 1);
    // Nor one in the current directory (the data directory, where the group can plant one).
    FakeLp in_current;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(in_current.dir().path());
    platform::PortOptions options;
    options.programs.lp_directories = {empty.path()};
    std::string error;
    EXPECT_FALSE(platform::open_printer_port(queue_target("Office"), options, &error));
    std::filesystem::current_path(here);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(error.find("lp"), std::string::npos);
    EXPECT_FALSE(on_path.dir().has("args"));
    EXPECT_FALSE(in_current.dir().has("args"));
}

// --- render and pdf ports: the renderer, then lp or the file ----------------------------

// A fake renderer beside a fake lp: it records its arguments and the stream it got, then
// writes a small PDF (the file "pdf" when the test put one) and exits with the status in
// "render_status".
class FakeRenderer {
  public:
    FakeRenderer() {
        lp_.dir().put(
            "renderer",
            "#!/bin/sh\nDIR='" + lp_.dir().path().string() +
                "'\n"
                "printf '%s\\n' \"$@\" > \"$DIR/render_args\"\n"
                "cat > \"$DIR/stream\"\n"
                "if [ -f \"$DIR/pdf\" ]; then cat \"$DIR/pdf\"; else printf '%%PDF-1.5 form'; fi\n"
                "exit $(cat \"$DIR/render_status\" 2>/dev/null || echo 0)\n");
        std::filesystem::permissions(lp_.dir() / "renderer", std::filesystem::perms::owner_all);
        options_ = lp_.options();
        options_.programs.renderer = lp_.dir() / "renderer";
        options_.form = platform::FormJob{platform::StreamLanguage::epson, "2024-03-14", &files};
    }
    const ScratchDirectory& dir() const { return lp_.dir(); }
    platform::PortOptions options_;
    ScratchDirectory data;
    platform::Files files{data.path()};

  private:
    FakeLp lp_;
};

PortTarget render_target() {
    PortTarget t = queue_target("Office_Inkjet");
    t.device = PortDevice::render;
    return t;
}

PortTarget pdf_target(const ScratchDirectory& data) {
    PortTarget t;
    t.device = PortDevice::pdf;
    t.path = data / "DSLG-%d.pdf";
    return t;
}

TEST(PrinterPortRender, TheStreamGoesToTheRendererAndItsPdfToLpAsANormalDocument) {
    FakeRenderer r;
    auto port = platform::open_printer_port(render_target(), r.options_);
    ASSERT_TRUE(port);
    const std::string stream = "\x1B@\x1BJ\x10 line\r\n\f";
    send_all(*port, stream);
    EXPECT_FALSE(r.dir().has("args")) << "lp runs only once the PDF is complete";
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(r.dir().get("render_args"), "--pdf\nepson\n");
    EXPECT_EQ(r.dir().get("stream"), stream);
    EXPECT_EQ(r.dir().get("args"), "-d\nOffice_Inkjet\n") << "no -o raw";
    EXPECT_EQ(r.dir().get("input"), "%PDF-1.5 form");
}

TEST(PrinterPortRender, AFailureOfTheRendererOrOfLpIsAFailure) {
    struct Case {
        const char* what;
        const char* file;
        const char* content;
        bool lp_runs;
    } cases[] = {
        {"the renderer fails", "render_status", "1", false},
        {"the renderer writes no PDF", "pdf", "not a pdf", false},
        {"lp fails", "status", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRenderer r;
        r.dir().put(c.file, c.content);
        auto port = platform::open_printer_port(render_target(), r.options_);
        ASSERT_TRUE(port);
        send_all(*port, "page\f");
        EXPECT_FALSE(port->finish());
        EXPECT_EQ(r.dir().has("args"), c.lp_runs);
    }
}

TEST(PrinterPortRender, CancelStopsTheRendererAndNothingReachesLp) {
    FakeRenderer r;
    auto port = platform::open_printer_port(render_target(), r.options_);
    ASSERT_TRUE(port);
    send_all(*port, "half a page");
    port->abandon();
    EXPECT_FALSE(r.dir().has("args"));
    EXPECT_FALSE(r.dir().has("input"));
}

TEST(PrinterPortRender, AMissingRendererDoesNotOpenAndNamesItsPackage) {
    FakeRenderer r;
    r.options_.programs.renderer = r.dir() / "not-installed";
    EXPECT_FALSE(platform::renderer_installed(r.options_.programs));
    for (const PortTarget& target : {render_target(), pdf_target(r.data)}) {
        std::string error;
        EXPECT_FALSE(platform::open_printer_port(target, r.options_, &error));
        EXPECT_NE(error.find(platform::RENDERER_PACKAGE), std::string::npos) << error;
    }
}

TEST(PrinterPortPdf, TheFileGetsTheFormDateInItsNameAndOnlyAWholePdf) {
    FakeRenderer r;
    auto port = platform::open_printer_port(pdf_target(r.data), r.options_);
    ASSERT_TRUE(port);
    send_all(*port, "page\f");
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(r.data.listing(), "DSLG-2024-03-14.pdf");
    EXPECT_EQ(r.data.get("DSLG-2024-03-14.pdf"), "%PDF-1.5 form");
    EXPECT_FALSE(r.dir().has("args")) << "a pdf port never prints";
}

TEST(PrinterPortPdf, AFailedOrCancelledJobKeepsTheOldFile) {
    struct Case {
        const char* what;
        bool full_disk;
        const char* render_status;
        bool cancel;
    } cases[] = {
        {"a full disk", true, "0", false},
        {"the renderer fails", false, "1", false},
        {"cancelled", false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRenderer r;
        r.data.put("DSLG-2024-03-14.pdf", "%PDF- yesterday's");
        r.dir().put("render_status", c.render_status);
        r.dir().put("pdf", std::string("%PDF-1.5 ") + std::string(100'000, 'x'));
        if (c.full_disk) r.files.fail_write = [](std::uint64_t) { return true; };
        auto port = platform::open_printer_port(pdf_target(r.data), r.options_);
        ASSERT_TRUE(port);
        send_all(*port, "page\f");
        if (c.cancel) {
            port->abandon();
        } else {
            EXPECT_FALSE(port->finish());
        }
        EXPECT_EQ(r.data.listing(), "DSLG-2024-03-14.pdf") << "no temporary left";
        EXPECT_EQ(r.data.get("DSLG-2024-03-14.pdf"), "%PDF- yesterday's");
    }
}

TEST(PrinterPortPdf, OnlyAFormJobOpensIt) {
    // The result viewer's text: a pdf port refuses it, a render port hands it to lp as text.
    FakeRenderer r;
    platform::PortOptions text = r.options_;
    text.form.reset();
    EXPECT_FALSE(platform::open_printer_port(pdf_target(r.data), text));
    auto port = platform::open_printer_port(render_target(), text);
    ASSERT_TRUE(port);
    send_all(*port, "results\r\n");
    EXPECT_TRUE(port->finish());
    EXPECT_EQ(r.dir().get("args"), "-d\nOffice_Inkjet\n");
    EXPECT_EQ(r.dir().get("input"), "results\r\n");
    EXPECT_FALSE(r.dir().has("stream"));
}

}  // namespace

namespace {

TEST(ChildProcess, GetsNoDescriptorOfTheProgramButItsThree) {
    ScratchDirectory dir;
    dir.put("fds", "#!/bin/sh\nfor f in /proc/$$/fd/*; do echo \"${f##*/}\"; done > '" +
                       (dir / "list").string() + "'\n");
    std::filesystem::permissions(dir / "fds", std::filesystem::perms::owner_all);
    const int open_in_dslg = ::dup2(::open("/dev/null", O_RDONLY), 57);  // inheritable
    ASSERT_EQ(open_in_dslg, 57);
    platform::ChildProcess child(dir / "fds", {"fds"}, -1);
    ASSERT_TRUE(child.started()) << child.error();
    ASSERT_TRUE(child.wait_for(std::chrono::seconds(10)));
    EXPECT_TRUE(child.succeeded());
    ::close(open_in_dslg);
    const std::string list = "\n" + dir.get("list");
    EXPECT_NE(list.find("\n2\n"), std::string::npos) << list;
    EXPECT_EQ(list.find("\n57\n"), std::string::npos) << list;
}

TEST(ChildProcess, AProgramThatIsNotThereDoesNotStart) {
    platform::ChildProcess child("/nonexistent/lp", {"lp"}, -1);
    EXPECT_FALSE(child.started());
    EXPECT_NE(child.error().find("/nonexistent/lp"), std::string::npos);
}

}  // namespace
