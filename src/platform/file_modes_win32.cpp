// Windows gives a new file the access rules of its folder (its inherited ACL), as it does
// for every program's files; there are no permission bits to carry over.

#include "platform/file_modes.h"

namespace platform {

NewFileMode umask_file_mode() {
    return {0666, std::nullopt};
}

NewFileMode new_file_mode_like(const std::filesystem::path&) {
    return umask_file_mode();
}

}  // namespace platform
