#pragma once
// A print spooler that records what reaches it: the printer and document names, the
// datatype, the bytes, and whether the document was ended or aborted. It stands where the
// system's spooler would be (HelperPrograms::spooler), so the queue ports run the same
// code as on Windows. Failures are set per document: refuse to start, refuse a write after
// so many bytes, fail at the end.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/print_spooler.h"

namespace testing_support {

class RecordingSpooler final : public platform::PrintSpooler {
  public:
    struct Document {
        std::string printer;
        std::string name;
        std::string datatype;
        std::string bytes;
        int writes = 0;
        bool ended = false;
        bool aborted = false;
    };

    // What the next documents do.
    bool refuse_start = false;
    std::optional<std::size_t> refuse_writes_after;  // bytes taken before a write fails
    bool fail_at_end = false;

    std::vector<Document> documents;

    std::unique_ptr<platform::SpoolDocument> start_document(const std::string& printer,
                                                            const std::string& name,
                                                            const std::string& datatype,
                                                            std::string* error) override {
        if (refuse_start) {
            if (error) *error = "the printer " + printer + " is not installed";
            return nullptr;
        }
        Document d;
        d.printer = printer;
        d.name = name;
        d.datatype = datatype;
        documents.push_back(d);
        return std::make_unique<Recorder>(*this, documents.size() - 1);
    }

  private:
    class Recorder final : public platform::SpoolDocument {
      public:
        Recorder(RecordingSpooler& spooler, std::size_t index) : spooler_(spooler), index_(index) {}
        bool write(std::span<const std::uint8_t> bytes) override {
            Document& d = doc();
            ++d.writes;
            if (spooler_.refuse_writes_after &&
                d.bytes.size() + bytes.size() > *spooler_.refuse_writes_after)
                return false;
            d.bytes.append(bytes.begin(), bytes.end());
            return true;
        }
        bool end() override {
            doc().ended = true;
            return !spooler_.fail_at_end;
        }
        void abort() override { doc().aborted = true; }

      private:
        Document& doc() { return spooler_.documents[index_]; }
        RecordingSpooler& spooler_;
        std::size_t index_;
    };
};

}  // namespace testing_support
