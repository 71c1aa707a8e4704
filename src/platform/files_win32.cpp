// Files on Windows: handles, a temporary flushed with FlushFileBuffers and moved over the
// old file with MoveFileExW (replace, write-through).

#include <cstdint>
#include <string>
#include <utility>

#include "platform/file_access_win32.h"
#include "platform/files.h"

namespace platform {
namespace fs = std::filesystem;
using win32::Handle;

// Every write goes through the owner's fault hook and is checked to the last byte; the first
// failure sticks. A temporary (target non-empty) is moved over its target by commit().
class CheckedOutputFile final : public OutputFile {
  public:
    // Takes over the handle and keeps a reference to the Files object, which must outlive it.
    // `append` decides who picks the write position: the system, or end_. An empty temporary means
    // the file is written under its own name.
    CheckedOutputFile(Files& owner, Handle handle, bool append, fs::path temporary = {},
                      fs::path target = {})
        : owner_(owner),
          handle_(std::move(handle)),
          append_(append),
          temporary_(std::move(temporary)),
          target_(std::move(target)) {}

    ~CheckedOutputFile() override {
        // The handle is closed before the deletion, because an open handle can block the deletion
        // or delay it.
        handle_.close();
        if (!temporary_.empty() && !committed_) ::DeleteFileW(temporary_.c_str());
    }

    bool write(const void* data, std::size_t size) override {
        if (!checked_write()) return false;
        // Without append, each write names its own position from end_, so a write_at() in between
        // cannot disturb it. After 100 bytes written and a write_at(20, ...) of 4 bytes, the next
        // write still goes to 100. An append passes no position and leaves the placing to the
        // system.
        const std::optional<std::uint64_t> at =
            append_ ? std::nullopt : std::optional<std::uint64_t>(end_);
        if (!win32::write_at(handle_.get(), at, data, size)) {
            failed_ = true;
            return false;
        }
        // Moved on only after a complete write; after a failure no further write is accepted, so
        // end_ no longer matters.
        end_ += size;
        return true;
    }

    bool write_at(std::uint64_t position, const void* data, std::size_t size) override {
        if (!checked_write()) return false;
        if (!win32::write_at(handle_.get(), position, data, size)) failed_ = true;
        return !failed_;
    }

    bool ok() const override { return !failed_ && handle_.valid(); }

    std::unique_ptr<InputFile> read_back() override {
        if (!handle_.valid()) return nullptr;
        HANDLE copy = INVALID_HANDLE_VALUE;
        // The copy is a separate handle to the same open file, so it stays usable after commit()
        // closes handle_. It is asked for with read access only.
        if (!::DuplicateHandle(::GetCurrentProcess(), handle_.get(), ::GetCurrentProcess(), &copy,
                               GENERIC_READ, FALSE, 0)) {
            return nullptr;
        }
        return win32::make_input_file(Handle(copy));
    }

    bool sync() override {
        if (!handle_.valid() || !::FlushFileBuffers(handle_.get())) failed_ = true;
        return ok();
    }

