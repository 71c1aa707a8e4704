// A descriptor of the C library on Windows stands for a handle; a file or pipe handle is
// signalled while no transfer is under way on it, which is when it takes output.

#include <io.h>
#include <windows.h>

#include "platform/port_wait.h"

namespace platform {

void wait_until_writable(int fd, std::chrono::milliseconds limit) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return;
    ::WaitForSingleObject(handle, static_cast<DWORD>(limit.count()));
}

}  // namespace platform
