// The real terminal backend, seen from outside: tools/terminal_probe in a pseudo-terminal
// whose screen libvterm rebuilds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "pty_support/cell_colours.h"
#include "pty_support/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using testing_support::background_is;
using testing_support::foreground_is;
using testing_support::PtyTerminal;

const std::string PROBE = testing_support::built_program("terminal_probe");
constexpr const char* TITLE = "KV DSLG terminal probe";

// The probe started in a terminal and showing its pattern.
struct ProbeFixture {
    explicit ProbeFixture(PtyTerminal::Options options = {}, std::vector<std::string> args = {})
        : term(std::move(options)) {
        // Generous: a loaded sanitizer build can be slow to start and draw.
        started = term.start(PROBE, args) && term.wait_for_text(TITLE, 20s);
    }
    PtyTerminal term;
    bool started = false;
};

// Options with some settings changed.
template <class Change>
PtyTerminal::Options options(Change change) {
    PtyTerminal::Options o;
    change(o);
    return o;
}

int count(const std::string& text, std::string_view part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The terminal is as it was: main screen, cursor shown, no mouse reports, autowrap on.
void expect_given_back(const PtyTerminal& term, const std::string& why) {
    EXPECT_FALSE(term.alternate_screen()) << why;
    EXPECT_TRUE(term.cursor_visible()) << why;
    EXPECT_EQ(term.mouse_mode(), 0) << why;
    const std::string& out = term.output();
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << why;
    EXPECT_GT(left, out.rfind("\x1b[?1049h")) << why;
    EXPECT_GT(out.rfind("\x1b[?7h"), out.rfind("\x1b[?7l")) << why;
}

// The same pattern in each way of sending colours: the 16 ANSI colours where asked for,
// the 256-colour palette where terminfo has 256 colours, the VGA colours where the
// environment says the terminal takes direct colour.
TEST(TerminalProbe, DrawsGlyphsAndColours) {
    using platform::ColourDepth;
    const struct {
        const char* setting;
        ColourDepth depth;
        const char* shown;
    } depths[] = {
        {.setting = "DSLG_COLORS=16", .depth = ColourDepth::sixteen, .shown = "colours 16"},
        {.setting = "", .depth = ColourDepth::palette_256, .shown = "colours 256"},
        {.setting = "COLORTERM=truecolor",
         .depth = ColourDepth::direct,
         .shown = "colours direct"}};
    for (const auto& d : depths) {
        ProbeFixture f(options([&](auto& o) {
            if (*d.setting) o.environment = {d.setting};
        }));
        ASSERT_TRUE(f.started) << f.term.screen_text();
        // The frame may come in more than one read: its last row is there when it is whole.
        ASSERT_TRUE(f.term.wait_for_text("Ctrl+Q quits", 20s)) << f.term.screen_text();
        EXPECT_TRUE(f.term.alternate_screen());
        EXPECT_NE(f.term.row_text(2).find(d.shown), std::string::npos) << f.term.row_text(2);
        const auto title = f.term.cell(1, 2);
        EXPECT_EQ(title.text, "K");
        EXPECT_TRUE(foreground_is(title, d.depth, 0)) << d.setting;  // black on light grey
        EXPECT_TRUE(background_is(title, d.depth, 7)) << d.setting;
        // The glyph grid: byte n at row 4 + n / 32, column 3 + (n % 32) * 2, bright white on
        // blue.
        const struct {
            int byte;
            const char* glyph;
        } glyphs[] = {{0x01, "☺"}, {0x03, "♥"}, {0x41, "A"}, {0xB0, "░"}, {0xC4, "─"},
                      {0xC9, "╔"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFE, "■"}};
        for (const auto& g : glyphs) {
            const auto c = f.term.cell(4 + g.byte / 32, 3 + (g.byte % 32) * 2);
            EXPECT_EQ(c.text, g.glyph) << g.byte;
            EXPECT_TRUE(foreground_is(c, d.depth, 15)) << d.setting << " " << g.byte;
            EXPECT_TRUE(background_is(c, d.depth, 1)) << d.setting << " " << g.byte;
        }
        // Every text colour on row 13, every background on row 14.
        for (int pc = 1; pc < 16; ++pc)
            EXPECT_TRUE(foreground_is(f.term.cell(13, 12 + pc * 2), d.depth, pc))
                << d.setting << " " << pc;
        for (int pc = 0; pc < 8; ++pc)
            EXPECT_TRUE(background_is(f.term.cell(14, 12 + pc * 4), d.depth, pc))
                << d.setting << " " << pc;
        EXPECT_TRUE(f.term.cell(14, 46).blink);
        EXPECT_FALSE(f.term.cell(14, 45).blink);
    }
}

// The probe's log lines (rows 19 to 24) after the last one that starts with `after`; all
// of them when `after` is empty, none when it has scrolled away.
std::vector<std::string> log_since(const PtyTerminal& term, const std::string& after) {
    std::vector<std::string> lines;
    bool found = after.empty();
    for (int row = 19; row <= 24; ++row) {
        const std::string text = term.row_text(row);
        const std::size_t start = text.find_first_not_of(' ');
        const std::string line = start == std::string::npos ? "" : text.substr(start);
        if (!after.empty() && line.starts_with(after)) {
            lines.clear();
            found = true;
        } else if (!line.empty()) {
            lines.push_back(line);
        }
    }
    if (!found) lines.clear();
    return lines;
}

// The wanted lines are in the log in this order, maybe with others between them.
bool in_order(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    std::size_t at = 0;
    for (const std::string& line : log)
        if (at < wanted.size() && line == wanted[at]) ++at;
    return at == wanted.size();
}

TEST(TerminalProbe, DecodesKeysShiftsAndMouse) {
    ProbeFixture f;
    ASSERT_TRUE(f.started);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> shown;
    } cases[] = {
        {.name = "letter", .bytes = "a", .shown = {"key 1E61 flags 00"}},
        {.name = "Ctrl+C is a key", .bytes = "\x03", .shown = {"key 2E03 flags 04"}},
        {.name = "Ctrl+Left", .bytes = "\x1b[1;5D", .shown = {"key 7300 flags 04"}},
        {.name = "F1", .bytes = "\x1bOP", .shown = {"key 3B00 flags 00"}},
        {.name = "lone Esc", .bytes = "\x1b", .shown = {"key 011B flags 00"}},
        {.name = "Alt+x", .bytes = "\x1bx", .shown = {"key 2D00 flags 08"}},
        {.name = "F10 stands for Alt", .bytes = "\x1b[21~", .shown = {"shift 08", "shift 00"}},
        // Read in one go: the pointer report waits while each shift change is seen alone.
        {.name = "F10 right behind a pointer report",
         .bytes = "\x1b[<35;40;12M\x1b[21~",
         .shown = {"shift 08", "shift 00", "mouse 40 12 0"}},
        {.name = "mouse press", .bytes = "\x1b[<0;10;5M", .shown = {"mouse 10 5 1"}},
        {.name = "mouse release", .bytes = "\x1b[<0;10;5m", .shown = {"mouse 10 5 0"}},
    };
    // After each case the pointer moves to a column of its own, so that no wait is answered
    // by a line an earlier case left on the screen.
    std::string marker;
    int marker_col = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.term.send(c.bytes);
        EXPECT_TRUE(
            f.term.wait_until([&] { return in_order(log_since(f.term, marker), c.shown); }, 20s))
            << "\n"
            << f.term.screen_text();
        ++marker_col;
        const std::string col = std::to_string(marker_col);
        f.term.send("\x1b[<35;" + col + ";1M");
        marker = "mouse " + col + " 1 ";
        ASSERT_TRUE(f.term.wait_for_text(marker, 20s));
    }
}

