#pragma once
// The result viewer's printer: the standard printer device, which is whatever the printer
// port lpt1 maps to (a device, a file or a print queue; see platform/printer_port_map.h).
// The viewer's copy waits for a port that is not ready, a tick at a time, and gives up as a
// failed write when the port stays not ready for PRINT_STALL_TICKS.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "platform/printer_port.h"
#include "search/result_viewer.h"
#include "tui/tui.h"

namespace search {

// About half a minute of a port that takes nothing.
inline constexpr std::uint32_t PRINT_STALL_TICKS = 546;

class PortStandardPrinter final : public StandardPrinter {
  public:
    PortStandardPrinter(tui::Tui& ui, const platform::Files& files,
                        std::filesystem::path device_root = platform::DEFAULT_DEVICE_ROOT,
                        platform::HelperPrograms programs = {})
        : ui_(ui),
          files_(files),
          device_root_(std::move(device_root)),
          programs_(std::move(programs)) {}

    // Opens the port; a port that cannot be opened or whose status cannot be read reports
    // the I/O error bit.
    std::uint8_t first_port_status() override;
    // The port opened by first_port_status (or opened now), as an output file.
    std::unique_ptr<platform::OutputFile> open_device() override;

  private:
    std::unique_ptr<platform::PrinterPort> open_port();

    tui::Tui& ui_;
    const platform::Files& files_;
    std::filesystem::path device_root_;
    platform::HelperPrograms programs_;
    std::unique_ptr<platform::PrinterPort> port_;
};

}  // namespace search
