/*
 * Prints a job into a temporary beside the target and renames it over the target at the end.
 * open_file_port makes the temporary and settles its mode, write_byte fills it, and then either
 * finish publishes it or abandon deletes it. A descriptor of -1 marks the port as closed, and both
 * ways of ending set it.
 */
#include "platform/file_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_access.h"
#include "platform/file_modes_posix.h"
#include "platform/port_io.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

class FilePort final : public PrinterPort {
  public:
    FilePort(int fd, fs::path temporary, fs::path target)
        : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
    // After finish the descriptor is -1, so this does nothing; a port dropped before that loses
    // its temporary and leaves the target untouched.
    ~FilePort() override { abandon(); }

    int wait_fd() const override { return fd_; }
    std::optional<bool> ready() override {
        if (fd_ < 0) return std::nullopt;
        return true;
    }
    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override {
        for (;;) {
            const ssize_t n = ::write(fd_, &byte, 1);
            if (n == 1) return PortWrite::written;
            if (n < 0 && errno == EINTR) continue;
            return PortWrite::failed;  // a full disk, a size limit
        }
    }

    bool finish() override {
        if (fd_ < 0) return false;
        const bool written = ::fsync(fd_) == 0;
        // Closed even when fsync failed, so the descriptor is not leaked; the rename needs both to
        // have succeeded.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (written && closed && ::rename(temporary_.c_str(), target_.c_str()) == 0) return true;
        ::unlink(temporary_.c_str());
        return false;
    }

    void abandon() override {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
    }

  private:
    int fd_;
    fs::path temporary_;
    fs::path target_;
};

}  // namespace

std::unique_ptr<PrinterPort> open_file_port(const fs::path& target, const NewFileMode& mode,
                                            std::string* error) {
    struct stat seen {};
    // lstat looks at the name itself, so a link to a directory passes this test.
    if (::lstat(target.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode)) {
        set_error(error, target.string() + ": a directory");
        return nullptr;
    }
    struct stat old {};
    const bool replacing = trusted_status(target, old) && S_ISREG(old.st_mode);
    const NewTemporary temporary =
        create_temporary_beside(target, "", ".prn", replacing ? NewFileMode{} : mode);
    if (temporary.fd >= 0) {
        if (replacing) give_replaced_file_attributes(temporary.fd, old);
        return std::make_unique<FilePort>(temporary.fd, temporary.path, target);
    }
    set_error(error, target.string() + ": " + std::strerror(errno));
    return nullptr;
}

}  // namespace platform