TEST(TerminalProbe, InsertChangesTheCursorShape) {
    ProbeFixture f;
    ASSERT_TRUE(f.started);
    // Typeover: a block cursor, shown once the pattern is drawn.
    EXPECT_TRUE(f.term.wait_until(
        [&] { return f.term.cursor_visible() && f.term.cursor_shape() == 1; }, 20s))
        << "visible " << f.term.cursor_visible() << ", shape " << f.term.cursor_shape();
    f.term.send("\x1b[2~");
    ASSERT_TRUE(f.term.wait_for_text("Insert on"));
    EXPECT_TRUE(f.term.wait_until([&] { return f.term.cursor_shape() == 2; }, 10s));  // underline
    EXPECT_EQ(f.term.cursor_row(), 16);
}

TEST(TerminalProbe, GivesTheTerminalBackOnEveryWayOut) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int signal;  // sent to end it; 0: Ctrl+Q
        bool exited;
        int code;  // exit status, or the signal it died of
    } cases[] = {
        {.name = "Ctrl+Q", .args = {}, .signal = 0, .exited = true, .code = 0},
        {.name = "exit status 7",
         .args = {"--status", "7"},
         .signal = 0,
         .exited = true,
         .code = 7},
        {.name = "exit() with the screen open",
         .args = {"--exit-without-close", "--status", "5"},
         .signal = 0,
         .exited = true,
         .code = 5},
        {.name = "SIGTERM", .args = {}, .signal = SIGTERM, .exited = false, .code = SIGTERM},
        {.name = "SIGHUP", .args = {}, .signal = SIGHUP, .exited = false, .code = SIGHUP},
        {.name = "SIGINT from outside",
         .args = {},
         .signal = SIGINT,
         .exited = false,
         .code = SIGINT},
        {.name = "a crash", .args = {}, .signal = SIGSEGV, .exited = false, .code = SIGSEGV},
        {.name = "an abort", .args = {}, .signal = SIGABRT, .exited = false, .code = SIGABRT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeFixture f({}, c.args);
        ASSERT_TRUE(f.started);
        if (c.signal == 0)
            f.term.send("\x11");
        else
            f.term.signal(c.signal);
        const auto status = f.term.wait_exit();
        ASSERT_TRUE(status.has_value());
        if (c.exited) {
            ASSERT_TRUE(WIFEXITED(*status));
            EXPECT_EQ(WEXITSTATUS(*status), c.code);
        } else {
            ASSERT_TRUE(WIFSIGNALED(*status));
            EXPECT_EQ(WTERMSIG(*status), c.code);
        }
        expect_given_back(f.term, c.name);
    }
}

