#pragma once
// Which real device, file or print queue stands behind a printer port name of the
// configuration ("lpt1" to "lpt3", "com1" to "com4", or any other name).
//
// Defaults on POSIX systems:
//   lptN  the first of <dev>/usb/lp(N-1) and <dev>/lp(N-1) that exists (the second when
//         neither does, so that the open fails and the user is told);
//   comN  <dev>/ttyS(N-1), put into raw mode when opened;
// on Windows:
//   lptN  \\.\LPTN;  comN  \\.\COMN, set to raw 8-bit transfer when opened;
// and everywhere any other name is a file of that name in the data directory, as on the
// original system.
//
// The user overrides any port in the text file PRINTER_PORTS_FILE of the data directory,
// one port a line (see docs/printing-ports.md):
//   # comment
//   lpt1  /dev/usb/lp1            the device; its kind follows from the port name
//   lpt2  usb /dev/usb/lp0        an explicit kind: parallel, usb, serial or file
//   com1  queue OfficeLaser       the raw stream goes to `lp -d OfficeLaser -o raw`
//   lpt1  render OfficeInkjet     the stream drawn into a PDF, printed by `lp -d OfficeInkjet`
//   lpt2  pdf forms/DSLG-%d.pdf   the stream drawn into a PDF file; %d is the form date
// On Windows `queue` names a printer installed in Windows, the rest of the line (printer
// names hold blanks: "lpt1 queue HP LaserJet 4050 PCL6"), and the job goes to its spooler
// as RAW data; `render` and `pdf` are not available there (the renderer is not built).
// A line whose target is unusable (an unknown kind, a queue name outside the safe set), or
// that cannot be read whole (longer than MAX_PORT_LINE, a NUL byte), makes that port
// unusable rather than silently printing somewhere else.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

inline constexpr char PRINTER_PORTS_FILE[] = "PRINTERS.CFG";
inline constexpr std::size_t MAX_QUEUE_NAME = 127;
// Windows keeps printer names (with a \\server\ in front for a shared one) to this length.
inline constexpr std::size_t MAX_WINDOWS_PRINTER_NAME = 256;

// Which system's rules map a port: its device names, what a queue is and may be called.
enum class PortSystem { posix, windows };
#ifdef _WIN32
inline constexpr PortSystem THIS_PORT_SYSTEM = PortSystem::windows;
// \\.\ : where the DOS device names LPT1, COM1 ... are opened.
inline const std::filesystem::path DEFAULT_DEVICE_ROOT = L"\\\\.\\";
#else
inline constexpr PortSystem THIS_PORT_SYSTEM = PortSystem::posix;
inline const std::filesystem::path DEFAULT_DEVICE_ROOT = "/dev";
#endif
// What is read of PRINTERS.CFG: a longer file makes every port unusable, a longer line (or
// one with a NUL byte) the port it may name.
inline constexpr std::size_t MAX_PORTS_FILE_SIZE = 64 * 1024;
inline constexpr std::size_t MAX_PORT_LINE = 1024;

enum class PortDevice {
    parallel,      // a Linux parallel printer (lp driver): status from LPGETSTATUS
    usb_parallel,  // a USB printer (usblp driver): status knows only ok, paper out, off line
    serial,        // a serial line or terminal, raw mode
    file,          // a plain file or any other writable device
    queue,         // a CUPS queue fed through lp, a Windows printer through its spooler
    render,        // a CUPS queue that gets the stream drawn into a PDF (a normal document)
    pdf,           // a PDF file of the stream, its name a pattern with %d for the form date
    unusable,      // an override that names nothing usable
};

struct PortTarget {
    PortDevice device = PortDevice::unusable;
    std::filesystem::path path;  // devices and files; the pattern of a pdf port
    std::string queue;           // PortDevice::queue and PortDevice::render
    std::string problem;         // PortDevice::unusable: what is wrong, for the user
    friend bool operator==(const PortTarget&, const PortTarget&) = default;
};

// A queue name that can be handed to lp as one argument without surprises: 1 to 127
// characters of letters, digits, '_', '-', '.' and '@', starting with a letter or digit.
bool valid_queue_name(std::string_view name);
// A Windows printer name: 1 to MAX_WINDOWS_PRINTER_NAME bytes of UTF-8 text without control
// characters, commas or blanks at either end. It goes to the spooler as it is, never
// through a command line.
bool valid_windows_printer_name(std::string_view name);

// A pdf port's file name: each "%d" of the pattern becomes the form date (YYYY-MM-DD).
std::filesystem::path pdf_file_name(const std::filesystem::path& pattern,
                                    std::string_view form_date);

// The default target of a port name; device_root stands for /dev or \\.\ (tests use a
// scratch directory), system for the system whose rules apply (tests try both).
PortTarget default_port_target(std::string_view port_name, const Files& files,
                               const std::filesystem::path& device_root = DEFAULT_DEVICE_ROOT,
                               PortSystem system = THIS_PORT_SYSTEM);

// The target of a port: the override for it in overrides_text when there is one, else the
// default. Port names are compared without regard to case.
PortTarget port_target(std::string_view port_name, std::string_view overrides_text,
                       const Files& files,
                       const std::filesystem::path& device_root = DEFAULT_DEVICE_ROOT,
                       PortSystem system = THIS_PORT_SYSTEM);

// The same, with the overrides read from PRINTER_PORTS_FILE in the data directory.
PortTarget configured_port_target(std::string_view port_name, const Files& files,
                                  const std::filesystem::path& device_root = DEFAULT_DEVICE_ROOT);

// The standard printer device (the result viewer's Alt+P): whatever lpt1 maps to.
inline PortTarget standard_printer_target(
    const Files& files, const std::filesystem::path& device_root = DEFAULT_DEVICE_ROOT) {
    return configured_port_target("lpt1", files, device_root);
}

}  // namespace platform
