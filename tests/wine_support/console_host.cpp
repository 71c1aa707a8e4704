// console_host SCREEN PROGRAM [ARGUMENT...]: runs a Windows program in this console and keeps
// copying what the console shows to the file SCREEN, so that a test outside Windows can read
// the screen of a console window it drives by keys (Wine's console under an X server). The
// file has the cursor on its first line ("cursor ROW COL SIZE VISIBLE", from 1), then one line
// of text (UTF-8) per row, then one line per row of the attributes as two hex digits a cell.
// When the program ends, its exit status is written to SCREEN.exit.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring quoted(const wchar_t* argument) {
    std::wstring out = L"\"";
    for (const wchar_t* p = argument; *p; ++p) {
        if (*p == L'"') out += L'\\';
        out += *p;
    }
    return out + L"\"";
}

std::string utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// What the active screen buffer shows: its window, with the cursor.
std::string screen_now() {
    const HANDLE out =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return {};
    std::string text;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    CONSOLE_CURSOR_INFO cursor{};
    if (::GetConsoleScreenBufferInfo(out, &info) && ::GetConsoleCursorInfo(out, &cursor)) {
        const SHORT left = info.srWindow.Left;
        const SHORT top = info.srWindow.Top;
        const int cols = info.srWindow.Right - left + 1;
        const int rows = info.srWindow.Bottom - top + 1;
        char head[96];
        std::snprintf(head, sizeof head, "cursor %d %d %lu %d\n", info.dwCursorPosition.Y - top + 1,
                      info.dwCursorPosition.X - left + 1, cursor.dwSize, cursor.bVisible ? 1 : 0);
        text = head;
        std::vector<wchar_t> chars(static_cast<std::size_t>(cols));
        std::vector<WORD> attributes(static_cast<std::size_t>(cols));
        std::string attribute_rows;
        for (int row = 0; row < rows; ++row) {
            const COORD at{left, static_cast<SHORT>(top + row)};
            DWORD got = 0;
            ::ReadConsoleOutputCharacterW(out, chars.data(), static_cast<DWORD>(cols), at, &got);
            text += utf8(chars.data(), static_cast<int>(got)) + "\n";
            ::ReadConsoleOutputAttribute(out, attributes.data(), static_cast<DWORD>(cols), at,
                                         &got);
            for (DWORD col = 0; col < got; ++col) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", attributes[col] & 0xFF);
                attribute_rows += hex;
            }
            attribute_rows += "\n";
        }
        text += attribute_rows;
    }
    ::CloseHandle(out);
    return text;
}

// Written beside and renamed into place, so a reader never sees half a screen.
void put(const std::wstring& path, const std::string& text) {
    const std::wstring part = path + L".part";
    FILE* file = ::_wfopen(part.c_str(), L"wb");
    if (file == nullptr) return;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) == 0 && written)
        ::MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: console_host SCREEN PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::wstring screen_file = argv[1];
    std::wstring command = quoted(argv[2]);
    for (int i = 3; i < argc; ++i)
        command += L" " + quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &child)) {
        std::fprintf(stderr, "console_host: cannot start the program (error %lu)\n",
                     ::GetLastError());
        return 3;
    }
    std::string shown;
    for (;;) {
        const DWORD ended = ::WaitForSingleObject(child.hProcess, 50);
        std::string now = screen_now();
        if (!now.empty() && now != shown) {
            put(screen_file, now);
            shown = std::move(now);
        }
        if (ended == WAIT_OBJECT_0) break;
    }
    DWORD status = 0;
    ::GetExitCodeProcess(child.hProcess, &status);
    put(screen_file + L".exit", std::to_string(status) + "\n");
    return 0;
}
