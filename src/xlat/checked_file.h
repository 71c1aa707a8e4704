#pragma once
// File descriptors for GLMSXLAT's output: closed when dropped, every write checked, and a
// temporary beside the final name that is removed unless it was put in place.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace xlat {

// Owns a file descriptor.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle() { close(); }

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    int release();
    // False when closing reported an error (a delayed write failure).
    bool close();

  private:
    int fd_ = -1;
};

// The whole of a buffer read at a position; false on error or end of file.
bool read_exactly_at(int fd, void* buffer, std::size_t size, std::uint64_t position);
// The whole of a buffer written at a position; false on any error.
bool write_exactly_at(int fd, const void* data, std::size_t size, std::uint64_t position);

// Buffered sequential writes; one failed write makes ok() false for good.
class BufferedWriter {
  public:
    explicit BufferedWriter(int fd);
    void write(std::string_view bytes);
    bool flush();
    bool ok() const { return ok_; }

  private:
    bool write_all(const char* data, std::size_t size);
    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// A new file written under a temporary name in the directory of `target` and renamed over
// it by commit() (a link under the name is replaced, never written through); dropped
// uncommitted, the temporary is removed. It is open for reading and writing.
class TemporaryFile {
  public:
    // Creates the temporary; is_open() is false when it cannot be created.
    explicit TemporaryFile(std::filesystem::path target);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    bool is_open() const { return handle_.is_open(); }
    int fd() const { return handle_.get(); }
    const std::filesystem::path& path() const { return temporary_; }
    const std::filesystem::path& target() const { return target_; }
    // The file it replaces belonged to someone else, whom this user cannot give it to: once
    // in place it belongs to this user.
    bool owner_lost() const { return owner_lost_; }
    // Flushes to disk, closes and renames over the target; false when any of it failed,
    // in which case the temporary is gone and the target untouched.
    bool commit();
    // Removes the temporary now.
    void discard();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileHandle handle_;
    bool owner_lost_ = false;
    bool done_ = false;
};

// Removes the temporaries that runs which no longer exist left beside `target` (a run
// killed before it could clean up): names "<target>.~<pid>-<n>" whose process is gone.
// Temporaries of a process still running are left alone. Returns how many were removed.
std::size_t remove_stale_temporaries(const std::filesystem::path& target);

// Writes a whole small file through a TemporaryFile.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace xlat
