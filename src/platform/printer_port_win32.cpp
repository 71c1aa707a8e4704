#include "platform/printer_port.h"

#include <windows.h>
// clang-format off: the parallel port's requests need the types of windows.h first
#include <ntddpar.h>
// clang-format on

#include <chrono>
#include <vector>

#include "platform/port_io.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Bytes taken from the job while the device is still writing earlier ones: enough that a
// printer taking a block at a time never waits for the next poll, small enough that the
// end of a job has little to wait for.
constexpr std::size_t DEVICE_BUFFER = 512;
// How long the end of a job waits for the device to take what is still buffered, and a
// page end before the paper prompt (the rest then follows when printing resumes).
constexpr auto FINISH_LIMIT = std::chrono::milliseconds(10'000);
constexpr auto FLUSH_LIMIT = std::chrono::milliseconds(2'000);

// A serial port set to raw 8-bit transfer: 8 data bits, no parity, no XON/XOFF and no
// character replaced, whatever speed and handshake lines Windows has set for it (the
// shop sets those with `mode COM1: ...` as on DOS). No time-outs: a write waits for the
// printer's handshake however long it holds the line.
bool make_raw(HANDLE port) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb)) return false;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb)) return false;
    COMMTIMEOUTS timeouts{};
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

// A parallel or serial device written with overlapped I/O: write_byte gathers the bytes,
// and one block at a time is being written while the next gathers. The port is ready while
// the buffer has room, so the job is never blocked by the printer.
class DevicePort final : public PrinterPort {
  public:
    DevicePort(HANDLE handle, HANDLE event, PortDevice device)
        : handle_(handle), event_(event), device_(device) {
        overlapped_.hEvent = event_;
        pending_.reserve(DEVICE_BUFFER);
    }
    ~DevicePort() override { abandon(); }

    int wait_fd() const override { return -1; }

    std::optional<bool> ready() override {
        if (!advance()) return std::nullopt;
        return pending_.size() < DEVICE_BUFFER;
    }

