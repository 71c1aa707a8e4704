// Private files on Windows. TEMP is the user's own folder there (under the profile, open to
// the user alone), so what must not be followed or reused is a link or junction planted
// under one of our names, a folder or device under it, or a file with more than one name.

#include <cstdlib>
#include <string>

#include "platform/file_access_win32.h"
#include "platform/private_files.h"

namespace platform {
namespace fs = std::filesystem;
using win32::Handle;

namespace {

// A plain file with no other name, opened without following a link: safe to reuse, empty,
// read or remove.
bool is_own_plain_file(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           info.nNumberOfLinks == 1;
}

Handle open_own_existing(const fs::path& path, DWORD access) {
    Handle handle(::CreateFileW(path.c_str(), access, win32::SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (handle.valid() && !is_own_plain_file(handle.get())) handle.close();
    return handle;
}

// Every write goes straight to the file and is all or nothing: a write cut short is cut
// back off, so the file ends after the last whole write.
class PrivateOutputFile final : public OutputFile {
  public:
    explicit PrivateOutputFile(Handle handle) : handle_(std::move(handle)) {}

    bool write(const void* data, std::size_t size) override {
        if (failed_ || !handle_.valid()) return false;
        if (!win32::write_at(handle_.get(), size_, data, size)) {
            failed_ = true;
            win32::set_length(handle_.get(), size_);
            return false;
        }
        size_ += size;
        return true;
    }
    bool ok() const override { return !failed_; }
    bool sync() override {
        return !failed_ && handle_.valid() && ::FlushFileBuffers(handle_.get());
    }
    bool commit() override {
        if (handle_.valid() && !handle_.close()) failed_ = true;
        return !failed_;
    }

  private:
    Handle handle_;
    bool failed_ = false;
    std::uint64_t size_ = 0;  // bytes of whole writes
};

}  // namespace

std::unique_ptr<OutputFile> create_private_file(const fs::path& path) {
    Handle handle = win32::create_new_file(path, GENERIC_WRITE);
    if (!handle.valid()) {
        if (::GetLastError() != ERROR_FILE_EXISTS) return nullptr;
        handle = open_own_existing(path, GENERIC_WRITE);
        if (!handle.valid() || !win32::set_length(handle.get(), 0)) return nullptr;
    }
    return std::make_unique<PrivateOutputFile>(std::move(handle));
}

std::unique_ptr<InputFile> open_private_for_reading(const fs::path& path) {
    Handle handle = open_own_existing(path, GENERIC_READ);
    if (!handle.valid()) return nullptr;
    return win32::make_input_file(std::move(handle));
}

bool private_file_exists(const fs::path& path) {
    return open_own_existing(path, FILE_READ_ATTRIBUTES).valid();
}

bool remove_private_file(const fs::path& path) {
    if (!win32::attributes_of(path)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (!private_file_exists(path)) return false;
    return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool rename_private_file(const fs::path& from, const fs::path& to) {
    if (!private_file_exists(from)) return false;
    if (win32::attributes_of(to) && !private_file_exists(to)) return false;
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool is_existing_directory(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string user_name() {
    wchar_t name[257] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    if (::GetUserNameW(name, &size) && size > 1)
        return win32::utf8(std::wstring_view(name, size - 1));
    return "unknown";
}

std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace platform
