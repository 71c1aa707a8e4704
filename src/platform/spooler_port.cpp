/*
 * Bytes collect in a block that goes to the spool document when it is full, on flush and on
 * finish. The first failed write latches the port as failed, and from then on it takes no more
 * bytes. Releasing the document closes the port, so finish and abandon can end or abort it only
 * once.
 */
#include "platform/spooler_port.h"

#include <vector>

#include "platform/port_io.h"

namespace platform {
namespace {

// Bytes gathered before they go to the spooler in one write.
constexpr std::size_t SPOOL_BLOCK = 4096;

class SpoolerPort final : public PrinterPort {
  public:
    explicit SpoolerPort(std::unique_ptr<SpoolDocument> document) : document_(std::move(document)) {
        block_.reserve(SPOOL_BLOCK);
    }
    ~SpoolerPort() override { abandon(); }

    int wait_fd() const override { return -1; }

    std::optional<bool> ready() override {
        if (!document_ || failed_) return std::nullopt;
        return true;
    }

    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override {
        if (!document_ || failed_) return PortWrite::failed;
        block_.push_back(byte);
        // The 4096th byte triggers the write, so a failure reported here also covers the earlier
        // bytes of the block, already answered as written.
        if (block_.size() >= SPOOL_BLOCK && !write_block()) return PortWrite::failed;
        return PortWrite::written;
    }

    void flush() override {
        if (document_ && !failed_) write_block();
    }

    bool finish() override {
        if (!document_ || failed_ || !write_block()) {
            abandon();
            return false;
        }
        const bool ended = document_->end();
        // Released even when end fails, so the destructor does not abort a document that was
        // already ended.
        document_.reset();
        return ended;
    }

    void abandon() override {
        if (!document_) return;
        document_->abort();
        document_.reset();
    }

  private:
    bool write_block() {
        if (!block_.empty() && !document_->write(block_)) failed_ = true;
        // Cleared after a failure too: the block is dropped, not retried.
        block_.clear();
        return !failed_;
    }

    std::unique_ptr<SpoolDocument> document_;
    std::vector<std::uint8_t> block_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> open_spooler_port(PrintSpooler& spooler, const std::string& printer,
                                               std::string* error) {
    std::unique_ptr<SpoolDocument> document =
        spooler.start_document(printer, SPOOL_DOCUMENT_NAME, RAW_DATATYPE, error);
    if (!document) return nullptr;
    return std::make_unique<SpoolerPort>(std::move(document));
}

}  // namespace platform
