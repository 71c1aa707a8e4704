#include "platform/print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <optional>
#include <string>

#include "platform/port_io.h"

namespace platform {
namespace {

// UTF-8 to the UTF-16 of the Windows calls; nullopt for text that is not UTF-8.
std::optional<std::wstring> wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          out.data(), n);
    return out;
}

std::string last_error_text(const std::string& what) {
    return what + ": " + windows_error_text(::GetLastError());
}

// A document on a Windows printer, between StartDocPrinterW and EndDocPrinter: the spooler
// keeps it in its spool file and prints it only when it has ended.
class WindowsDocument final : public SpoolDocument {
  public:
    explicit WindowsDocument(HANDLE printer) : printer_(printer) {}
    ~WindowsDocument() override { abort(); }

    bool write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (!::WritePrinter(printer_, const_cast<std::uint8_t*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()), &written) ||
                written == 0)
                return false;
            bytes = bytes.subspan(written);
        }
        return true;
    }

    bool end() override {
        if (!printer_) return false;
        const bool page = ::EndPagePrinter(printer_) != 0;
        const bool document = ::EndDocPrinter(printer_) != 0;
        ::ClosePrinter(printer_);
        printer_ = nullptr;
        return page && document;
    }

    void abort() override {
        if (!printer_) return;
        ::AbortPrinter(printer_);  // deletes the spooled document
        ::ClosePrinter(printer_);
        printer_ = nullptr;
    }

  private:
    HANDLE printer_;
};

class WindowsSpooler final : public PrintSpooler {
  public:
    std::unique_ptr<SpoolDocument> start_document(const std::string& printer,
                                                  const std::string& document_name,
                                                  const std::string& datatype,
                                                  std::string* error) override {
        const auto name = wide(printer);
        const auto document = wide(document_name);
        const auto type = wide(datatype);
        if (!name || !document || !type) {
            set_error(error, "the printer name is not UTF-8 text");
            return nullptr;
        }
        PRINTER_DEFAULTSW defaults{const_cast<wchar_t*>(type->c_str()), nullptr,
                                   PRINTER_ACCESS_USE};
        HANDLE handle = nullptr;
        if (!::OpenPrinterW(const_cast<wchar_t*>(name->c_str()), &handle, &defaults)) {
            set_error(error, last_error_text("printer " + printer));
            return nullptr;
        }
        DOC_INFO_1W info{const_cast<wchar_t*>(document->c_str()), nullptr,
                         const_cast<wchar_t*>(type->c_str())};
        if (::StartDocPrinterW(handle, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
            set_error(error, last_error_text("printer " + printer + " refused the document"));
            ::ClosePrinter(handle);
            return nullptr;
        }
        auto doc = std::make_unique<WindowsDocument>(handle);
        if (!::StartPagePrinter(handle)) {
            set_error(error, last_error_text("printer " + printer + " refused the page"));
            return nullptr;  // the document is aborted as it goes
        }
        return doc;
    }
};

}  // namespace

std::shared_ptr<PrintSpooler> system_print_spooler() {
    static const std::shared_ptr<PrintSpooler> spooler = std::make_shared<WindowsSpooler>();
    return spooler;
}

}  // namespace platform
