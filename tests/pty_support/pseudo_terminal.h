#pragma once
// A pseudo-terminal that stands for a printer: the program writes to the slave device by
// its name, the test reads what arrives on the master side (without blocking), stops
// reading to make the port fill up, and closes the master to make the printer vanish.
//
// The master is close-on-exec, so a program started later does not inherit it (and keep
// the line up after the test closed it). Closing the master hangs the line up and removes
// the device's name, but the kernel gives the number to the next pseudo-terminal opened on
// the machine once no side is open any more: a program that then opened the old name would
// reach another test's terminal. So a slave descriptor is kept from the close on, which
// holds the number (and leaves the name missing) until this object goes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testing_support {

class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::ptsname(master_);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        close_master();
        if (held_slave_ >= 0) ::close(held_slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !slave_.empty(); }
    // The device name the printer port opens.
    const std::string& slave() const { return slave_; }
    // The printer vanishes: writes on the line fail and its name no longer opens.
    void close_master() {
        if (master_ < 0) return;
        if (held_slave_ < 0)
            held_slave_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ::close(master_);
        master_ = -1;
    }
    // What has arrived so far, at most `most` bytes: a slow printer takes a little and
    // leaves the rest in the line.
    std::string drain(std::size_t most = std::string::npos) const {
        std::string out;
        char buf[4096];
        for (ssize_t n; master_ >= 0 && out.size() < most &&
                        (n = ::read(master_, buf, std::min(sizeof buf, most - out.size()))) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        return out;
    }

  private:
    int master_ = -1;
    int held_slave_ = -1;
    std::string slave_;
};

}  // namespace testing_support
