#pragma once
// File-level faults made real in a child process: the child puts its fixture files in a
// scratch directory, turns the fault on for that directory, runs the operation and sends
// back a one-line report of what it saw (the parent compares it with the expected one).
// Mounts are made in a private mount namespace of the child, so they vanish with it and
// the test needs no clean-up even when it fails.
//
//   disk_full_tmpfs    a 1 MiB tmpfs on the directory, filled up but for one page
//   disk_full_rlimit   RLIMIT_FSIZE of one page (EFBIG past it); needs no rights at all
//   read_only_mount    the directory bind-mounted read-only onto itself
//   read_only_nobody   the directory mode 0555, the child running as `nobody` (as root) or
//                      as itself with its files mode 0444; the path for machines where
//                      mounting is not allowed
//   unreadable_nobody  like read_only_nobody, and every file in it mode 0000
//   none               no fault (a directory in place of a file, growing files)

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace robustness {

enum class Fault {
    none,
    disk_full_tmpfs,
    disk_full_rlimit,
    read_only_mount,
    read_only_nobody,
    unreadable_nobody
};

inline const char* fault_name(Fault fault) {
    switch (fault) {
        case Fault::none:
            return "none";
        case Fault::disk_full_tmpfs:
            return "disk full (tmpfs)";
        case Fault::disk_full_rlimit:
            return "disk full (RLIMIT_FSIZE)";
        case Fault::read_only_mount:
            return "read-only (bind mount)";
        case Fault::read_only_nobody:
            return "read-only (mode 0555, nobody)";
        case Fault::unreadable_nobody:
            return "unreadable (mode 0000, nobody)";
    }
    return "?";
}

inline constexpr std::size_t PAGE = 4096;
inline constexpr uid_t NOBODY = 65534;

// Turns the fault off again inside the child, so a report can show that a retry works.
class FaultControl {
  public:
    FaultControl(Fault fault, std::filesystem::path dir) : fault_(fault), dir_(std::move(dir)) {}

    // Returns false when the fault cannot be made here (the case is then skipped).
    bool apply() {
        switch (fault_) {
            case Fault::none:
                return true;
            case Fault::disk_full_tmpfs:
                return fill_up();
            case Fault::disk_full_rlimit: {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                saved_limit_ = limit;
                limit.rlim_cur = PAGE;
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            }
            case Fault::read_only_mount:
                return ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                               nullptr) == 0;
            case Fault::read_only_nobody:
            case Fault::unreadable_nobody: {
                if (fault_ == Fault::unreadable_nobody) {
                    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
                        ::chmod(entry.path().c_str(), 0);
                    }
                }
                if (::chmod(dir_.c_str(), 0555) != 0) return false;
                if (::geteuid() != 0) {
                    // Running as the files' owner: their own modes make them read-only,
                    // as another user's files are to nobody.
                    if (fault_ == Fault::read_only_nobody)
                        for (const auto& entry : std::filesystem::directory_iterator(dir_))
                            ::chmod(entry.path().c_str(), 0444);
                    return true;
                }
                // The saved id stays root, so lift() can come back.
                return ::setgroups(0, nullptr) == 0 && ::setresgid(NOBODY, NOBODY, 0) == 0 &&
                       ::setresuid(NOBODY, NOBODY, 0) == 0;
            }
        }
        return false;
    }

    void lift() {
        switch (fault_) {
            case Fault::none:
                break;
            case Fault::disk_full_tmpfs:
                std::filesystem::remove(dir_ / "filler");
                break;
            case Fault::disk_full_rlimit:
                ::setrlimit(RLIMIT_FSIZE, &saved_limit_);
                break;
            case Fault::read_only_mount:
                ::umount(dir_.c_str());
                break;
            case Fault::read_only_nobody:
            case Fault::unreadable_nobody:
                if (::getresuid(&real_, &effective_, &saved_) == 0 && saved_ == 0) {
                    ::setresuid(0, 0, 0);
                    ::setresgid(0, 0, 0);
                }
                ::chmod(dir_.c_str(), 0755);
                if (fault_ == Fault::unreadable_nobody || ::geteuid() != 0) {
                    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
                        ::chmod(entry.path().c_str(), 0644);
                    }
                }
                break;
        }
    }

  private:
    // Fills the tmpfs with a filler file, then gives one page back.
    bool fill_up() {
        const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::string block(PAGE, 'f');
        off_t size = 0;
        while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
            size += static_cast<off_t>(block.size());
        }
        const bool ok = size >= static_cast<off_t>(PAGE) && ::ftruncate(fd, size - PAGE) == 0;
        ::close(fd);
        return ok;
    }

    Fault fault_;
    std::filesystem::path dir_;
    rlimit saved_limit_{};
    uid_t real_ = 0, effective_ = 0, saved_ = 0;
};

// A private mount namespace (as root; otherwise in a user namespace of our own, mapped to
// ourselves) in which mounts made now are not seen outside.
inline bool private_mounts() {
    if (::geteuid() != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs prepare, the fault, then body in a child; the report body returned, or nullopt when
// the fault cannot be made on this machine.
inline std::optional<std::string> run_with_fault(
    Fault fault, const std::filesystem::path& dir,
    const std::function<void(const std::filesystem::path&)>& prepare,
    const std::function<std::string(const std::filesystem::path&, FaultControl&)>& body) {
    int report[2];
    if (::pipe(report) != 0) return std::string("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        const bool mounts = fault == Fault::disk_full_tmpfs || fault == Fault::read_only_mount;
        if (mounts && !private_mounts()) ::_exit(2);
        if (fault == Fault::disk_full_tmpfs &&
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            ::_exit(2);
        }
        prepare(dir);
        FaultControl control(fault, dir);
        if (!control.apply()) ::_exit(2);
        const std::string text = body(dir, control);
        const bool sent =
            ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child failed with status " + std::to_string(status) + ": " + text;
    }
    return text;
}

}  // namespace robustness
