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

// A function of winspool.drv by its name, as the type of its declaration; the cast goes
// through the generic function pointer type.
template <typename Function>
Function spooler_call(HMODULE module, const char* name) {
    using Generic = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<Generic>(::GetProcAddress(module, name)));
}

// The spooler's calls. winspool.drv is loaded at the first document, not at start: it loads
// user32 and gdi32, and Windows sends no log-off or shut-down event to a console program
// that has them, so a program that never prints keeps those events.
struct SpoolerCalls {
    decltype(&::OpenPrinterW) open_printer = nullptr;
    decltype(&::StartDocPrinterW) start_doc = nullptr;
    decltype(&::StartPagePrinter) start_page = nullptr;
    decltype(&::WritePrinter) write = nullptr;
    decltype(&::EndPagePrinter) end_page = nullptr;
    decltype(&::EndDocPrinter) end_doc = nullptr;
    decltype(&::AbortPrinter) abort = nullptr;
    decltype(&::ClosePrinter) close = nullptr;
    std::string error;  // why they could not be loaded; empty once they are

    SpoolerCalls() {
        // From the system folder only, never the program's or the current folder.
        const HMODULE module =
            ::LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) {
            error = last_error_text("the Windows print spooler (winspool.drv)");
            return;
        }
        open_printer = spooler_call<decltype(open_printer)>(module, "OpenPrinterW");
        start_doc = spooler_call<decltype(start_doc)>(module, "StartDocPrinterW");
        start_page = spooler_call<decltype(start_page)>(module, "StartPagePrinter");
        write = spooler_call<decltype(write)>(module, "WritePrinter");
        end_page = spooler_call<decltype(end_page)>(module, "EndPagePrinter");
        end_doc = spooler_call<decltype(end_doc)>(module, "EndDocPrinter");
        abort = spooler_call<decltype(abort)>(module, "AbortPrinter");
        close = spooler_call<decltype(close)>(module, "ClosePrinter");
        if (!open_printer || !start_doc || !start_page || !write || !end_page || !end_doc ||
            !abort || !close) {
            error = "the Windows print spooler (winspool.drv) lacks a printer call";
            ::FreeLibrary(module);
        }
        // Otherwise the module stays loaded for the rest of the program.
    }
};

// Loaded once, by the first document; nullptr (with the reason) when it cannot be.
const SpoolerCalls* spooler_calls(std::string* error) {
    static const SpoolerCalls calls;
    if (!calls.error.empty()) {
        set_error(error, calls.error);
        return nullptr;
    }
    return &calls;
}

// A document on a Windows printer, between StartDocPrinterW and EndDocPrinter: the spooler
// keeps it in its spool file and prints it only when it has ended.
class WindowsDocument final : public SpoolDocument {
  public:
    WindowsDocument(const SpoolerCalls& calls, HANDLE printer) : calls_(calls), printer_(printer) {}
    ~WindowsDocument() override { abort(); }

    bool write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (!calls_.write(printer_, const_cast<std::uint8_t*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()), &written) ||
                written == 0)
                return false;
            bytes = bytes.subspan(written);
        }
        return true;
    }

    bool end() override {
        if (!printer_) return false;
        const bool page = calls_.end_page(printer_) != 0;
        const bool document = calls_.end_doc(printer_) != 0;
        calls_.close(printer_);
        printer_ = nullptr;
        return page && document;
    }

    void abort() override {
        if (!printer_) return;
        calls_.abort(printer_);  // deletes the spooled document
        calls_.close(printer_);
        printer_ = nullptr;
    }

  private:
    const SpoolerCalls& calls_;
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
        const SpoolerCalls* calls = spooler_calls(error);
        if (!calls) return nullptr;
        PRINTER_DEFAULTSW defaults{const_cast<wchar_t*>(type->c_str()), nullptr,
                                   PRINTER_ACCESS_USE};
        HANDLE handle = nullptr;
        if (!calls->open_printer(const_cast<wchar_t*>(name->c_str()), &handle, &defaults)) {
            set_error(error, last_error_text("printer " + printer));
            return nullptr;
        }
        DOC_INFO_1W info{const_cast<wchar_t*>(document->c_str()), nullptr,
                         const_cast<wchar_t*>(type->c_str())};
        if (calls->start_doc(handle, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
            set_error(error, last_error_text("printer " + printer + " refused the document"));
            calls->close(handle);
            return nullptr;
        }
        auto doc = std::make_unique<WindowsDocument>(*calls, handle);
        if (!calls->start_page(handle)) {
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
