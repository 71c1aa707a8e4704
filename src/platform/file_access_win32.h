#pragma once
// Opening files on Windows, for the platform's Windows sources: wide names, handles closed
// on every way out, only disk files (never a device such as NUL or LPT1, a pipe or a
// console), and reads and writes done whole at explicit positions, so that several readers
// may share one handle. Files are opened with every sharing mode, so that another program
// (another clerk's DSLG) may read the file, and save over it by a rename, while it is open
// here, as on POSIX systems.

#include <windows.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform::win32 {

inline constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Owns a file handle.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release();
    // False when closing reported an error.
    bool close();

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens a disk file (not a folder, a device or a pipe) with the access asked for;
// disposition OPEN_EXISTING or OPEN_ALWAYS. Invalid with GetLastError() set otherwise.
Handle open_disk_file(const std::filesystem::path& path, DWORD access,
                      DWORD disposition = OPEN_EXISTING, DWORD flags = FILE_ATTRIBUTE_NORMAL);
// Creates a new file, never an existing name.
Handle create_new_file(const std::filesystem::path& path, DWORD access);

// A new temporary beside target (temporary_beside, file_modes.h) with the first attempt
// number free, open for reading and writing.
struct NewTemporary {
    Handle handle;
    std::filesystem::path path;
};
NewTemporary create_temporary_beside(const std::filesystem::path& target, std::string_view tag,
                                     std::string_view extension);

// What the attributes of a name say, without opening it: nullopt when there is nothing.
std::optional<DWORD> attributes_of(const std::filesystem::path& path);

std::optional<FileIdentity> identity_of(HANDLE handle);
std::optional<std::uint64_t> size_of(HANDLE handle);
// Reads up to size bytes at position; sets failed on an error (not the end of the file).
std::size_t read_at(HANDLE handle, std::uint64_t position, void* buffer, std::size_t size,
                    bool& failed);
// Writes all of size bytes at position, or at the end of the file with nullopt.
bool write_at(HANDLE handle, std::optional<std::uint64_t> position, const void* data,
              std::size_t size);
// Cuts or extends the file to length.
bool set_length(HANDLE handle, std::uint64_t length);

// An InputFile over an open disk file; before_read (a test's slow share) is called first on
// every read.
std::unique_ptr<InputFile> make_input_file(Handle handle, std::function<void()> before_read = {});

// Text of the system in UTF-16 as UTF-8.
std::string utf8(std::wstring_view text);
// A file time as a local calendar time.
std::optional<std::tm> local_time_of(const FILETIME& time);

}  // namespace platform::win32
