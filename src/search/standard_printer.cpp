/*
 * Sends bytes to the standard printer port and turns its answers into the results of an output
 * file. first_port_status opens the port and keeps it, and open_device then hands that same port
 * to a PortOutput, so the check and the print share one opening. The PortOutput owns the port
 * until commit finishes it.
 */
#include "search/standard_printer.h"

#include "platform/printer_port_map.h"

namespace search {
namespace {

// Bytes go out one at a time; a port that is not ready is waited for.
class PortOutput final : public platform::OutputFile {
  public:
    PortOutput(tui::Tui& ui, std::unique_ptr<platform::PrinterPort> port)
        : ui_(ui), port_(std::move(port)) {}
    // The port is still held here only if commit was not called, so an unfinished print is
    // abandoned.
    ~PortOutput() override {
        if (port_) port_->abandon();
    }

    bool write(const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // The first failed byte ends the loop and ok_ stays false, so later writes send nothing
        // and commit reports failure.
        for (std::size_t i = 0; i < size && ok_; ++i)
            ok_ = put(bytes[i]);
        return ok_;
    }
    bool ok() const override { return ok_; }
    bool sync() override { return ok_; }
    bool commit() override {
        if (!port_) return false;
        const bool finished = port_->finish();
        port_.reset();
        return ok_ && finished;
    }

  private:
    bool put(std::uint8_t byte) {
        const std::uint32_t start = ui_.clock.ticks();
        for (;;) {
            switch (port_->write_byte(byte)) {
                case platform::PortWrite::written:
                    return true;
                case platform::PortWrite::failed:
                    return false;
                case platform::PortWrite::not_ready:
                    break;
            }
            // The wait is counted anew for each byte. With a start at tick 1000, tick 1546 still
            // waits and tick 1547 gives up, which is also the deadline of the sleep below when
            // there is a descriptor.
            if (ui_.clock.ticks() - start > PRINT_STALL_TICKS) return false;
            // Asleep until the port can take the byte (or, with nothing to sleep on, a tick);
            // a request to end does not wait for the printer.
            tui::check_end_request(ui_);
            const int fd = port_->wait_fd();
            tui::sleep_until_tick(
                ui_, fd < 0 ? ui_.clock.ticks() + 1 : start + PRINT_STALL_TICKS + 1, fd);
        }
    }

    tui::Tui& ui_;
    std::unique_ptr<platform::PrinterPort> port_;
    bool ok_ = true;
};

}  // namespace

std::unique_ptr<platform::PrinterPort> PortStandardPrinter::open_port() {
    platform::PortOptions options;
    options.programs = programs_;
    options.new_file_mode = files_.new_file_mode();
    return platform::open_printer_port(platform::standard_printer_target(files_, device_root_),
                                       options);
}

std::uint8_t PortStandardPrinter::first_port_status() {
    port_ = open_port();
    if (!port_) return PRINTER_IO_ERROR;
    return port_->status().value_or(PRINTER_IO_ERROR);
}

std::unique_ptr<platform::OutputFile> PortStandardPrinter::open_device() {
    // Moving the port out leaves port_ null, so a second call opens a new one.
    std::unique_ptr<platform::PrinterPort> port = port_ ? std::move(port_) : open_port();
    if (!port) return nullptr;
    return std::make_unique<PortOutput>(ui_, std::move(port));
}

}  // namespace search
