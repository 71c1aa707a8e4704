// The installed copies on Windows: beside the program, wherever it was installed (the folder
// is chosen at installation, not when the programs are built).

#include <windows.h>

#include <string>

#include "platform/installed_data.h"

namespace platform {

std::filesystem::path installed_data_directory() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return {};
        if (size < name.size()) {
            name.resize(size);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace platform
