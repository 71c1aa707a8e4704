#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/file_access.h"
#include "platform/port_io.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a parallel printer that said busy is left alone before it is asked again (the
// lp driver cannot be polled for writability, so the wait sleeps a tick instead).
constexpr auto BUSY_BACKOFF = std::chrono::milliseconds(50);

// No byte is translated and none is taken as a control character.
void make_raw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;  // not a terminal: nothing to do
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
}

class DevicePort final : public PrinterPort {
  public:
    DevicePort(int fd, PortDevice device) : fd_(fd), device_(device) {}
    ~DevicePort() override {
        if (fd_ >= 0) ::close(fd_);
    }

    int wait_fd() const override { return backing_off() ? -1 : fd_; }

    std::optional<bool> ready() override {
        if (backing_off()) return false;
        if (device_ == PortDevice::parallel) {
            const auto s = status();
            if (!s) return std::nullopt;
            if (!(*s & PRINTER_NOT_BUSY)) {
                back_off();
                return false;
            }
        }
        return poll_writable(fd_);
    }

    std::optional<std::uint8_t> status() override {
        if (device_ != PortDevice::parallel && device_ != PortDevice::usb_parallel)
            return PRINTER_STATUS_OK;
        int lp_status = 0;
        if (::ioctl(fd_, LPGETSTATUS, &lp_status) != 0) return std::nullopt;
        return bios_printer_status(lp_status, device_ == PortDevice::usb_parallel);
    }

    PortWrite write_byte(std::uint8_t byte) override {
        for (;;) {
            const ssize_t n = ::write(fd_, &byte, 1);
            if (n == 1) return PortWrite::written;
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
                if (device_ == PortDevice::parallel) back_off();
                return PortWrite::not_ready;
            }
            return PortWrite::failed;  // EIO, ENOSPC, ENXIO and every other error
        }
    }

    bool finish() override {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    void abandon() override {
        if (fd_ < 0) return;
        if (::isatty(fd_)) ::tcflush(fd_, TCOFLUSH);
        ::close(fd_);
        fd_ = -1;
    }

  private:
    bool backing_off() const { return SteadyClock::now() < retry_at_; }
    void back_off() { retry_at_ = SteadyClock::now() + BUSY_BACKOFF; }

    int fd_;
    PortDevice device_;
    SteadyClock::time_point retry_at_{};
};

// The stream goes to lp's standard input through a socket pair, so that a write after lp
// has gone fails with EPIPE instead of raising SIGPIPE (MSG_NOSIGNAL).
class QueuePort final : public PrinterPort {
  public:
    QueuePort(int fd, std::unique_ptr<ChildProcess> lp) : fd_(fd), lp_(std::move(lp)) {}
    ~QueuePort() override {
        if (fd_ >= 0) abandon();
    }

    int wait_fd() const override { return fd_; }

    std::optional<bool> ready() override {
        if (lp_->exited()) return std::nullopt;  // lp gave up before it had the stream
        return poll_writable(fd_);
    }

    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override { return send_byte(fd_, byte); }

    bool finish() override {
        ::close(fd_);
        fd_ = -1;
        if (!lp_->wait_for(LP_FINISH_LIMIT)) return true;  // still submitting: it has it all
        return lp_->succeeded();
    }

    void abandon() override {
        // lp is told first, so that it never sees the end of the stream as a complete job:
        // lp cancels the job it has not submitted.
        lp_->stop();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
    std::unique_ptr<ChildProcess> lp_;
};

}  // namespace

// lp -d QUEUE [-o raw] reading the stream on its standard input.
std::unique_ptr<PrinterPort> open_lp_queue(const PortTarget& target, const HelperPrograms& programs,
                                           bool raw, std::string* error) {
    if (!valid_queue_name(target.queue)) {
        set_error(error, "queue name not allowed");
        return nullptr;
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        set_error(error, std::strerror(errno));
        return nullptr;
    }
    std::vector<std::string> args = {"-d", target.queue};
    if (raw) args.insert(args.end(), {"-o", "raw"});
    std::unique_ptr<ChildProcess> lp = start_lp(programs, args, sv[1]);
    ::close(sv[1]);
    if (!lp->started()) {
        ::close(sv[0]);
        set_error(error, lp->error());
        return nullptr;
    }
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<QueuePort>(sv[0], std::move(lp));
}

std::uint8_t bios_printer_status(int lp_status, bool usb) {
    std::uint8_t s = 0;
    if (usb || (lp_status & LP_PBUSY)) s |= PRINTER_NOT_BUSY;
    if (lp_status & LP_POUTPA) s |= PRINTER_OUT_OF_PAPER;
    if (lp_status & LP_PSELECD) s |= PRINTER_SELECTED;
    if (!(lp_status & LP_PERRORP)) s |= PRINTER_IO_ERROR;
    return s;
}

std::unique_ptr<ChildProcess> start_lp(const HelperPrograms& programs,
                                       const std::vector<std::string>& args, int stdin_fd) {
    const std::filesystem::path lp = find_program("lp", programs.lp_directories);
    std::vector<std::string> argv = {"lp"};
    argv.insert(argv.end(), args.begin(), args.end());
    // A missing lp gives a child that did not start, with the reason. The name alone would
    // be taken in the current directory, the data directory, where anyone of the group can
    // put an lp: the path of the first system directory is given instead, which fails.
    const std::filesystem::path missing = programs.lp_directories.empty()
                                              ? std::filesystem::path("/usr/bin/lp")
                                              : programs.lp_directories.front() / "lp";
    return std::make_unique<ChildProcess>(lp.empty() ? missing : lp, argv, stdin_fd);
}

std::unique_ptr<PrinterPort> open_device_port(const PortTarget& target, std::string* error) {
    // The device kinds open only character devices: a path that names a plain file (or
    // anything else) is refused, never written over.
    const OpenResult opened = open_device_for_writing(target.path);
    if (!opened) {
        set_error(error, target.path.string() + ": " +
                             (opened.failure == OpenFailure::failed ? std::strerror(errno)
                                                                    : "not a character device"));
        return nullptr;
    }
    make_raw(opened.fd);
    return std::make_unique<DevicePort>(opened.fd, target.device);
}

}  // namespace platform
