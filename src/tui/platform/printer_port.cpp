#include "tui/platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a parallel printer that said busy is left alone before it is asked again (the
// lp driver cannot be polled for writability, so the wait sleeps a tick instead).
constexpr auto BUSY_BACKOFF = std::chrono::milliseconds(50);
// How long the end of a queue job waits for lp to submit it and report.
constexpr auto LP_FINISH_LIMIT = std::chrono::seconds(3);
constexpr auto LP_STOP_LIMIT = std::chrono::seconds(1);

void set_error(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// The result of a zero-timeout poll for writability.
std::optional<bool> poll_writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, 0);
    if (r < 0) {
        if (errno == EINTR) return false;
        return std::nullopt;
    }
    if (r == 0) return false;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return std::nullopt;
    return (p.revents & POLLOUT) != 0;
}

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
    QueuePort(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
    ~QueuePort() override {
        if (fd_ >= 0) abandon();
    }

    int wait_fd() const override { return fd_; }

    std::optional<bool> ready() override {
        if (lp_exited()) return std::nullopt;  // lp gave up before it had the stream
        return poll_writable(fd_);
    }

    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override {
        for (;;) {
            const ssize_t n = ::send(fd_, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n == 1) return PortWrite::written;
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return PortWrite::not_ready;
            return PortWrite::failed;
        }
    }

    bool finish() override {
        ::close(fd_);
        fd_ = -1;
        if (!wait_for_lp(LP_FINISH_LIMIT)) return true;  // still submitting: it has it all
        return WIFEXITED(wait_status_) && WEXITSTATUS(wait_status_) == 0;
    }

    void abandon() override {
        // lp is told first, so that it never sees the end of the stream as a complete job.
        if (!reaped_) ::kill(pid_, SIGTERM);  // lp cancels the job it has not submitted
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (reaped_) return;
        if (!wait_for_lp(LP_STOP_LIMIT)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &wait_status_, 0);
            reaped_ = true;
        }
    }

  private:
    bool lp_exited() {
        if (reaped_) return true;
        if (::waitpid(pid_, &wait_status_, WNOHANG) == pid_) reaped_ = true;
        return reaped_;
    }

    bool wait_for_lp(std::chrono::milliseconds limit) {
        const auto deadline = SteadyClock::now() + limit;
        while (!lp_exited()) {
            if (SteadyClock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    int fd_;
    pid_t pid_;
    bool reaped_ = false;
    int wait_status_ = 0;
};

// lp -d QUEUE -o raw, started without a shell, reading the stream on its standard input;
// its own output goes to /dev/null so that it does not write over the screen.
std::unique_ptr<PrinterPort> open_queue(const PortTarget& target, std::string* error) {
    if (!valid_queue_name(target.queue)) {
        set_error(error, "queue name not allowed");
        return nullptr;
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        set_error(error, std::strerror(errno));
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM})
        sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string queue = target.queue;
    char lp[] = "lp", d[] = "-d", o[] = "-o", raw[] = "raw";
    char* argv[] = {lp, d, queue.data(), o, raw, nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "lp", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(sv[1]);
    if (spawned != 0) {
        ::close(sv[0]);
        set_error(error, std::string("cannot start lp: ") + std::strerror(spawned));
        return nullptr;
    }
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<QueuePort>(sv[0], pid);
}

}  // namespace

std::uint8_t bios_printer_status(int lp_status, bool usb) {
    std::uint8_t s = 0;
    if (usb || (lp_status & LP_PBUSY)) s |= PRINTER_NOT_BUSY;
    if (lp_status & LP_POUTPA) s |= PRINTER_OUT_OF_PAPER;
    if (lp_status & LP_PSELECD) s |= PRINTER_SELECTED;
    if (!(lp_status & LP_PERRORP)) s |= PRINTER_IO_ERROR;
    return s;
}

std::unique_ptr<PrinterPort> open_printer_port(const PortTarget& target, std::string* error) {
    switch (target.device) {
        case PortDevice::unusable:
            set_error(error, target.problem);
            return nullptr;
        case PortDevice::queue:
            return open_queue(target, error);
        default:
            break;
    }
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (target.device == PortDevice::file) flags |= O_CREAT | O_TRUNC;
    const int fd = ::open(target.path.c_str(), flags, 0666);
    if (fd < 0) {
        set_error(error, target.path.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    make_raw(fd);
    return std::make_unique<DevicePort>(fd, target.device);
}

}  // namespace platform
