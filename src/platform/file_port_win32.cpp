#include "platform/file_port.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/port_io.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Bytes gathered before they are written in one call.
constexpr std::size_t FILE_BLOCK = 4096;
// Names tried for the temporary before the port gives up.
constexpr int TEMPORARY_TRIES = 100;

class FilePort final : public PrinterPort {
  public:
    FilePort(HANDLE handle, fs::path temporary, fs::path target)
        : handle_(handle), temporary_(std::move(temporary)), target_(std::move(target)) {
        block_.reserve(FILE_BLOCK);
    }
    ~FilePort() override { abandon(); }

    int wait_fd() const override { return -1; }
    std::optional<bool> ready() override {
        if (handle_ == INVALID_HANDLE_VALUE || failed_) return std::nullopt;
        return true;
    }
    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override {
        if (handle_ == INVALID_HANDLE_VALUE || failed_) return PortWrite::failed;
        block_.push_back(byte);
        if (block_.size() >= FILE_BLOCK && !write_block()) return PortWrite::failed;
        return PortWrite::written;
    }

    // The whole job is on the disk before it takes the name: flushed, closed, then moved
    // over the name in one step that replaces the old file (or a link, never written
    // through) and is itself on the disk when the call returns.
    bool finish() override {
        if (handle_ == INVALID_HANDLE_VALUE) return false;
        const bool written = write_block() && ::FlushFileBuffers(handle_);
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        if (written && closed &&
            ::MoveFileExW(temporary_.c_str(), target_.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        ::DeleteFileW(temporary_.c_str());
        return false;
    }

    void abandon() override {
        if (handle_ == INVALID_HANDLE_VALUE) return;
        ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        ::DeleteFileW(temporary_.c_str());
    }

  private:
    bool write_block() {
        std::size_t done = 0;
        while (!failed_ && done < block_.size()) {
            DWORD n = 0;
            if (!::WriteFile(handle_, block_.data() + done,
                             static_cast<DWORD>(block_.size() - done), &n, nullptr) ||
                n == 0)
                failed_ = true;  // a full disk, a quota
            done += n;
        }
        block_.clear();
        return !failed_;
    }

    HANDLE handle_;
    fs::path temporary_;
    fs::path target_;
    std::vector<std::uint8_t> block_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> open_file_port(const fs::path& target, const NewFileMode&,
                                            std::string* error) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        set_error(error, target.string() + ": a directory");
        return nullptr;
    }
    // A new file beside the target, never one that is there (CREATE_NEW), so that neither
    // an earlier file nor anything planted under the temporary's name is written. The new
    // file takes the directory's permissions, as every file made there.
    DWORD code = ERROR_FILE_EXISTS;
    const DWORD seed = ::GetCurrentProcessId() ^ ::GetTickCount();
    for (int i = 0; i < TEMPORARY_TRIES && code == ERROR_FILE_EXISTS; ++i) {
        fs::path temporary = target;
        temporary += L".~" + std::to_wstring((seed + static_cast<DWORD>(i)) % 100000) + L".prn";
        const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return std::make_unique<FilePort>(handle, std::move(temporary), target);
        code = ::GetLastError();
    }
    set_error(error, target.string() + ": " + windows_error_text(code));
    return nullptr;
}

}  // namespace platform
