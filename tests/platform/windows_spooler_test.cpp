// The Windows spooler itself (Windows builds only): a printer it does not know is refused
// with the reason, and where Windows has a printer (Wine has one only where CUPS has a
// queue) a document goes to its queue with the datatype RAW. The document is deleted again
// before it is ended, so nothing is printed.

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print_spooler.h"

namespace {

std::string narrow(const wchar_t* text) {
    std::string out;
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return out;
    out.resize(static_cast<std::size_t>(n - 1));
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The names of the printers installed here.
std::vector<std::wstring> installed_printers() {
    DWORD needed = 0;
    DWORD count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    ::EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::wstring> names;
    if (needed == 0 || !::EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count))
        return names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        names.emplace_back(info[i].pPrinterName);
    return names;
}

TEST(WindowsSpooler, APrinterThatIsNotThereIsRefusedWithTheReason) {
    std::string error;
    auto document = platform::system_print_spooler()->start_document(
        "KV DSLG no such printer", platform::SPOOL_DOCUMENT_NAME, platform::RAW_DATATYPE, &error);
    EXPECT_FALSE(document);
    EXPECT_NE(error.find("KV DSLG no such printer"), std::string::npos) << error;
}

TEST(WindowsSpooler, ARawDocumentReachesTheQueueOfAnInstalledPrinter) {
    const std::vector<std::wstring> printers = installed_printers();
    if (printers.empty())
        GTEST_SKIP() << "no printer is installed (Wine provides one only for a CUPS queue)";
    const std::string printer = narrow(printers.front().c_str());
    std::string error;
    auto document = platform::system_print_spooler()->start_document(
        printer, platform::SPOOL_DOCUMENT_NAME, platform::RAW_DATATYPE, &error);
    ASSERT_TRUE(document) << printer << ": " << error;
    const std::string stream =
        "\x1B"
        "E KV DSLG spooler test\r\n\x0C";
    EXPECT_TRUE(document->write(
        std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size())));

    HANDLE handle = nullptr;
    ASSERT_TRUE(::OpenPrinterW(const_cast<wchar_t*>(printers.front().c_str()), &handle, nullptr));
    DWORD needed = 0;
    DWORD count = 0;
    ::EnumJobsW(handle, 0, 64, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    bool found = false;
    if (::EnumJobsW(handle, 0, 64, 1, buffer.data(), needed, &needed, &count)) {
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            if (narrow(jobs[i].pDocument) != platform::SPOOL_DOCUMENT_NAME) continue;
            found = true;
            EXPECT_EQ(narrow(jobs[i].pDatatype), platform::RAW_DATATYPE);
        }
    }
    ::ClosePrinter(handle);
    document->abort();
    EXPECT_TRUE(found) << "the document is in " << printer << "'s queue";
}

}  // namespace
