#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_access.h"
#include "platform/file_modes.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entry of directory whose name equals component without regard to case; the
// alphabetically first when several do, so the choice does not depend on directory order.
std::optional<std::string> find_ignoring_case(const fs::path& directory,
                                              std::string_view component) {
    std::error_code ec;
    fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec);
    if (ec) return std::nullopt;
    std::optional<std::string> found;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, component) && (!found || entry < *found)) found = entry;
    }
    return found;
}

bool exists_as_spelled(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

FileIdentity identity_of(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return identity_of(st);
}

void close_quietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

class FdInputFile final : public InputFile {
  public:
    FdInputFile(int fd, std::function<void()> before_read)
        : fd_(fd), before_read_(std::move(before_read)) {}
    ~FdInputFile() override { close_quietly(fd_); }

    std::size_t read(void* buffer, std::size_t size) override {
        if (before_read_) before_read_();
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < size) {
            const ssize_t n = ::read(fd_, out + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    bool seek(std::uint64_t position) override {
        return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
    }

    std::uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return 0;
        return static_cast<std::uint64_t>(st.st_size);
    }
    std::optional<std::uint64_t> position() override {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return std::nullopt;
        return static_cast<std::uint64_t>(at);
    }

    std::optional<FileIdentity> identity() const override { return identity_of_descriptor(fd_); }

  private:
    int fd_;
    std::function<void()> before_read_;
};

}  // namespace

// Every write goes through the owner's fault hook and is checked to the last byte; the first
// failure sticks. A temporary (target non-empty) is renamed over its target by commit().
class CheckedOutputFile final : public OutputFile {
  public:
    CheckedOutputFile(Files& owner, int fd, fs::path temporary = {}, fs::path target = {},
                      std::string owner_lost = {})
        : owner_(owner),
          fd_(fd),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          owner_lost_(std::move(owner_lost)) {}

    ~CheckedOutputFile() override {
        close_quietly(fd_);
        if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
    }

    bool write(const void* data, std::size_t size) override {
        if (failed_ || fd_ < 0) return false;
        if (owner_.should_fail_write()) {
            failed_ = true;
            return false;
        }
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, in + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool ok() const override { return !failed_ && fd_ >= 0; }

    std::unique_ptr<InputFile> read_back() override {
        if (fd_ < 0) return nullptr;
        const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        auto in = std::make_unique<FdInputFile>(fd, nullptr);
        if (!in->seek(0)) return nullptr;
        return in;
    }

    bool sync() override {
        if (fd_ < 0 || ::fsync(fd_) != 0) failed_ = true;
        return ok();
    }

    bool commit() override {
        if (committed_) return !failed_;
        if (fd_ < 0) return false;
        if (!temporary_.empty()) {
            sync();
            written_ = identity_of_descriptor(fd_);
        }
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
        if (temporary_.empty()) {
            committed_ = true;
            return !failed_;
        }
        if (failed_ || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            failed_ = true;
            ::unlink(temporary_.c_str());
            committed_ = true;
            return false;
        }
        committed_ = true;
        sync_directory();
        if (!owner_lost_.empty()) owner_.owner_changes_.push_back(owner_lost_);
        return true;
    }

    std::optional<FileIdentity> identity() const override {
        return committed_ && !failed_ ? written_ : std::nullopt;
    }

  private:
    // Makes the rename itself durable. Some file systems refuse fsync on a directory; the
    // new file is in place either way, so that is not a failure of the save.
    void sync_directory() {
        fs::path dir = target_.parent_path();
        if (dir.empty()) dir = ".";
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }

    Files& owner_;
    int fd_;
    fs::path temporary_;
    fs::path target_;
    std::string owner_lost_;  // the name whose file now belongs to this user, once in place
    bool failed_ = false;
    bool committed_ = false;
    std::optional<FileIdentity> written_;
};

Files::Files(fs::path directory) : directory_(std::move(directory)) {}

NewFileMode Files::new_file_mode() const {
    return new_file_mode_like(resolve(data_file_name_));
}

std::vector<std::string> Files::take_owner_changes() {
    return std::exchange(owner_changes_, {});
}

fs::path resolve_ignoring_case(const fs::path& directory, std::string_view name) {
    std::string spelled(name);
    for (char& c : spelled) {
        if (c == '\\') c = '/';
    }
    const fs::path relative(spelled);
    fs::path result = relative.is_absolute() ? relative.root_path() : directory;
    bool matching = true;  // once a component matches nothing, the rest is taken as spelled
    for (const fs::path& part : relative.relative_path()) {
        const std::string component = part.string();
        if (component.empty()) continue;
        if (matching && component != "." && component != ".." &&
            !exists_as_spelled(result / part)) {
            if (auto found = find_ignoring_case(result, component)) {
                result /= *found;
                continue;
            }
            matching = false;
        }
        result /= part;
    }
    return result;
}

fs::path Files::resolve(std::string_view name) const {
    return resolve_ignoring_case(directory_, name);
}

bool Files::exists(std::string_view name) const {
    return exists_as_spelled(resolve(name));
}

bool Files::is_regular_file(std::string_view name) const {
    struct stat st {};
    return trusted_status(resolve(name), st) && S_ISREG(st.st_mode);
}

bool Files::is_directory(std::string_view name) const {
    std::error_code ec;
    return fs::is_directory(resolve(name), ec);
}

std::optional<std::uint64_t> Files::length(std::string_view name) const {
    struct stat st {};
    if (!trusted_status(resolve(name), st) || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::tm> Files::modification_time(std::string_view name) const {
    struct stat st {};
    if (!trusted_status(resolve(name), st)) return std::nullopt;
    std::tm t{};
    const std::time_t when = st.st_mtime;
    if (!localtime_r(&when, &t)) return std::nullopt;
    return t;
}

std::optional<FileIdentity> Files::identity(std::string_view name) const {
    struct stat st {};
    if (::stat(resolve(name).c_str(), &st) != 0) return std::nullopt;
    return identity_of(st);
}

std::unique_ptr<InputFile> Files::open_read(std::string_view name) const {
    const OpenResult opened = open_for_reading(resolve(name));
    if (!opened) return nullptr;
    return std::make_unique<FdInputFile>(opened.fd, slow_read);
}

std::optional<std::string> Files::read_all(std::string_view name, std::size_t max_bytes,
                                           std::optional<FileIdentity>* seen) const {
    auto in = open_read(name);
    if (!in) return std::nullopt;
    if (seen) *seen = in->identity();
    std::string data;
    char buffer[65536];
    while (data.size() < max_bytes) {
        const std::size_t want = std::min(sizeof buffer, max_bytes - data.size());
        const std::size_t got = in->read(buffer, want);
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

std::unique_ptr<OutputFile> Files::write_atomic(std::string_view name, std::string_view replaces) {
    const fs::path target = resolve(name);
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    // The file this one replaces, whose mode, group and owner it keeps: the name itself, or
    // (for a pair saved under pending names) the name it will be renamed to.
    struct stat old {};
    const bool replacing =
        trusted_status(replaces.empty() ? target : resolve(replaces), old) && S_ISREG(old.st_mode);
    const NewFileMode fresh = replacing ? NewFileMode{} : new_file_mode();
    const NewTemporary temporary =
        create_temporary_beside(target, std::to_string(writes_).append("."), ".tmp", fresh, O_RDWR);
    if (temporary.fd < 0) return nullptr;
    std::string owner_lost;
    if (replacing && give_replaced_file_attributes(temporary.fd, old) == OwnerKept::now_saver)
        owner_lost = std::string(replaces.empty() ? name : replaces);
    return std::make_unique<CheckedOutputFile>(*this, temporary.fd, temporary.path, target,
                                               owner_lost);
}

namespace {

// The process id in a temporary's name ".<target>.<pid>.<n>.<attempt>.tmp"; 0 when the
// name is not one of the target's temporaries.
pid_t temporary_owner(std::string_view entry, std::string_view target) {
    const std::string prefix = std::string(".").append(target).append(".");
    if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) return 0;
    std::string_view rest = entry.substr(prefix.size(), entry.size() - prefix.size() - 4);
    long long numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = i < 2 ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos || dot == 0) return 0;
        const std::string_view digits = rest.substr(0, dot);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 18)
            return 0;
        numbers[i] = std::stoll(std::string(digits));
        rest = i < 2 ? rest.substr(dot + 1) : std::string_view();
    }
    return numbers[0] > 0 && numbers[0] <= std::numeric_limits<pid_t>::max()
               ? static_cast<pid_t>(numbers[0])
               : 0;
}

}  // namespace

std::size_t Files::remove_stale_temporaries(std::string_view name) {
    const fs::path target = resolve(name);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string base = target.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const pid_t owner = temporary_owner(it->path().filename().string(), base);
        if (owner == 0) continue;
        const bool stale = owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH);
        if (stale && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool Files::write_file(std::string_view name, std::span<const std::uint8_t> bytes) {
    auto out = write_atomic(name);
    if (!out) return false;
    out->write(bytes.data(), bytes.size());
    return out->commit();
}

bool Files::write_file(std::string_view name, std::string_view bytes) {
    return write_file(name, std::span<const std::uint8_t>(
                                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::unique_ptr<OutputFile> Files::open_append(std::string_view name) {
    const fs::path path = resolve(name);
    OpenResult opened = open_for_appending(path);
    if (!opened && opened.failure == OpenFailure::missing) {
        opened.fd = create_new_file(path, new_file_mode(), O_WRONLY | O_APPEND);
    }
    if (opened.fd < 0) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, opened.fd);
}

std::unique_ptr<OutputFile> Files::create(std::string_view name) {
    const fs::path path = resolve(name);
    OpenResult opened = open_for_appending(path);
    if (opened && ::ftruncate(opened.fd, 0) != 0) {
        ::close(opened.fd);
        return nullptr;
    }
    if (!opened && opened.failure == OpenFailure::missing) {
        opened.fd = create_new_file(path, new_file_mode());
    }
    if (opened.fd < 0) return nullptr;
    return std::make_unique<CheckedOutputFile>(*this, opened.fd);
}

int Files::create_new_beside_data(std::string_view name, int access) const {
    return create_new_file(resolve(name), new_file_mode(), access);
}

bool Files::truncate(std::string_view name, std::uint64_t length) {
    return ::truncate(resolve(name).c_str(), static_cast<off_t>(length)) == 0;
}

bool Files::remove(std::string_view name) {
    return ::unlink(resolve(name).c_str()) == 0;
}

bool Files::rename(std::string_view from, std::string_view to) {
    return ::rename(resolve(from).c_str(), resolve(to).c_str()) == 0;
}

bool Files::should_fail_write() {
    const std::uint64_t index = writes_++;
    return fail_write && fail_write(index);
}

}  // namespace platform