    bool commit() override {
        // A second commit returns the first result without touching the file again.
        if (committed_) return !failed_;
        if (!handle_.valid()) return false;
        if (!temporary_.empty()) {
            // Flushing comes before the move so that the new name never stands for data still in
            // memory. A failure is remembered in failed_ and stops the move below. The identity
            // needs the open handle, so it is taken before the close.
            sync();
            written_ = win32::identity_of(handle_.get());
        }
        if (!handle_.close()) failed_ = true;
        // Set before the outcome is known, because from here on this function removes the
        // temporary itself on failure and the destructor must not try again.
        committed_ = true;
        if (temporary_.empty()) return !failed_;
        // Write-through makes the call return only once the move is on the disk, so no separate
        // flush of the directory follows.
        if (failed_ || !::MoveFileExW(temporary_.c_str(), target_.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            failed_ = true;
            ::DeleteFileW(temporary_.c_str());
            return false;
        }
        return true;
    }

    // Files opened for append or create never fill written_, so they give nullopt even after a
    // good commit.
    std::optional<FileIdentity> identity() const override {
        return committed_ && !failed_ ? written_ : std::nullopt;
    }

  private:
    // Shared start of both write calls. A file that has failed or been closed is turned away
    // before the hook is asked; otherwise the hook is asked once per call, and a planned failure
    // sticks like a real one.
    bool checked_write() {
        if (failed_ || !handle_.valid()) return false;
        if (owner_.should_fail_write()) failed_ = true;
        return !failed_;
    }

    Files& owner_;
    Handle handle_;
    bool append_;
    std::uint64_t end_ = 0;  // where the next write goes, unless appending
    fs::path temporary_;
    fs::path target_;
    bool failed_ = false;
    bool committed_ = false;
    std::optional<FileIdentity> written_;
};

namespace {

// Gives data only for entries that are neither directories nor devices; is_regular_file() and
// length() both rest on this test.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> disk_file_data(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return std::nullopt;
    return data;
}

}  // namespace

bool entry_spelled_so(const fs::path& path) {
    // The entry's own spelling comes with it; the names of a folder differ by more than case.
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    // The search ignores case but returns the name as stored, and this comparison respects case:
    // asking for "dslg.dat" when the entry is "DSLG.DAT" gives false.
    return path.filename().wstring() == found.cFileName;
}

bool Files::is_regular_file(std::string_view name) const {
    return disk_file_data(resolve(name)).has_value();
}

std::optional<std::uint64_t> Files::length(std::string_view name) const {
    const auto data = disk_file_data(resolve(name));
    if (!data) return std::nullopt;
    // The size comes in two 32-bit halves. The high one is widened before the shift, or its bits
    // would be lost: high 1 and low 5 give 4294967301.
    return static_cast<std::uint64_t>(data->nFileSizeHigh) << 32 | data->nFileSizeLow;
}

// Asks for the attributes directly instead of through disk_file_data(), so a directory has a time
// too.
std::optional<std::tm> Files::modification_time(std::string_view name) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(resolve(name).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return win32::local_time_of(data.ftLastWriteTime);
}

std::optional<FileIdentity> Files::identity(std::string_view name) const {
    // Asking only for attributes and sharing everything lets this work beside other users of the
    // file. The backup flag is what allows a directory to be opened.
    const Handle handle(::CreateFileW(resolve(name).c_str(), FILE_READ_ATTRIBUTES, win32::SHARE_ALL,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) return std::nullopt;
    return win32::identity_of(handle.get());
}

std::unique_ptr<InputFile> Files::open_read(std::string_view name) const {
    Handle handle = win32::open_disk_file(resolve(name), GENERIC_READ);
    if (!handle.valid()) return nullptr;
    return win32::make_input_file(std::move(handle), slow_read);
}

std::unique_ptr<OutputFile> Files::write_atomic(std::string_view name, std::string_view replaces) {
    (void)replaces;  // a new file takes its folder's access rules, whatever it replaces
    const fs::path target = resolve(name);
    const auto attributes = win32::attributes_of(target);
    // A directory cannot be replaced by the final move, so it is refused before a temporary is
    // created.
    if (attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    win32::NewTemporary temporary =
        win32::create_temporary_beside(target, std::to_string(writes_).append("."), ".tmp");
    if (!temporary.handle.valid()) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, std::move(temporary.handle), false,
                                               temporary.path, target);
}

bool Files::may_replace(std::string_view name) const {
    const auto attributes = win32::attributes_of(resolve(name));
    if (!attributes) {
        // The error code is read straight away, since a later system call could overwrite it. A
        // missing file or folder counts as nothing to replace; any other error, such as denied
        // access, answers false.
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    return !(*attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY));
}

std::unique_ptr<OutputFile> Files::open_append(std::string_view name) {
    // Append access without general write access makes the system put every write at the current
    // end of the file. OPEN_ALWAYS creates the file when it is missing.
    Handle handle =
        win32::open_disk_file(resolve(name), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_ALWAYS);
    if (!handle.valid()) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, std::move(handle), true);
}

std::unique_ptr<OutputFile> Files::create(std::string_view name) {
    // Opens what is there or creates it, then cuts it to length 0, so an existing file is emptied
    // in place and writing starts at end_ = 0. If the cut fails, the handle closes itself on
    // return.
    Handle handle = win32::open_disk_file(resolve(name), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!handle.valid() || !win32::set_length(handle.get(), 0)) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, std::move(handle), false);
}

// Opens only an existing file, relying on the default way of opening, and sets its length through
// the handle.
bool Files::truncate(std::string_view name, std::uint64_t length) {
    const Handle handle = win32::open_disk_file(resolve(name), GENERIC_WRITE);
    return handle.valid() && win32::set_length(handle.get(), length);
}

bool Files::remove(std::string_view name) {
    return ::DeleteFileW(resolve(name).c_str()) != 0;
}

// Replaces an existing file under the new name and returns once the move is on the disk, as
// commit() does.
bool Files::rename(std::string_view from, std::string_view to) {
    return ::MoveFileExW(resolve(from).c_str(), resolve(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace platform