TEST(TerminalProbe, SuspendGivesBackAndResumeRedraws) {
    ProbeFixture f;
    ASSERT_TRUE(f.started);
    f.term.send("a");
    ASSERT_TRUE(f.term.wait_for_text("key 1E61"));
    const int left_before = count(f.term.output(), "\x1b[?1049l");
    f.term.signal(SIGTSTP);
    // The restore string comes first; then (continued, or not stopped at all because no
    // shell controls this session) the full screen is entered again and drawn whole.
    ASSERT_TRUE(f.term.wait_until(
        [&] { return count(f.term.output(), "\x1b[?1049l") == left_before + 1; }, 2s));
    f.term.signal(SIGCONT);
    ASSERT_TRUE(f.term.wait_until([&] { return f.term.alternate_screen(); }, 20s));
    EXPECT_TRUE(f.term.wait_for_text(TITLE));
    EXPECT_TRUE(f.term.wait_for_text("key 1E61"));
    const std::string after = f.term.output().substr(f.term.output().rfind("\x1b[?1049h"));
    EXPECT_NE(after.find("\x1b[2J"), std::string::npos);  // redrawn from a cleared screen
    f.term.send("\x11");
    ASSERT_TRUE(f.term.wait_exit().has_value());
    expect_given_back(f.term, "after a resume");
}

TEST(TerminalProbe, SmallerWindowShowsANoticeUntilLargeEnough) {
    ProbeFixture f;
    ASSERT_TRUE(f.started);
    f.term.resize(20, 70);
    EXPECT_TRUE(f.term.wait_for_text("enlarge the window to 80x25")) << f.term.screen_text();
    f.term.resize(30, 100);
    EXPECT_TRUE(f.term.wait_for_text(TITLE));
    // The program keeps its size at the top left; nothing is drawn beyond column 80.
    EXPECT_EQ(f.term.cell(1, 81).bg, -1);
    EXPECT_EQ(f.term.row_text(26), "");
}

TEST(TerminalProbe, TooSmallAtTheStart) {
    PtyTerminal term(options([](auto& o) { o.rows = 23; }));
    ASSERT_TRUE(term.start(PROBE));
    const auto status = term.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(WEXITSTATUS(*status), 3);
    EXPECT_NE(term.screen_text().find("Video mode not supported\n"), std::string::npos);
    EXPECT_NE(term.screen_text().find("Screen size 80x23; at least 80x24 is needed.\n"),
              std::string::npos);
    EXPECT_EQ(term.output().find("\x1b[?1049h"), std::string::npos);  // nothing was changed
}