    std::optional<std::uint8_t> status() override {
        if (device_ != PortDevice::parallel && device_ != PortDevice::usb_parallel)
            return PRINTER_STATUS_OK;
        PAR_QUERY_INFORMATION info{};
        DWORD returned = 0;
        OVERLAPPED query{};
        query.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!query.hEvent) return std::nullopt;
        BOOL ok = ::DeviceIoControl(handle_, IOCTL_PAR_QUERY_INFORMATION, nullptr, 0, &info,
                                    sizeof info, &returned, &query);
        if (!ok && ::GetLastError() == ERROR_IO_PENDING)
            ok = ::GetOverlappedResult(handle_, &query, &returned, TRUE);
        const DWORD code = ok ? 0 : ::GetLastError();
        ::CloseHandle(query.hEvent);
        if (!ok) {
            // A port whose driver keeps no status (a USB printer's virtual LPT port) has no
            // status line to read: the job goes by "ready" alone.
            if (code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED ||
                code == ERROR_INVALID_PARAMETER)
                return PRINTER_STATUS_OK;
            return std::nullopt;
        }
        ParallelDriverStatus s;
        s.busy = info.Status & PARALLEL_BUSY;
        s.selected = info.Status & PARALLEL_SELECTED;
        s.paper_empty = info.Status & PARALLEL_PAPER_EMPTY;
        s.off_line = info.Status & PARALLEL_OFF_LINE;
        s.power_off = info.Status & PARALLEL_POWER_OFF;
        s.not_connected = info.Status & PARALLEL_NOT_CONNECTED;
        return bios_printer_status(s);
    }

    PortWrite write_byte(std::uint8_t byte) override {
        if (!advance()) return PortWrite::failed;
        if (pending_.size() >= DEVICE_BUFFER) return PortWrite::not_ready;
        pending_.push_back(byte);
        return advance() ? PortWrite::written : PortWrite::failed;
    }

    void flush() override { drain(FLUSH_LIMIT); }

    bool finish() override {
        if (handle_ == INVALID_HANDLE_VALUE) return false;
        if (!drain(FINISH_LIMIT)) {
            abandon();
            return false;
        }
        close();
        return true;
    }

    void abandon() override {
        if (handle_ == INVALID_HANDLE_VALUE) return;
        if (writing_) {
            ::CancelIoEx(handle_, &overlapped_);
            DWORD n = 0;
            ::GetOverlappedResult(handle_, &overlapped_, &n, TRUE);  // the buffer is free then
            writing_ = false;
        }
        if (device_ == PortDevice::serial) ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
        pending_.clear();
        close();
    }

  private:
    // Waits up to limit until every byte taken is written; false when they are not, or
    // the device failed.
    bool drain(std::chrono::milliseconds limit) {
        const auto deadline = SteadyClock::now() + limit;
        while (advance() && (writing_ || !pending_.empty())) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            ::WaitForSingleObject(event_, static_cast<DWORD>(left.count()));
        }
        return !failed_;
    }

    // Looks at the write in flight and starts the next one; false once the device failed.
    bool advance() {
        if (failed_ || handle_ == INVALID_HANDLE_VALUE) return false;
        if (writing_) {
            DWORD n = 0;
            if (!::GetOverlappedResult(handle_, &overlapped_, &n, FALSE)) {
                if (::GetLastError() == ERROR_IO_INCOMPLETE) return true;
                failed_ = true;
                return false;
            }
            writing_ = false;
            in_flight_.erase(in_flight_.begin(), in_flight_.begin() + n);
        }
        if (in_flight_.empty()) in_flight_.swap(pending_);
        if (in_flight_.empty()) return true;
        ::ResetEvent(event_);
        overlapped_.Offset = overlapped_.OffsetHigh = 0;
        if (::WriteFile(handle_, in_flight_.data(), static_cast<DWORD>(in_flight_.size()), nullptr,
                        &overlapped_) ||
            ::GetLastError() == ERROR_IO_PENDING) {
            writing_ = true;  // a write done at once is collected at the next look
            return true;
        }
        failed_ = true;
        return false;
    }

    void close() {
        ::CloseHandle(handle_);
        ::CloseHandle(event_);
        handle_ = INVALID_HANDLE_VALUE;
        event_ = nullptr;
    }

    HANDLE handle_;
    HANDLE event_;
    PortDevice device_;
    OVERLAPPED overlapped_{};
    std::vector<std::uint8_t> pending_;    // taken from the job, not yet handed to the device
    std::vector<std::uint8_t> in_flight_;  // being written
    bool writing_ = false;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> open_device_port(const PortTarget& target, std::string* error) {
    const HANDLE handle = ::CreateFileW(target.path.c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        set_error(error, target.path.string() + ": " + windows_error_text(::GetLastError()));
        return nullptr;
    }
    // The device kinds write only to devices: a path that names a file (or a pipe) is
    // refused, never written over.
    if (::GetFileType(handle) != FILE_TYPE_CHAR) {
        ::CloseHandle(handle);
        set_error(error, target.path.string() + ": not a character device");
        return nullptr;
    }
    if (target.device == PortDevice::serial && !make_raw(handle)) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(handle);
        set_error(error, target.path.string() +
                             ": cannot be set to raw transfer: " + windows_error_text(code));
        return nullptr;
    }
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) {
        ::CloseHandle(handle);
        set_error(error, windows_error_text(::GetLastError()));
        return nullptr;
    }
    return std::make_unique<DevicePort>(handle, event, target.device);
}

std::unique_ptr<PrinterPort> open_lp_queue(const PortTarget& target, const HelperPrograms&, bool,
                                           std::string* error) {
    set_error(error, "queue " + target.queue +
                         ": there is no lp on Windows; a queue port "
                         "prints through the Windows spooler");
    return nullptr;
}

}  // namespace platform
