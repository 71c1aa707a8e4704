// Folders on Windows: made with the access rules of the folder they are made in.

#include "platform/file_access_win32.h"
#include "platform/folders.h"

namespace platform {

bool make_folder(const Files& files, std::string_view name) {
    if (::CreateDirectoryW(files.resolve(name).c_str(), nullptr)) return true;
    return ::GetLastError() == ERROR_ALREADY_EXISTS && is_folder(files, name);
}

bool is_folder(const Files& files, std::string_view name) {
    const auto attributes = win32::attributes_of(files.resolve(name));
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(*attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool sync_folder(const Files& files, std::string_view name) {
    const win32::Handle folder(
        ::CreateFileW(files.resolve(name).c_str(), GENERIC_READ | GENERIC_WRITE, win32::SHARE_ALL,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return false;
    if (::FlushFileBuffers(folder.get())) return true;
    // A file system that cannot flush a folder by itself has its entries written with the
    // files (the moves are made with write-through).
    const DWORD error = ::GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED;
}

}  // namespace platform
