#pragma once
// One key typed at a plain console (a prompt before the full screen, GLMSXLAT's question),
// read as the whole of what the terminal sends for it: a byte, a UTF-8 character, or an escape
// sequence (an arrow, a function key, Alt with a key), so that no part of it is left behind
// for the next reader (the shell, once the program has ended). A lone ESC is the Esc key when
// nothing follows it soon.
//
// Both programs use it on POSIX systems; the Windows console gives whole keys as input
// records instead (console_win32.cpp).

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// Whether the bytes are one whole key: a plain byte, a whole UTF-8 character, ESC followed
// by a whole control sequence (CSI, SS3, a string command ended by BEL or ST), by a whole key
// (Alt), or by intermediates and a final byte. A lone ESC is not whole: more may follow.
bool console_key_complete(std::string_view bytes);

enum class ConsoleKeyResult {
    key,           // bytes holds the key
    end_of_input,  // nothing more can be read (bytes may hold a key cut short)
    interrupted,   // a signal cut the wait (GLMSXLAT's Ctrl-C)
    woken,         // wake_fd became readable (a request to end)
};

struct ConsoleKey {
    ConsoleKeyResult result = ConsoleKeyResult::end_of_input;
    std::string bytes;
};

struct ConsoleKeyOptions {
    // A lone ESC is Esc after this long without more.
    std::chrono::milliseconds escape_timeout{100};
    // Once a sequence has begun, the rest may come this much later (a slow line).
    std::chrono::milliseconds rest_timeout{1000};
    // With true, a signal during the wait ends it (interrupted); else the wait goes on.
    bool signals_interrupt = false;
    // When >= 0 and readable, the wait ends (woken) before a key is read.
    int wake_fd = -1;
};

// Reads one key from fd (a terminal in non-canonical mode, or any input), a byte at a time
// (console_key_reader_posix.cpp).
ConsoleKey read_console_key(int fd, const ConsoleKeyOptions& options = {});

}  // namespace platform
