/*
 * Runs read_terminal_abilities on /dev/null under chosen environment variables and checks the
 * refusal text, the scroll controls and the colour sequence that result. EnvironmentSettings puts
 * TERM and its companions in place for one case and gives the old values back when it goes out of
 * scope. The colour cases go a step further: sgr_for draws one cell with ScreenWriter and cuts out
 * the sequence sent before it. The environment belongs to the whole process, so the settings
 * object has to be made before the reader is called and live until it returns.
 */
#include "platform/terminal_abilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_directory.h"

namespace platform {
namespace {

// Environment variables set (or, with a null value, removed) for the test's length, and given
// back after it.
class EnvironmentSettings {
  public:
    // Works through the list one name at a time, saving and then setting. A name listed twice is
    // therefore saved twice: first with its value from before the test, then with the value its
    // first entry gave it.
    explicit EnvironmentSettings(std::vector<std::pair<std::string, const char*>> settings) {
        for (const auto& [name, value] : settings) {
            // setenv and unsetenv may invalidate the pointer that getenv returns, so the text is
            // copied into a string before the variable is changed.
            const char* old = std::getenv(name.c_str());
            // nullopt means the variable was absent, which is not the same as empty: the
            // destructor removes the one and sets the other to "".
            old_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            set(name, value);
        }
    }
    // Goes backwards so that the oldest saved value is written last. With COLORTERM listed as null
    // and then as "truecolor", the second entry's nullopt is restored first and the value from
    // before the test after it; forwards, the variable would end up removed.
    ~EnvironmentSettings() {
        for (auto it = old_.rbegin(); it != old_.rend(); ++it)
            set(it->first, it->second ? it->second->c_str() : nullptr);
    }
    // A copy would restore the same variables a second time, when its own life ends.
    EnvironmentSettings(const EnvironmentSettings&) = delete;
    EnvironmentSettings& operator=(const EnvironmentSettings&) = delete;

