// terminal_probe: checks a terminal with the real backend. Draws all 256 glyphs of code
// page 437 and the 16 colours, then shows each key (PC key code and shift flags), each
// shift-state change and each mouse report as it is decoded. Insert switches the cursor
// between typeover (block) and insertion (underline); Ctrl+G sounds a tone; Ctrl+Q quits.
//
//   terminal_probe [--status N] [--exit-without-close]
// --status N: the exit status after Ctrl+Q; --exit-without-close: leave by exit() with
// the screen still open (the backend must give the terminal back all the same).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/key_codes.h"
#include "platform/terminal_system.h"

namespace {

using platform::Cell;

// Keeps a test screen up to date from a polling loop. main opens the terminal, has Probe draw the
// fixed pattern once, then compares the shift flags and mouse state with the last ones seen and
// logs each difference, along with each key. Probe writes straight into the terminal's cells, with
// rows and columns counted from 1. The log takes rows 19 to 24, between the state lines on rows 16
// and 17 and the help on row 25.
constexpr int LOG_TOP = 19;
constexpr int LOG_LINES = 6;

// Holds only a reference, so the terminal must outlive it.
struct Probe {
    platform::SystemTerminal& terminal;
    std::deque<std::string> log;

    // Text past the right edge is cut off, not wrapped. The row is not checked: callers must pass
    // one that the screen has.
    void put(int row, int col, std::string_view text, std::uint8_t attr) {
        auto cells = terminal.cells();
        for (char c : text) {
            if (col > terminal.cols()) break;
            cells[static_cast<std::size_t>((row - 1) * terminal.cols() + (col - 1))] =
                Cell{static_cast<std::uint8_t>(c), attr};
            ++col;
        }
    }
    void clear_row(int row, std::uint8_t attr) {
        put(row, 1, std::string(terminal.cols(), ' '), attr);
    }

    void draw_pattern() {
        for (int row = 1; row <= terminal.rows(); ++row)
            clear_row(row, 0x07);
        clear_row(1, 0x70);
        put(1, 2, "KV DSLG terminal probe", 0x70);
        char line[120];
        std::snprintf(line, sizeof line, "size %dx%d  UTF-8 %s  colours %s  shift keys: %s",
                      terminal.cols(), terminal.rows(), terminal.utf8() ? "yes" : "no",
                      platform::colour_depth_name(terminal.colours()),
                      platform::shift_source_name(terminal.shift_source()));
        put(2, 2, line, 0x07);
        put(3, 2, "Code page 437:", 0x07);
        auto cells = terminal.cells();
        // 32 glyphs to a row, with a blank column between neighbours: glyph 0 lands at row 4,
        // column 3, and glyph 255 at row 4 + 7 = 11, column 3 + 62 = 65.
        for (int i = 0; i < 256; ++i) {
            const int row = 4 + i / 32;
            const int col = 3 + (i % 32) * 2;
            cells[static_cast<std::size_t>((row - 1) * terminal.cols() + (col - 1))] =
                Cell{static_cast<std::uint8_t>(i), 0x1F};
        }
        put(13, 2, "Colours:", 0x07);
        // Colour 0 would be black on black, so its digit is drawn on light grey (0x70) instead.
        for (int c = 0; c < 16; ++c) {
            const char digit = "0123456789ABCDEF"[c];
            put(13, 12 + c * 2, std::string(1, digit) + ' ',
                static_cast<std::uint8_t>(c == 0 ? 0x70 : c));
        }
        for (int b = 0; b < 8; ++b)
            put(14, 12 + b * 4, " bg ", static_cast<std::uint8_t>(b << 4 | 0x0F));
        put(14, 46, "blink", 0x8E);
        put(25, 2, "Ctrl+Q quits  Ctrl+G tone  Insert: cursor shape  F10: Alt where no shift keys",
            0x07);
    }

    // Drops the oldest lines beyond six, then redraws the whole log area. Each row is cleared
    // first, or a short line would leave the tail of a longer one behind it.
    void add_log(const std::string& line) {
        log.push_back(line);
        while (log.size() > LOG_LINES)
            log.pop_front();
        for (int i = 0; i < LOG_LINES; ++i) {
            clear_row(LOG_TOP + i, 0x07);
            if (static_cast<std::size_t>(i) < log.size()) put(LOG_TOP + i, 3, log[i], 0x0E);
        }
    }

