#pragma once
// The program's files. Every data file lives in one directory (the current directory when
// the program runs; a scratch directory in tests). Names are matched without regard to case,
// as on the original system, so "dslg.dat" copied from a DOS disk is the data file; a file
// the program creates takes the name as spelled. Backslashes in configured names are
// directory separators.
//
// Saving goes through write_atomic: a temporary file in the same directory, every write
// checked, flushed to disk, then renamed over the old file, so a failed or interrupted save
// leaves the previous file intact.
//
// The directory may be shared by a group of users (file_access.h, file_modes.h): reads
// follow only trusted links and take only regular files, nothing is written through a
// link, a replaced file keeps the old file's mode, group and (where allowed) owner, and a
// new file takes the data file's mode and group.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_modes.h"

namespace platform {

// Which file a name led to and how it was when seen: the file system's identity of the file
// (device and inode), its size and its modification time to the nanosecond. Another
// program that saved the file since gives another identity (a file put in place by a
// rename) or another size or time (a file written in place).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

// An open file for reading, with explicit positions (the vehicle lookup's binary search,
// the history search's sequential reads).
class InputFile {
  public:
    virtual ~InputFile() = default;
    // Reads up to size bytes at the current position; returns how many came (0 at the end,
    // and after an error).
    virtual std::size_t read(void* buffer, std::size_t size) = 0;
    // True once a read met an error rather than the end of the file.
    virtual bool read_failed() const { return false; }
    virtual bool seek(std::uint64_t position) = 0;
    virtual std::uint64_t size() = 0;
    // The current position; nullopt when the file cannot tell.
    virtual std::optional<std::uint64_t> position() { return std::nullopt; }
    // Reads up to size bytes at a position without moving the current one; files opened by
    // Files may be read so from several threads at once. Returns how many came.
    virtual std::size_t read_at(std::uint64_t position, void* buffer, std::size_t size) {
        return seek(position) ? read(buffer, size) : 0;
    }
    // The open file's identity; nullopt when the system cannot tell.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
};

// An open file for writing. Every write is checked; a failed write makes every later
// write fail too, so callers may check once at the end with ok().
class OutputFile {
  public:
    virtual ~OutputFile() = default;
    virtual bool write(const void* data, std::size_t size) = 0;
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Writes over bytes already written, at a position (GLMSXLAT's records, changed in place
    // before the file is put in place); later write() calls still go on at the end. Checked
    // like write(). Files that cannot do it return false.
    virtual bool write_at(std::uint64_t position, const void* data, std::size_t size) {
        (void)position;
        (void)data;
        (void)size;
        return false;
    }
    virtual bool ok() const = 0;
    // Flush to the disk (fsync); false when that fails.
    virtual bool sync() = 0;
    // For write_atomic's temporary: complete the file and put it in place. For append and
    // create: close. Returns false when anything failed; a failed commit of a temporary
    // removes it and leaves the old file untouched.
    virtual bool commit() = 0;
    // The file as written so far, for reading from its start through the descriptor it was
    // made with, never opened again by name (a swap of the name in between cannot change
    // what is read). Stays readable after commit(). nullptr where not supported.
    virtual std::unique_ptr<InputFile> read_back() { return nullptr; }
    // After a successful commit of write_atomic's temporary: the identity of the file as
    // written (it keeps it through renames until someone changes it). nullopt otherwise.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
};

// The path for a configured name: backslashes become '/', a relative name is taken in
// `directory`, and each component that does not exist as spelled takes the entry of its
// directory that matches it without regard to case (the first in byte order when several do).
// From the first component that matches nothing on, the name comes back as spelled.
std::filesystem::path resolve_ignoring_case(const std::filesystem::path& directory,
                                            std::string_view name);

// Whether the directory of the path has an entry spelled exactly as its last component (on a
// file system that ignores case, the name may exist under another spelling).
bool entry_spelled_so(const std::filesystem::path& path);

class Files {
  public:
    explicit Files(std::filesystem::path directory = ".");

    const std::filesystem::path& directory() const { return directory_; }

    // The path for a name in the directory (resolve_ignoring_case).
    std::filesystem::path resolve(std::string_view name) const;

    bool exists(std::string_view name) const;
    bool is_regular_file(std::string_view name) const;
    bool is_directory(std::string_view name) const;
    std::optional<std::uint64_t> length(std::string_view name) const;
    // Local modification time.
    std::optional<std::tm> modification_time(std::string_view name) const;
    // The identity of the file the name leads to; nullopt when there is none.
    std::optional<FileIdentity> identity(std::string_view name) const;

    // The data file whose mode and group new files take ("DSLG.DAT" until the program sets
    // the configured name).
    void set_data_file_name(std::string name) { data_file_name_ = std::move(name); }
    // The mode and group a new file in this directory gets (file_modes.h).
    NewFileMode new_file_mode() const;
    // The names of files a save replaced whose old owner could not be kept: they now belong
    // to this user (the caller warns). Emptied by the call.
    std::vector<std::string> take_owner_changes();

    // A regular file (after trusted links only), never blocking; nullptr for anything else.
    std::unique_ptr<InputFile> open_read(std::string_view name) const;
    // Reads at most max_bytes of the file; nullopt when it cannot be opened. With `seen`,
    // also the identity of the very file that was read.
    std::optional<std::string> read_all(std::string_view name, std::size_t max_bytes = SIZE_MAX,
                                        std::optional<FileIdentity>* seen = nullptr) const;

    // A new version of the file, written to a temporary beside it and put in place by
    // commit(); destroying it uncommitted removes the temporary. The temporary takes the
    // mode, group and owner of the file it replaces: `replaces`, or the name itself when
    // empty; the new-file mode when there is none.
    std::unique_ptr<OutputFile> write_atomic(std::string_view name, std::string_view replaces = {});
    // Removes the temporaries of write_atomic for this name that a killed run left: those of
    // processes that no longer run, and this process's own (none is open outside a save).
    // Returns how many went.
    std::size_t remove_stale_temporaries(std::string_view name);
    // The whole file in one go through write_atomic; false when anything failed.
    bool write_file(std::string_view name, std::span<const std::uint8_t> bytes);
    bool write_file(std::string_view name, std::string_view bytes);
    // Whether a save under the name can replace what is there: nothing, or a regular file
    // this user may write. (A rename would also replace a file the user protected.)
    bool may_replace(std::string_view name) const;
    // Opens a regular file under its own name (never a link) for appending, creating it
    // with the new-file mode when missing.
    std::unique_ptr<OutputFile> open_append(std::string_view name);
    // Truncates a regular file under its own name in place, or creates it with the new-file
    // mode.
    std::unique_ptr<OutputFile> create(std::string_view name);
    // Cuts the file back to `length` bytes (undoing a failed append); false on failure.
    bool truncate(std::string_view name, std::uint64_t length);
    bool remove(std::string_view name);
    bool rename(std::string_view from, std::string_view to);

    // Fault injection for tests: called before every write with the number of writes made
    // so far through this object (from 0); returning true makes that write fail as a full
    // disk would.
    std::function<bool(std::uint64_t write_index)> fail_write;
    // For tests: called before every read of a file opened with open_read (a slow share).
    std::function<void()> slow_read;

  private:
    friend class CheckedOutputFile;
    bool should_fail_write();
    std::filesystem::path directory_;
    std::string data_file_name_ = "DSLG.DAT";
    std::vector<std::string> owner_changes_;
    std::uint64_t writes_ = 0;
};

}  // namespace platform
