#include "platform/terminal_abilities.h"

#include <langinfo.h>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <curses.h>
#include <term.h>

#include "platform/colour_depth.h"
#include "platform/terminal_linux_console.h"
#include "platform/visible_text.h"

namespace platform {
namespace {

// A terminfo string, or the fallback when the entry has none.
std::string string_capability(const char* name, std::string fallback) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
    return value;
}

// A string capability without its padding ($<5>): nothing here waits for a slow terminal.
std::string unpadded_capability(const char* name) {
    std::string value = string_capability(name, "");
    for (std::size_t at = value.find("$<"); at != std::string::npos; at = value.find("$<", at)) {
        const std::size_t end = value.find('>', at);
        if (end == std::string::npos) break;
        value.erase(at, end + 1 - at);
    }
    return value;
}

// Whether a parameterised capability, given these arguments, is exactly `expected`: the
// writer sends the common forms of region and scroll controls itself.
bool capability_gives(const char* name, std::string_view expected, int a, int b = 0) {
    const std::string form = string_capability(name, "");
    if (form.empty()) return false;
    const char* value = tiparm(form.c_str(), a, b);
    return value != nullptr && expected == value;
}

void read_scroll_abilities(DisplayStyle& style) {
    style.scroll_region = capability_gives("csr", "\x1b[3;10r", 2, 9);
    style.scroll_by_count =
        capability_gives("indn", "\x1b[3S", 3) && capability_gives("rin", "\x1b[3T", 3);
    style.insert_delete_lines =
        capability_gives("dl", "\x1b[3M", 3) && capability_gives("il", "\x1b[3L", 3);
    style.index_line = unpadded_capability("ind");
    style.reverse_index_line = unpadded_capability("ri");
    if (style.index_line.empty() || style.reverse_index_line.empty()) {
        style.index_line.clear();
        style.reverse_index_line.clear();
    }
}

// The colours and whether the entry says it takes direct colour: the RGB flag (a flag, or a
// number or string in some entries) or tmux's Tc flag.
TerminfoColours read_colours() {
    char colors[] = "colors", rgb[] = "RGB", tc[] = "Tc";
    const char* rgb_string = tigetstr(rgb);
    TerminfoColours colours;
    colours.colours = std::max(tigetnum(colors), 0);
    colours.direct = tigetflag(tc) > 0 || tigetflag(rgb) > 0 || tigetnum(rgb) > 0 ||
                     (rgb_string != nullptr && rgb_string != reinterpret_cast<char*>(-1));
    return colours;
}

}  // namespace

bool locale_is_utf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current ? current : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset != nullptr &&
                      (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

std::string cursor_addressing_refusal(const char* term, bool known) {
    const std::string needed =
        ": DSLG needs a terminal that can place the cursor, such as xterm, kitty, tmux or "
        "the Linux console.";
    if (term == nullptr || *term == '\0') return "The terminal type is not set (TERM)" + needed;
    const std::string shown = visible_text(std::string_view(term).substr(0, 64));
    if (!known) return "The terminal type TERM=" + shown + " is not known to terminfo" + needed;
    return "The terminal TERM=" + shown + " cannot place the cursor" + needed;
}

TerminalAbilities read_terminal_abilities(int fd) {
    TerminalAbilities a;
    a.style.utf8 = locale_is_utf8();
    a.linux_console = is_linux_console(fd);

    // Without cursor addressing every frame would be garbage on the terminal: refused.
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) {
        a.refusal = cursor_addressing_refusal(std::getenv("TERM"), false);
        a.style.colours = choose_colour_depth({}, std::getenv);
        a.enter_alternate_screen = "\x1b[?1049h";
        a.leave_alternate_screen = "\x1b[?1049l";
        return a;
    }
    if (string_capability("cup", "").empty())
        a.refusal = cursor_addressing_refusal(std::getenv("TERM"), true);
    a.style.colours = choose_colour_depth(read_colours(), std::getenv);
    a.enter_alternate_screen = string_capability("smcup", "");
    a.leave_alternate_screen = string_capability("rmcup", "");
    a.keypad_on = string_capability("smkx", "");
    a.keypad_off = string_capability("rmkx", "");
    a.autowrap_off = string_capability("rmam", a.autowrap_off);
    a.autowrap_on = string_capability("smam", a.autowrap_on);
    a.bell_string = string_capability("bel", a.bell_string);
    a.style.hide_cursor = string_capability("civis", a.style.hide_cursor);
    a.style.show_cursor = string_capability("cnorm", a.style.show_cursor);
    if (!a.style.utf8 && !string_capability("acsc", "").empty()) {
        a.style.enter_line_drawing = string_capability("smacs", "");
        a.style.leave_line_drawing = string_capability("rmacs", "");
        if (a.style.leave_line_drawing.empty()) a.style.enter_line_drawing.clear();
    }
    read_scroll_abilities(a.style);
    const std::string kbs = string_capability("kbs", "\x7f");
    if (kbs.size() == 1) a.backspace_byte = static_cast<std::uint8_t>(kbs[0]);
    a.terminfo_lines = tigetnum(const_cast<char*>("lines"));
    a.terminfo_columns = tigetnum(const_cast<char*>("cols"));

    if (a.linux_console) {
        // The console's own cursor sizes: 2 underline, 8 block-like very visible (cvvis).
        a.style.cursor_underline = "\x1b[?2c";
        a.style.cursor_block = string_capability("cvvis", "\x1b[?6c");
        a.cursor_default_shape = "\x1b[?0c";
    } else if (const std::string ss = string_capability("Ss", ""); !ss.empty()) {
        // The terminal's own cursor-style string (DECSCUSR by another name, usually).
        a.style.cursor_block = tiparm(ss.c_str(), 2);
        a.style.cursor_underline = tiparm(ss.c_str(), 4);
        a.cursor_default_shape = string_capability("Se", tiparm(ss.c_str(), 0));
    }
    // setupterm keeps its entry in a global of its own; give it back at once.
    del_curterm(set_curterm(nullptr));
    return a;
}

}  // namespace platform
