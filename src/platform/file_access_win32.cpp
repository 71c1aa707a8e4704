/*
 * Opens, creates, reads, writes and identifies disk files through Win32 handles. Each read and
 * write carries its own position in an OVERLAPPED structure, so none depends on the handle's file
 * pointer. An opened file belongs to a Handle, which closes it when it goes out of scope;
 * make_input_file moves that Handle into an InputFile whose reads end in the same read_at that
 * direct callers use. Failures come back as values (an invalid Handle, nullopt, false or a flag),
 * not as exceptions.
 */
#include "platform/file_access_win32.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

#include "platform/clock.h"
#include "platform/file_modes.h"

namespace platform::win32 {
namespace fs = std::filesystem;

namespace {

// 100-nanosecond steps between the Windows epoch (1601) and the Unix one (1970).
constexpr std::int64_t UNIX_EPOCH_IN_FILETIME = 116444736000000000LL;

std::int64_t filetime_value(const FILETIME& time) {
    // The high half is widened before the shift, as a DWORD has only 32 bits: high 1 and low 5
    // give 4294967301.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 |
                                     time.dwLowDateTime);
}

OVERLAPPED at_position(std::uint64_t position) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(position >> 32);
    return where;
}

// read() and seek() share position_ without a lock, so they belong to one reader at a time;
// read_at() leaves position_ alone, and failed_ is atomic because several readers may set it.
class HandleInputFile final : public InputFile {
  public:
    HandleInputFile(Handle handle, std::function<void()> before_read)
        : handle_(std::move(handle)), before_read_(std::move(before_read)) {}

    std::size_t read(void* buffer, std::size_t size) override {
        const std::size_t got = read_at(position_, buffer, size);
        position_ += got;
        return got;
    }
    std::size_t read_at(std::uint64_t position, void* buffer, std::size_t size) override {
        if (before_read_) before_read_();
        bool failed = false;
        const std::size_t got = win32::read_at(handle_.get(), position, buffer, size, failed);
        // Only ever set, so a later good read does not hide an earlier error.
        if (failed) failed_ = true;
        return got;
    }
    bool read_failed() const override { return failed_; }
    bool seek(std::uint64_t position) override {
        // Not checked against the size: past the end, the next read gives 0 bytes.
        position_ = position;
        return true;
    }
    std::uint64_t size() override { return size_of(handle_.get()).value_or(0); }
    std::optional<std::uint64_t> position() override { return position_; }
    std::optional<FileIdentity> identity() const override { return identity_of(handle_.get()); }

  private:
    Handle handle_;
    std::function<void()> before_read_;
    std::uint64_t position_ = 0;
    std::atomic<bool> failed_{false};
};

}  // namespace

Handle& Handle::operator=(Handle&& other) noexcept {
    // Without this test, assigning a handle to itself would close it.
    if (this != &other) {
        close();
        handle_ = other.release();
    }
    return *this;
}

HANDLE Handle::release() {
    return std::exchange(handle_, INVALID_HANDLE_VALUE);
}

bool Handle::close() {
    if (!valid()) return true;
    // Released before the call's result is known, so a failed close is not tried again by the
    // destructor.
    const bool closed = ::CloseHandle(release()) != 0;
    return closed;
}

Handle open_disk_file(const fs::path& path, DWORD access, DWORD disposition, DWORD flags) {
    Handle handle(
        ::CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, disposition, flags, nullptr));
    if (!handle.valid()) return handle;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Closing comes first because it could overwrite the error code set after it.
        handle.close();
        ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return handle;
}

Handle create_new_file(const fs::path& path, DWORD access) {
    return Handle(::CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

NewTemporary create_temporary_beside(const fs::path& target, std::string_view tag,
                                     std::string_view extension) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        NewTemporary made;
        made.path = temporary_beside(target, tag, attempt, extension);
        made.handle = create_new_file(made.path, GENERIC_READ | GENERIC_WRITE);
        // Only a taken name leads to another attempt. The error code is still create_new_file's,
        // since moving into an empty Handle makes no system call.
        if (made.handle.valid() || ::GetLastError() != ERROR_FILE_EXISTS) return made;
    }
    // All 100 names were taken: the handle is invalid and the path empty.
    return {};
}

std::optional<DWORD> attributes_of(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

std::optional<FileIdentity> identity_of(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    FileIdentity id;
    id.device = info.dwVolumeSerialNumber;
    id.inode = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    id.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    // File times count 100 ns steps, so one step after the Unix epoch becomes 100.
    id.modified_ns = (filetime_value(info.ftLastWriteTime) - UNIX_EPOCH_IN_FILETIME) * 100;
    return id;
}

std::optional<std::uint64_t> size_of(HANDLE handle) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t read_at(HANDLE handle, std::uint64_t position, void* buffer, std::size_t size,
                    bool& failed) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED where = at_position(position + done);
        // ReadFile takes a 32-bit count, so 3 GiB are read in at least three calls.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handle, out + done, want, &got, &where)) {
            // Reading at or past the end with an OVERLAPPED fails with this code, which is a
            // normal end. After a real error the bytes already read are still returned.
            failed = ::GetLastError() != ERROR_HANDLE_EOF;
            break;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool write_at(HANDLE handle, std::optional<std::uint64_t> position, const void* data,
              std::size_t size) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // Offset all ones: at the end of the file, whatever was written meanwhile.
        OVERLAPPED where{};
        where.Offset = where.OffsetHigh = 0xFFFFFFFFu;
        // With a position, each piece follows the one before; without, each goes to wherever the
        // end is then.
        if (position) where = at_position(*position + done);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD put = 0;
        // A write of 0 bytes counts as a failure, or the loop would never end. Earlier pieces stay
        // in the file.
        if (!::WriteFile(handle, in + done, want, &put, &where) || put == 0) return false;
        done += put;
    }
    return true;
}

bool set_length(HANDLE handle, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    // Sets the length directly, where SetEndOfFile would need the file pointer moved first.
    return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) != 0;
}

std::unique_ptr<InputFile> make_input_file(Handle handle, std::function<void()> before_read) {
    return std::make_unique<HandleInputFile>(std::move(handle), std::move(before_read));
}

std::string utf8(std::wstring_view text) {
    // WideCharToMultiByte rejects a length of 0.
    if (text.empty()) return {};
    // The first call only measures, the second fills. With an explicit length no terminator is
    // counted.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

std::optional<std::tm> local_time_of(const FILETIME& time) {
    const std::int64_t since_unix = filetime_value(time) - UNIX_EPOCH_IN_FILETIME;
    // 10000000 steps make a second: 25000000 steps after the epoch give 2.
    return local_calendar_time(static_cast<std::time_t>(since_unix / 10000000));
}

}  // namespace platform::win32
