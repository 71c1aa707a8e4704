#pragma once
// A command run in a real terminal emulator (xterm or kitty) on an X server of its own
// (Xvfb), driven as a person drives it: keys pressed and released through the X server
// (xdotool, XTEST), the screen read back as text from the emulator's own dump and as
// colours from a screenshot of its window. Or a Windows program in Wine's console window
// (wineconsole): its screen (text, attributes, cursor) is copied out by the console host
// (tests/wine_support/console_host.cpp) that runs the program in that console.
//
//     XTerminal term(Emulator::kitty, {DSLG_BINARY}, {.directory = dir.path()});
//     if (!term.skip_reason().empty()) GTEST_SKIP() << term.skip_reason();
//     ASSERT_TRUE(term.wait_for_text("Location", 20s)) << term.screen_text();
//     term.key_down("Alt_L");                    // or term.press("F10"), "ctrl+z", "Tab"
//     term.key_up("Alt_L");
//     term.type("Müller");                       // UTF-8 text typed key by key
//     const auto shot = term.screenshot();       // Screenshot: cell colours by row/column
//     EXPECT_EQ(shot->background(2, 1), vga_colour(1));
//     EXPECT_EQ(term.wait_exit(10s), 0);         // the command's exit status
//
// skip_reason() says why the test cannot run here (no Xvfb, xdotool, ImageMagick's
// `import` or the emulator installed, or no X server would start); the test skips with it.
// After the command ends the window stays open (its shell sleeps), so a test can still
// read what the command left on the terminal.
//
// The emulators start without any user configuration, in DejaVu Sans Mono, without a
// border or padding, so cells lie on an exact pixel grid from the window's top left; by
// default with the 16 colours of the VGA (black background, light grey text), so a test
// can expect the very colours the PC showed. kitty renders with Mesa's software OpenGL.
//
// Reading xterm's text presses Ctrl+Shift+Alt+F12 (bound to xterm's print-immediate), so
// read it while no other key is held down.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_support/screenshot.h"

namespace testing_support {

enum class Emulator { xterm, kitty, wineconsole };
const char* emulator_name(Emulator emulator);
inline std::ostream& operator<<(std::ostream& out, Emulator emulator) {
    return out << emulator_name(emulator);
}

// Colour 0-15 of the VGA palette the emulators get by default.
Rgb vga_colour(int index);

// An Xvfb server on a display number nobody uses.
class XServer {
  public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"; empty when the server did not start, and failure() says why.
    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

class XTerminal {
  public:
    struct Options {
        int columns = 80;
        int rows = 25;
        std::filesystem::path directory;       // the command's current directory
        std::vector<std::string> environment;  // "NAME=value" for the command; wins over
                                               // what the emulator sets (TERM=dumb works)
        bool vga_palette = true;               // false: the emulator's own colours
        int font_size = 12;                    // points
        // wineconsole: the console host (console_host.exe); the command is the Windows
        // program and its arguments, run under Wine with the environment above.
        std::filesystem::path console_host{};
    };

    // wineconsole: the console's cursor (row and column from 1, size in percent of the cell).
    struct ConsoleCursor {
        int row = 0;
        int col = 0;
        int size = 0;
        bool visible = false;
    };

    XTerminal(Emulator emulator, std::vector<std::string> command, Options options);
    XTerminal(Emulator emulator, std::vector<std::string> command)
        : XTerminal(emulator, std::move(command), Options{}) {}
    ~XTerminal();
    XTerminal(const XTerminal&) = delete;
    XTerminal& operator=(const XTerminal&) = delete;

    // Why the test cannot run on this machine; empty when the window is up.
    const std::string& skip_reason() const { return skip_reason_; }
    Emulator emulator() const { return emulator_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The screen as text, one UTF-8 string per row (trailing blanks removed); empty when
    // it cannot be read.
    std::vector<std::string> screen_rows();
    std::string screen_text();  // every row, each followed by a newline
    bool wait_for_text(std::string_view text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
    bool wait_until(const std::function<bool(const std::vector<std::string>&)>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Keys by their X names (xdotool's syntax): "F10", "Tab", "ctrl+z", "Alt_L", "Shift_L".
    void press(std::string_view keys);  // down and up, for each blank-separated key
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    void type(std::string_view utf8);  // letters the keyboard lacks first get keys of their own

    // wineconsole: the attribute byte of a cell (row and column from 1), -1 when not known;
    // the cursor, nullopt when not known.
    int console_attribute(int row, int col);
    std::optional<ConsoleCursor> console_cursor();

    // The window now; nullopt when it cannot be taken.
    std::optional<Screenshot> screenshot();
    // Waits until the screenshot satisfies the condition; the last screenshot taken.
    std::optional<Screenshot> wait_for_screenshot(
        const std::function<bool(const Screenshot&)>& condition,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Makes the window `columns` by `rows` cells, as a person dragging its corner does.
    bool resize(int columns, int rows);

    // The command's exit status (128 + signal when a signal ended it) once it has ended;
    // nullopt when it does not end in time.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The process id of the shell that runs the command in the terminal.
    pid_t shell_pid() const { return shell_pid_; }

  private:
    bool start(const std::vector<std::string>& command);
    std::vector<std::string> emulator_arguments(const std::vector<std::string>& command) const;
    std::optional<std::string> xdotool(const std::vector<std::string>& args);
    std::vector<std::string> xterm_dump();
    std::vector<std::string> kitty_text();
    // Puts each letter of the text that the keyboard lacks on a spare key of its own, for
    // the rest of the session. xdotool would otherwise bind a spare key for one press and
    // undo it straight after: an emulator that reads the press only after the undo (a
    // loaded machine) finds no letter on that key and drops it. False when it cannot.
    bool bind_letters(std::string_view utf8);
    // wineconsole: the console host's copy of the screen, split in its lines.
    std::vector<std::string> console_copy();

    Emulator emulator_;
    Options options_;
    int columns_;
    int rows_;
    XServer server_;
    std::filesystem::path work_;  // the harness's own files: socket, dumps, status
    pid_t pid_ = -1;              // the emulator
    pid_t shell_pid_ = -1;
    std::string window_;
    int cell_width_ = 0;
    int cell_height_ = 0;
    std::string skip_reason_;
    std::u32string bound_;  // the letters bind_letters() has put on keys
};

}  // namespace testing_support
