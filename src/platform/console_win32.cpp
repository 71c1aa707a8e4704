// The plain console on Windows: text through WriteConsoleW when the stream is a console (so
// that the box-drawing line and accented letters show whatever the console's code page),
// the bytes as they are when it is a file or a pipe; keys from the console's input records,
// which carry the PC scan code and the character of each key directly.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/cp437.h"
#include "platform/interrupt_request.h"
#include "platform/key_codes.h"

namespace platform {
namespace {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

void write_to(DWORD stream, std::string_view text) {
    const HANDLE handle = ::GetStdHandle(stream);
    if (text.empty() || handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
    if (is_console(handle)) {
        const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              size);
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD put = 0;
        if (!::WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                         nullptr) ||
            put == 0) {
            return;
        }
        done += put;
    }
}

// The console input's mode for its lifetime: no line editing, no echo; processed input (so
// Ctrl-C reaches the control handler) only when asked.
class KeyMode {
  public:
    KeyMode(HANDLE input, bool processed) : input_(input) {
        if (!::GetConsoleMode(input_, &saved_)) return;
        DWORD mode = saved_ & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                  ENABLE_PROCESSED_INPUT);
        if (processed) mode |= ENABLE_PROCESSED_INPUT;
        active_ = ::SetConsoleMode(input_, mode) != 0;
    }
    ~KeyMode() {
        if (active_) ::SetConsoleMode(input_, saved_);
    }
    KeyMode(const KeyMode&) = delete;
    KeyMode& operator=(const KeyMode&) = delete;

  private:
    HANDLE input_;
    DWORD saved_ = 0;
    bool active_ = false;
};

// A key press that is a key of its own: not a release, not Shift, Ctrl, Alt or a lock key
// pressed alone.
bool is_key_press(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
            return false;
        default:
            return true;
    }
}

// The character of a key as a code page 437 byte; 0 for a key without one (an arrow, a
// function key) or one the code page lacks.
std::uint8_t key_character(const KEY_EVENT_RECORD& key) {
    const wchar_t c = key.uChar.UnicodeChar;
    if (c < 0x80) return static_cast<std::uint8_t>(c);  // ASCII and its control keys as they are
    return cp437::from_unicode(static_cast<char32_t>(c)).value_or(0);
}

// The next key press of the console, waiting for it; with wake, also for that event.
// nullopt when the event came or the console cannot be read.
std::optional<KEY_EVENT_RECORD> next_key_press(HANDLE input, HANDLE wake) {
    for (;;) {
        const HANDLE waits[2] = {input, wake};
        const DWORD woke = ::WaitForMultipleObjects(wake ? 2 : 1, waits, FALSE, INFINITE);
        if (woke != WAIT_OBJECT_0) return std::nullopt;
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!::ReadConsoleInputW(input, &record, 1, &read)) return std::nullopt;
        if (read == 1 && is_key_press(record)) return record.Event.KeyEvent;
    }
}

// One byte of input that is not a console; nullopt at its end.
std::optional<unsigned char> read_plain_byte(HANDLE input) {
    unsigned char byte = 0;
    DWORD read = 0;
    if (!::ReadFile(input, &byte, 1, &read, nullptr) || read != 1) return std::nullopt;
    return byte;
}

}  // namespace

void StandardConsole::write(std::string_view text) {
    write_to(STD_OUTPUT_HANDLE, text);
}

void StandardConsole::write_error(std::string_view text) {
    write_to(STD_ERROR_HANDLE, text);
}

void StandardConsole::set_text_colour(int colour) {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!is_console(output)) return;
    static const WORD normal = [output] {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        return ::GetConsoleScreenBufferInfo(output, &info)
                   ? info.wAttributes
                   : static_cast<WORD>(FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE);
    }();
    const WORD bright_white =
        FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;
    ::SetConsoleTextAttribute(
        output, colour == 15 ? static_cast<WORD>((normal & 0xF0) | bright_white) : normal);
}

std::uint16_t StandardConsole::read_key() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!is_console(input)) {
        const auto byte = read_plain_byte(input);
        return byte ? console_key_code(*byte) : KEY_ESC;
    }
    // Ctrl-C is a key here like any other, as on the PC.
    const KeyMode mode(input, false);
    const auto key = next_key_press(input, nullptr);
    if (!key) return KEY_ESC;
    return static_cast<std::uint16_t>((key->wVirtualScanCode & 0xFF) << 8 | key_character(*key));
}

std::optional<unsigned char> read_key_catching_interrupt() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!is_console(input)) return read_plain_byte(input);
    const KeyMode mode(input, true);
    if (interrupt_request::requested()) return std::nullopt;
    const auto key = next_key_press(input, static_cast<HANDLE>(interrupt_request::request_event()));
    if (!key) return std::nullopt;
    return key_character(*key);
}

void discard_waiting_key() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (is_console(input)) {
        DWORD waiting = 0;
        while (::GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
            INPUT_RECORD record{};
            DWORD read = 0;
            if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
            if (is_key_press(record)) return;
        }
        return;
    }
    // A pipe is read only when a byte waits in it; a file always has its next byte ready.
    DWORD available = 0;
    switch (::GetFileType(input)) {
        case FILE_TYPE_PIPE:
            if (::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) && available > 0)
                read_plain_byte(input);
            break;
        case FILE_TYPE_DISK:
            read_plain_byte(input);
            break;
        default:
            break;
    }
}

bool standard_error_is_console() {
    return is_console(::GetStdHandle(STD_ERROR_HANDLE));
}

}  // namespace platform
