// The system log on POSIX systems: syslog, identifier "DSLG", facility user.

#include <syslog.h>

#include "platform/system_log.h"

namespace platform::system_log {

void write_to_system(const std::string& line) {
    static bool opened = false;
    if (!opened) {
        ::openlog("DSLG", LOG_PID, LOG_USER);
        opened = true;
    }
    ::syslog(LOG_WARNING, "%s", line.c_str());
}

}  // namespace platform::system_log
