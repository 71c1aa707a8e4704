#pragma once
// A program run in a pseudo-terminal of a given size, its screen rebuilt with libvterm:
// the characters and colours of every cell, the cursor, the alternate screen and the
// mouse mode, as a real terminal would show them. Tests send bytes (keys as a terminal
// sends them), wait for a text to appear, signal the program and wait for its end.
//
// libvterm answers the device attributes query itself. It knows neither the kitty
// keyboard protocol nor win32 input mode; the options make the harness answer those
// questions as such a terminal would, so the program switches them on.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace testing_support {

struct PtyCell {
    std::string text;  // UTF-8; " " for an empty cell
    int fg = -1;       // palette index 0-255; -1 the default colour, -2 a direct colour
    int bg = -1;
    int fg_rgb = -1;  // a direct colour as 0xRRGGBB; -1 when the colour is not one
    int bg_rgb = -1;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
};

class PtyTerminal {
  public:
    struct Options {
        int rows = 25;
        int cols = 80;
        std::string term = "xterm-256color";
        std::string locale = "C.UTF-8";
        std::vector<std::string> environment;  // more "NAME=value" settings
        bool answer_kitty_query = false;       // answer CSI ? u with CSI ? 0 u
        bool answer_win32_query = false;       // answer DECRQM 9001 with "reset"
        // Runs the program as another user (a test running as root): its user and group,
        // its umask and its working directory. The program must be where that user can
        // reach it.
        struct RunAs {
            uid_t uid = 0;
            gid_t gid = 0;
            mode_t umask = 022;
            std::string directory;
        };
        std::optional<RunAs> run_as;
    };

    explicit PtyTerminal(Options options);
    PtyTerminal() : PtyTerminal(Options{}) {}
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Starts the program with the arguments; false when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& args = {});
    pid_t pid() const { return pid_; }

    // Sends bytes to the program as typed.
    void send(std::string_view bytes);
    // Reads what the program writes for up to `time` (less when it has ended).
    void pump(std::chrono::milliseconds time);
    // Reads output until the condition holds or the timeout passes; the condition's value.
    bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    // The default bounds are generous: a wait ends as soon as its condition holds, and a
    // loaded machine (the whole suite in parallel, the sanitizers) can be slow to draw.
    bool wait_for_text(std::string_view text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

    std::string row_text(int row) const;  // row from 1, trailing blanks removed
    std::string screen_text() const;      // every row, each followed by a newline
    PtyCell cell(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    int mouse_mode() const { return mouse_mode_; }      // 0 when the mouse is not reported
    int cursor_shape() const { return cursor_shape_; }  // 1 block, 2 underline, 3 bar
    // Every byte the program has written.
    const std::string& output() const { return output_; }

    // The window changes size: the screen, the pseudo-terminal and SIGWINCH.
    void resize(int rows, int cols);
    int bells() const { return bells_; }

    // The terminal goes away (a window closed, an ssh connection or a tmux server gone): the
    // master side is closed; nothing is read or sent any more.
    void close_master();
    // Bytes the program has written that the test has not read yet.
    int unread_output() const;
    // Whether the program has read everything sent to it so far (in raw mode; in canonical
    // mode only whole lines count).
    bool input_read() const;

    void signal(int sig);
    // Waits for the program's end, reading its output; the wait status, or nullopt.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  private:
    static int on_termprop(int prop, void* value, void* user);
    static void on_output(const char* bytes, std::size_t size, void* user);
    void answer_questions(std::string_view chunk);

    Options options_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string output_;
    std::string replies_;
    std::string scan_tail_;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    int mouse_mode_ = 0;
    int cursor_shape_ = 1;
    int bells_ = 0;
};

// The path of a program built next to the test programs (in the build's top folder).
#ifdef DSLG_BINARY
inline std::string built_program(const std::string& name) {
    std::string dir = DSLG_BINARY;
    dir.erase(dir.rfind('/') + 1);
    return dir + name;
}
#endif

}  // namespace testing_support
