#pragma once
// What the terminal can do, from terminfo (setupterm with TERM; tigetstr, tigetnum) and
// from the locale (nl_langinfo(CODESET)), with the control strings the backend sends.
// What terminfo does not describe (mouse modes, keyboard protocols, SGR colours, the
// cursor shape) is the same for every terminal and is written by the backend directly.

#include <cstdint>
#include <string>

#include "platform/screen_diff.h"

namespace platform {

struct TerminalAbilities {
    DisplayStyle style;
    std::string enter_alternate_screen;  // smcup; empty when there is none
    std::string leave_alternate_screen;  // rmcup
    std::string keypad_on;               // smkx
    std::string keypad_off;              // rmkx
    std::string autowrap_off = "\x1b[?7l";
    std::string autowrap_on = "\x1b[?7h";
    std::string bell_string = "\a";
    std::string cursor_default_shape = "\x1b[0 q";
    std::uint8_t backspace_byte = 0x7F;  // kbs
    int terminfo_lines = 0;              // terminfo's size, for when the window says none
    int terminfo_columns = 0;
    bool linux_console = false;
    // Why the terminal cannot be used: TERM unset, unknown to terminfo, or an entry without
    // cursor addressing (cup), as TERM=dumb. Empty for a usable terminal.
    std::string refusal;
};

// Reads the abilities of the terminal on fd from the terminfo entry of TERM.
TerminalAbilities read_terminal_abilities(int fd);

// The message for a terminal the program cannot drive: TERM's value (nullptr when unset)
// and whether terminfo knows it.
std::string cursor_addressing_refusal(const char* term, bool known);

// True when the locale's character set (LC_CTYPE from the environment) is UTF-8.
bool locale_is_utf8();

}  // namespace platform