TEST(TerminalProbe, KittyKeyboardProtocolGivesShiftAlone) {
    ProbeFixture f(options([](auto& o) { o.answer_kitty_query = true; }));
    ASSERT_TRUE(f.started);
    EXPECT_TRUE(f.term.wait_for_text("shift keys: kitty keyboard protocol"));
    EXPECT_NE(f.term.output().find("\x1b[>15u"), std::string::npos);
    f.term.send("\x1b[57441;2u");
    EXPECT_TRUE(f.term.wait_for_text("shift 02"));
    f.term.send("\x1b[97:65;2u");
    EXPECT_TRUE(f.term.wait_for_text("key 1E41 flags 02"));
    f.term.send("\x1b[57441;1:3u");
    EXPECT_TRUE(f.term.wait_for_text("shift 00"));
    f.term.send("\x1b[21~");  // F10 is a key here
    EXPECT_TRUE(f.term.wait_for_text("key 4400 flags 00"));
    f.term.send("\x1b[113;5u");  // Ctrl+Q
    ASSERT_TRUE(f.term.wait_exit().has_value());
    const std::string& out = f.term.output();
    EXPECT_GT(out.rfind("\x1b[<u"), out.rfind("\x1b[>15u"));
    expect_given_back(f.term, "kitty");
}

TEST(TerminalProbe, Win32InputModeGivesAltAlone) {
    ProbeFixture f(options([](auto& o) { o.answer_win32_query = true; }));
    ASSERT_TRUE(f.started);
    EXPECT_TRUE(f.term.wait_for_text("shift keys: win32 input mode"));
    f.term.send("\x1b[18;56;0;1;2;1_");
    EXPECT_TRUE(f.term.wait_for_text("shift 08"));
    f.term.send("\x1b[18;56;0;0;0;1_");
    EXPECT_TRUE(f.term.wait_for_text("shift 00"));
    f.term.send("\x1b[81;16;17;1;8;1_");  // Ctrl+Q
    ASSERT_TRUE(f.term.wait_exit().has_value());
    const std::string& out = f.term.output();
    EXPECT_GT(out.rfind("\x1b[?9001l"), out.rfind("\x1b[?9001h"));
    expect_given_back(f.term, "win32");
}

TEST(TerminalProbe, NotUtf8TakesLineDrawingAndAsciiStandIns) {
    ProbeFixture f(options([](auto& o) { o.locale = "C"; }));
    ASSERT_TRUE(f.started);
    EXPECT_TRUE(f.term.wait_for_text("UTF-8 no"));
    EXPECT_NE(f.term.output().find("\x1b(0"), std::string::npos);
    // libvterm shows DEC line drawing as the box characters themselves.
    EXPECT_EQ(f.term.cell(4 + 0xC4 / 32, 3 + (0xC4 % 32) * 2).text, "─");
    const std::string face = f.term.cell(4, 5).text;  // byte 0x01
    ASSERT_EQ(face.size(), 1u);
    EXPECT_GE(face[0], 0x20);
    EXPECT_LT(face[0], 0x7F);
    EXPECT_EQ(f.term.output().find("\xe2\x98\xba"), std::string::npos);  // no UTF-8 sent
}

TEST(TerminalProbe, MonochromeTerminal) {
    ProbeFixture f(options([](auto& o) { o.term = "vt100"; }));
    ASSERT_TRUE(f.started);
    EXPECT_TRUE(f.term.wait_for_text("colours monochrome"));
    EXPECT_TRUE(f.term.cell(1, 2).reverse);  // background 7
    EXPECT_EQ(f.term.cell(1, 2).bg, -1);
    EXPECT_TRUE(f.term.cell(4, 5).bold);  // bright white
}

TEST(TerminalProbe, OneBellPerToneStringAndQuietSetting) {
    for (const bool quiet : {false, true}) {
        PtyTerminal::Options options;
        if (quiet) options.environment = {"DSLG_QUIET=1"};
        ProbeFixture f(options);
        ASSERT_TRUE(f.started);
        f.term.send("\x07\x07\x07");  // three tones back to back
        f.term.send("\x1b[<2;1;1M\x1b[<2;1;1m");
        ASSERT_TRUE(f.term.wait_for_text("mouse 1 1 0", 20s));
        EXPECT_EQ(count(f.term.screen_text(), "key 2207"), 3);
        EXPECT_EQ(f.term.bells(), quiet ? 0 : 1) << (quiet ? "quiet" : "bell");
    }
}

}  // namespace