  private:
    // The 1 lets setenv replace a value that is already there.
    static void set(const std::string& name, const char* value) {
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    // In the order of setting, which the destructor relies on.
    std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

// Changes TERM alone; the other variables keep what the test process was started with. A null
// value removes TERM.
class TermVariable : public EnvironmentSettings {
  public:
    explicit TermVariable(const char* value)
        : EnvironmentSettings(std::vector<std::pair<std::string, const char*>>{{"TERM", value}}) {}
};

// A terminal that cannot place the cursor is refused, with the reason a person can act on.
TEST(TerminalAbilities, RefusesTerminalsWithoutCursorAddressing) {
    struct Case {
        const char* term;  // nullptr: TERM unset
        // The start of the message, to which the common ending is added; empty for a terminal that
        // is accepted.
        const char* refusal;
    };
    const std::string needed =
        ": DSLG needs a terminal that can place the cursor, such as xterm, kitty, tmux or the "
        "Linux console.";
    // An open descriptor that is no terminal, so the cases differ only in TERM.
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The escape byte in "odd\x1b[2J" has to come out as the two characters ^[, or printing the
    // message would clear the user's screen. An unset TERM and an empty one give the same message.
    for (const Case& c : {Case{"xterm-256color", ""}, Case{"linux", ""}, Case{"vt100", ""},
                          Case{"dumb", "The terminal TERM=dumb cannot place the cursor"},
                          Case{"no-such-terminal-here",
                               "The terminal type TERM=no-such-terminal-here is not known to "
                               "terminfo"},
                          Case{"odd\x1b[2J",
                               "The terminal type TERM=odd^[[2J is not known to "
                               "terminfo"},
                          Case{nullptr, "The terminal type is not set (TERM)"},
                          Case{"", "The terminal type is not set (TERM)"}}) {
        SCOPED_TRACE(c.term ? c.term : "unset");
        // Made inside the loop, so TERM is given back at the end of each turn, before the next
        // case saves it.
        TermVariable term(c.term);
        const std::string refusal = read_terminal_abilities(fd).refusal;
        // Tests the first character of the expected text: an accepted terminal must give an empty
        // string, without the ending.
        EXPECT_EQ(refusal, *c.refusal ? c.refusal + needed : "");
    }
    ::close(fd);
}

// The types are looked up in the installed terminfo database, so the result depends on its entries
// for them.
TEST(TerminalAbilities, ScrollControlsFromTerminfo) {
    struct Case {
        const char* term;
        bool region;
        bool by_count;
        bool insert_delete;
        // The exact bytes to send; an empty string where the terminal cannot scroll that way.
        std::string index_line;
        std::string reverse_index_line;
    };
    const Case cases[] = {
        {.term = "xterm-256color",
         .region = true,
         .by_count = true,
         .insert_delete = true,
         .index_line = "\n",
         .reverse_index_line = "\x1bM"},
        // No SU/SD.
        {.term = "linux",
         .region = true,
         .by_count = false,
         .insert_delete = true,
         .index_line = "\n",
         .reverse_index_line = "\x1bM"},
        // ri has padding, which is dropped; no insert or delete line.
        {.term = "vt100",
         .region = true,
         .by_count = false,
         .insert_delete = false,
         .index_line = "\n",
         .reverse_index_line = "\x1bM"},
        // Nothing that scrolls part of the screen (ind alone, no ri).
        {.term = "dumb",
         .region = false,
         .by_count = false,
         .insert_delete = false,
         .index_line = "",
         .reverse_index_line = ""},
    };
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TermVariable term(c.term);
        // The dumb terminal is refused in the test above, yet its style is compared here too: a
        // refusal has to come with empty scroll controls.
        const DisplayStyle style = read_terminal_abilities(fd).style;
        EXPECT_EQ(style.scroll_region, c.region);
        EXPECT_EQ(style.scroll_by_count, c.by_count);
        EXPECT_EQ(style.insert_delete_lines, c.insert_delete);
        EXPECT_EQ(style.index_line, c.index_line);
        EXPECT_EQ(style.reverse_index_line, c.reverse_index_line);
    }
    ::close(fd);
}

// The SGR sequence that the writer sends for a cell of the attribute, from a reset, on the
// terminal that terminfo (TERM) and the environment describe.
std::string sgr_for(std::uint8_t attr) {
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const DisplayStyle style = read_terminal_abilities(fd).style;
    ::close(fd);
    // One row and one column, so the frame holds just the cell under test.
    ScreenWriter writer(1, 1, style);
    const Cell cell{'X', attr};
    std::string out;
    writer.write_frame(std::span<const Cell>(&cell, 1), {}, out);
    // The character marks the end of the sequence. Searching backwards from it finds the last
    // escape sequence before it and skips earlier ones such as cursor moves:
    // "\x1b[H\x1b[0;97;47mX" gives "\x1b[0;97;47m".
    const std::size_t end = out.find('X');
    const std::size_t start = out.rfind("\x1b[", end);
    // If either mark is missing, the whole output is returned, so that the failed comparison shows
    // what was sent.
    return end == std::string::npos || start == std::string::npos ? out
                                                                  : out.substr(start, end - start);
}

// How colours are sent, from terminfo's colors, RGB and Tc and from the environment. The
// cell is the menu bar's hot-key letter, bright white on light grey.
TEST(TerminalAbilities, ColoursFromTerminfoAndEnvironment) {
    // Entries of a 256-colour terminal with the direct-colour flags, compiled for the test.
    testing_support::ScratchDirectory terminfo;
    // Both entries take everything from xterm-256color and add one flag, so a different result can
    // come only from that flag.
    terminfo.put("entries.src",
                 "dslg-rgb|256 colours and RGB,\n\tRGB, use=xterm-256color,\n"
                 "dslg-tc|256 colours and Tc,\n\tTc, use=xterm-256color,\n");
    // -x makes tic keep names outside the standard set, such as Tc, and -o writes into the scratch
    // directory instead of the user's or system's database.
    const std::string compile = "tic -x -o '" + terminfo.path().string() + "' '" +
                                (terminfo / "entries.src").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0) << "tic (ncurses-bin) is needed";

    const std::string direct = "\x1b[0;38;2;255;255;255;48;2;170;170;170m";
    // 231 is the white corner of the 6x6x6 colour cube, 16 + 36*5 + 6*5 + 5. 248 is on the grey
    // ramp, 8 + 10 * (248 - 232) = 168, the closest entry to 170.
    const std::string palette = "\x1b[0;38;5;231;48;5;248m";
    const std::string sixteen = "\x1b[0;97;47m";
    // With eight colours there is no code 97, so bold (1) with white (37) stands for bright white.
    const std::string eight = "\x1b[0;1;37;47m";
    // Only bold is left to show brightness; 39 and 49 keep the terminal's default colours.
    const std::string monochrome = "\x1b[0;1;39;49m";
    struct Case {
        const char* term;
        std::vector<std::pair<std::string, const char*>> environment;
        // Refers to one of the strings above, which have to outlive the table.
        const std::string& sgr;
    };
    // An unknown terminal type still gets a usable style, with eight colours. An unknown
    // DSLG_COLORS value such as "lots" counts as if it were not set.
    const Case cases[] = {
        {.term = "xterm-256color", .environment = {}, .sgr = palette},
        {.term = "xterm", .environment = {}, .sgr = eight},
        {.term = "vt100", .environment = {}, .sgr = monochrome},
        {.term = "no-such-terminal", .environment = {}, .sgr = eight},
        {.term = "dslg-rgb", .environment = {}, .sgr = direct},
        {.term = "dslg-tc", .environment = {}, .sgr = direct},
        {.term = "xterm-256color", .environment = {{"COLORTERM", "truecolor"}}, .sgr = direct},
        {.term = "xterm-256color", .environment = {{"COLORTERM", "24bit"}}, .sgr = direct},
        {.term = "xterm-256color", .environment = {{"COLORTERM", "yes"}}, .sgr = palette},
        {.term = "xterm-256color", .environment = {{"KITTY_WINDOW_ID", "1"}}, .sgr = direct},
        {.term = "xterm-256color", .environment = {{"TERM_PROGRAM", "WezTerm"}}, .sgr = direct},
        {.term = "xterm-256color", .environment = {{"WT_SESSION", "5e1f"}}, .sgr = direct},
        {.term = "xterm", .environment = {{"COLORTERM", "truecolor"}}, .sgr = direct},
        {.term = "xterm", .environment = {{"XTERM_VERSION", "XTerm(379)"}}, .sgr = direct},
        // No entry for foot here: its name says it.
        {.term = "foot", .environment = {}, .sgr = direct},
        // GNU screen passes no direct colour on, whatever the terminal outside it takes;
        // tmux turns it into what that terminal takes, when COLORTERM says so.
        {.term = "screen-256color", .environment = {{"KITTY_WINDOW_ID", "1"}}, .sgr = palette},
        {.term = "screen-256color", .environment = {{"COLORTERM", "truecolor"}}, .sgr = palette},
        {.term = "screen-256color",
         .environment = {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"COLORTERM", "truecolor"}},
         .sgr = direct},
        {.term = "screen-256color",
         .environment = {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"KITTY_WINDOW_ID", "1"}},
         .sgr = palette},
        // A terminal without colours stays monochrome whatever the environment says.
        {.term = "vt100", .environment = {{"COLORTERM", "truecolor"}}, .sgr = monochrome},
        // DSLG_COLORS decides.
        {.term = "xterm-256color",
         .environment = {{"DSLG_COLORS", "16"}, {"COLORTERM", "truecolor"}},
         .sgr = sixteen},
        {.term = "xterm", .environment = {{"DSLG_COLORS", "256"}}, .sgr = palette},
        {.term = "vt100", .environment = {{"DSLG_COLORS", "direct"}}, .sgr = direct},
        {.term = "dslg-rgb", .environment = {{"DSLG_COLORS", "16"}}, .sgr = sixteen},
        {.term = "xterm-256color", .environment = {{"DSLG_COLORS", "lots"}}, .sgr = palette},
    };
    for (const Case& c : cases) {
        // Removes the variables that the cases use, so that the terminal the tests are run from
        // cannot change a result.
        std::vector<std::pair<std::string, const char*>> settings = {
            {"TERM", c.term},
            {"TERMINFO_DIRS", nullptr},
            {"TERMINFO", terminfo.path().c_str()},
            {"COLORTERM", nullptr},
            {"KITTY_WINDOW_ID", nullptr},
            {"TERM_PROGRAM", nullptr},
            {"WT_SESSION", nullptr},
            {"XTERM_VERSION", nullptr},
            {"TMUX", nullptr},
            {"DSLG_COLORS", nullptr}};
        // Added after the removals, because the settings are applied in order and the later entry
        // for a name wins.
        settings.insert(settings.end(), c.environment.begin(), c.environment.end());
        EnvironmentSettings environment(settings);
        std::string given = c.term;
        // The value is appended as text, so a case may not use null to remove a variable.
        for (const auto& [name, value] : c.environment)
            given += std::string(" ") + name + "=" + value;
        // The low half of the attribute, F, is the bright white foreground and the high half, 7,
        // the light grey background.
        EXPECT_EQ(sgr_for(0x7F), c.sgr) << given;
    }
}

}  // namespace
}  // namespace platform