    void show_state(std::uint8_t flags, platform::MouseState mouse) {
        char line[100];
        std::snprintf(line, sizeof line, "Shift flags %02X  Insert %s", flags,
                      (flags & platform::SHIFT_INSERT) ? "on " : "off");
        clear_row(16, 0x07);
        put(16, 2, line, 0x07);
        std::snprintf(line, sizeof line, "Mouse col %d row %d buttons %u", mouse.col, mouse.row,
                      mouse.buttons);
        clear_row(17, 0x07);
        put(17, 2, line, 0x07);
        // The text is 26 characters long from column 2, so it ends in column 27; 2 + 26 + 1 = 29
        // leaves one blank before the cursor. "on " is padded to the width of "off", so the place
        // holds for both.
        terminal.set_cursor(16, 2 + static_cast<int>(std::strlen("Shift flags 00  Insert off")) + 1,
                            (flags & platform::SHIFT_INSERT) ? platform::CursorShape::underline
                                                             : platform::CursorShape::block);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    bool exit_without_close = false;
    for (int i = 1; i < argc; ++i) {
        // Takes the next argument as its value. A "--status" at the very end has none and falls
        // through to the usage message.
        if (std::strcmp(argv[i], "--status") == 0 && i + 1 < argc) {
            status = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--exit-without-close") == 0) {
            exit_without_close = true;
        } else {
            std::fprintf(stderr, "usage: terminal_probe [--status N] [--exit-without-close]\n");
            return 2;
        }
    }
    platform::SystemTerminalOptions options;
    const char* quiet = std::getenv("DSLG_QUIET");
    // Only the exact value "1" counts; unset or anything else leaves quiet off.
    options.quiet = quiet != nullptr && std::strcmp(quiet, "1") == 0;
    platform::SystemTerminal terminal(options);
    if (!terminal.open()) {
        std::printf("Video mode not supported\n");
        // The terminal's own refusal text comes first; when it is empty, the message is made from
        // the screen size.
        std::fprintf(stderr, "%s\n",
                     (terminal.refusal().empty()
                          ? platform::screen_size_message(terminal.cols(), terminal.rows())
                          : terminal.refusal())
                         .c_str());
        return 3;
    }
    Probe probe{terminal, {}};
    probe.draw_pattern();
    // Starting values for the comparisons below, so that the state found at startup is not logged
    // as a change.
    std::uint8_t last_flags = terminal.shift_flags();
    platform::MouseState last_mouse = terminal.mouse_state();
    probe.show_state(last_flags, last_mouse);
    char line[100];
    for (;;) {
        // Read once per pass, before the key is taken, so the log line and the comparison use the
        // same value. One pass handles one event: a key goes before a mouse change, and that
        // before a shift change.
        const std::uint8_t flags = terminal.shift_flags();
        if (terminal.key_waiting()) {
            const std::uint16_t key = terminal.read_key();
            std::snprintf(line, sizeof line, "key %04X flags %02X", key, flags);
            probe.add_log(line);
            // Counts these flags as seen, so a shift change that came with a key gets no line of
            // its own.
            last_flags = flags;
            if (key == platform::ctrl_letter_key('Q')) break;
            if (key == platform::ctrl_letter_key('G')) {
                terminal.tone_start(440);
                // The wait gives the tone its length; without it the tone would stop as soon as it
                // started.
                terminal.wait_input(std::chrono::milliseconds(110));
                terminal.tone_stop();
            }
        } else if (const platform::MouseState mouse = terminal.mouse_state(); mouse != last_mouse) {
            std::snprintf(line, sizeof line, "mouse %d %d %u", mouse.col, mouse.row, mouse.buttons);
            probe.add_log(line);
            // last_flags is left alone here, so a shift change in the same pass is still found in
            // a later one.
            last_mouse = mouse;
        } else if (flags != last_flags) {
            std::snprintf(line, sizeof line, "shift %02X", flags);
            probe.add_log(line);
            last_flags = flags;
        } else {
            probe.show_state(flags, last_mouse);
            // The timeout brings the loop round again to compare the shift and mouse state even
            // when no key comes.
            terminal.wait_input(std::chrono::milliseconds(55));
            continue;
        }
        probe.show_state(last_flags, last_mouse);
    }
    // The break on Ctrl+Q skips the update at the end of the loop, so the state is drawn once more
    // here and presented before leaving.
    probe.show_state(last_flags, last_mouse);
    terminal.present();
    // std::exit does not run the destructors of main's locals, so the terminal's own destructor is
    // no help on this way out.
    if (exit_without_close) std::exit(status);
    terminal.close();
    std::printf("terminal_probe: done\n");
    return status;
}
