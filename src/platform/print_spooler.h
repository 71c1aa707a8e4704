#pragma once
// The system's print spooler, for a queue port where the system has one DSLG can feed
// itself: on Windows the spooler of the printers installed there (OpenPrinterW, a document
// of the datatype "RAW", WritePrinter), so the PCL or ESC/P bytes reach the printer
// unchanged. On POSIX systems there is none and the queues are fed through `lp`. A queue
// port only writes through this interface, so that a test stands a recording spooler in
// the system's place.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// The datatype that makes the spooler pass the bytes to the printer untouched.
inline constexpr char RAW_DATATYPE[] = "RAW";
// The name a job shows in the printer's queue.
inline constexpr char SPOOL_DOCUMENT_NAME[] = "KV DSLG";

// One document being spooled.
class SpoolDocument {
  public:
    virtual ~SpoolDocument() = default;
    // Appends bytes; false when the spooler did not take all of them.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // The whole document is in: the spooler may print it. False when it reported a failure.
    virtual bool end() = 0;
    // Deletes the unfinished document, so that nothing of it is printed.
    virtual void abort() = 0;
};

class PrintSpooler {
  public:
    virtual ~PrintSpooler() = default;
    // Starts a document of the datatype on the printer; null when the printer cannot be
    // opened or refuses the document, with the reason in error.
    virtual std::unique_ptr<SpoolDocument> start_document(const std::string& printer,
                                                          const std::string& document_name,
                                                          const std::string& datatype,
                                                          std::string* error) = 0;
};

// The system's spooler; null where queues are fed through lp.
std::shared_ptr<PrintSpooler> system_print_spooler();

}  // namespace platform
