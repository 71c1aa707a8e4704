/*
 * Feeds a job's bytes through a socket to a child renderer that writes its PDF into a memory file,
 * then delivers that PDF once the child has succeeded. The open function checks the target and the
 * renderer, makes both descriptors and starts the child; from then on the port owns them all.
 * Bytes go in through write_byte, and finish ends the stream, waits, and delivers. Abandon, which
 * the destructor also calls, stops the child and drops the PDF undelivered.
 */
#include "platform/render_port.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/port_io.h"

namespace platform {
namespace {

// The renderer takes well under a second for the largest form; this only stops a hung one.
constexpr auto RENDER_LIMIT = std::chrono::seconds(20);

// pread leaves the shared file offset alone. The size is taken once at the start, so a file that
// ends sooner gives false rather than a short result.
bool read_whole(int fd, std::string& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class RenderPort final : public PrinterPort {
  public:
    RenderPort(const PortTarget& target, const HelperPrograms& programs, const FormJob& job,
               int to_renderer, int pdf_fd, std::unique_ptr<ChildProcess> renderer)
        : target_(target),
          programs_(programs),
          job_(job),
          fd_(to_renderer),
          pdf_fd_(pdf_fd),
          renderer_(std::move(renderer)) {}
    ~RenderPort() override { abandon(); }

    int wait_fd() const override { return fd_; }

    std::optional<bool> ready() override {
        if (renderer_->exited()) return std::nullopt;  // it gave up before the end
        return poll_writable(fd_);
    }

    // No real printer is attached to ask, so the answer is constant; a renderer that has ended
    // shows in ready instead.
    std::optional<std::uint8_t> status() override { return PRINTER_STATUS_OK; }

    PortWrite write_byte(std::uint8_t byte) override { return send_byte(fd_, byte); }

    // Closing our end is what tells the renderer that the stream is complete, so it must come
    // before the wait; otherwise the renderer would go on waiting for input until the limit.
    bool finish() override {
        ::close(fd_);
        fd_ = -1;
        if (!renderer_->wait_for(RENDER_LIMIT)) {
            abandon();
            return false;
        }
        const bool delivered = renderer_->succeeded() && deliver();
        close_pdf();
        return delivered;
    }

    // This may run after finish or a second time: closed descriptors are marked -1 and skipped,
    // and stop is then called on a child that has already ended.
    void abandon() override {
        renderer_->stop();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        close_pdf();
    }

  private:
    bool deliver() {
        std::string pdf;
        // A good exit status alone is not enough: an empty or foreign output lacks the PDF
        // signature and is refused before anything reaches the queue or the file.
        if (!read_whole(pdf_fd_, pdf) || !pdf.starts_with("%PDF-")) return false;
        if (target_.device == PortDevice::pdf) return write_pdf_file(pdf);
        // lp reads the finished PDF from the start of the anonymous file.
        if (::lseek(pdf_fd_, 0, SEEK_SET) != 0) return false;
        std::unique_ptr<ChildProcess> lp = start_lp(programs_, {"-d", target_.queue}, pdf_fd_);
        if (!lp->started()) return false;
        if (!lp->wait_for(LP_FINISH_LIMIT)) return true;  // still submitting: it has it all
        return lp->succeeded();
    }

    bool write_pdf_file(const std::string& pdf) {
        // Only the pdf port needs the job's file access, so a job without it fails here and not at
        // opening.
        if (!job_.files) return false;
        const std::filesystem::path name = pdf_file_name(target_.path, job_.form_date);
        std::unique_ptr<OutputFile> out = job_.files->write_atomic(name.string());
        if (!out) return false;
        out->write(pdf);
        return out->commit();
    }

    void close_pdf() {
        if (pdf_fd_ >= 0) ::close(pdf_fd_);
        pdf_fd_ = -1;
    }

    PortTarget target_;
    HelperPrograms programs_;
    FormJob job_;
    int fd_;
    int pdf_fd_;
    std::unique_ptr<ChildProcess> renderer_;
};

}  // namespace

std::unique_ptr<PrinterPort> open_render_port(const PortTarget& target,
                                              const HelperPrograms& programs, const FormJob& job,
                                              std::string* error) {
    // Only the render port passes a queue name to lp, so a pdf target is not checked for one.
    if (target.device == PortDevice::render && !valid_queue_name(target.queue)) {
        set_error(error, "queue name not allowed");
        return nullptr;
    }
    if (!renderer_installed(programs)) {
        set_error(error, programs.renderer.string() + " is not installed (package " +
                             RENDERER_PACKAGE + ")");
        return nullptr;
    }
    // Close-on-exec keeps this descriptor from leaking into unrelated programs started later.
    const int pdf_fd = ::memfd_create("dslg-form.pdf", MFD_CLOEXEC);
    if (pdf_fd < 0) {
        set_error(error, std::strerror(errno));
        return nullptr;
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        set_error(error, std::strerror(errno));
        ::close(pdf_fd);
        return nullptr;
    }
    const char* language = job.language == StreamLanguage::laser ? "laser" : "epson";
    auto renderer = std::make_unique<ChildProcess>(
        programs.renderer,
        std::vector<std::string>{programs.renderer.filename().string(), "--pdf", language}, sv[1],
        pdf_fd);
    ::close(sv[1]);
    // Our copy of sv[1] is already closed, so the socket's far end lives only as long as the
    // renderer does. On failure the two descriptors left are still ours to close.
    if (!renderer->started()) {
        set_error(error, renderer->error());
        ::close(sv[0]);
        ::close(pdf_fd);
        return nullptr;
    }
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    // Only our end is non-blocking, so a full socket does not stall the caller, while the renderer
    // still reads with ordinary blocking calls.
    return std::make_unique<RenderPort>(target, programs, job, sv[0], pdf_fd, std::move(renderer));
}

}  // namespace platform
