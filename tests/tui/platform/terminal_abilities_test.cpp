#include "tui/platform/terminal_abilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// TERM set for the test's length, and given back after it.
class TermVariable {
  public:
    explicit TermVariable(const char* value) {
        if (const char* old = std::getenv("TERM")) old_ = old;
        ::setenv("TERM", value, 1);
    }
    ~TermVariable() {
        if (old_)
            ::setenv("TERM", old_->c_str(), 1);
        else
            ::unsetenv("TERM");
    }

  private:
    std::optional<std::string> old_;
};

TEST(TerminalAbilities, ScrollControlsFromTerminfo) {
    struct Case {
        const char* term;
        bool region;
        bool by_count;
        bool insert_delete;
        std::string index_line;
        std::string reverse_index_line;
    };
    const Case cases[] = {
        {"xterm-256color", true, true, true, "\n", "\x1bM"},
        // No SU/SD.
        {"linux", true, false, true, "\n", "\x1bM"},
        // ri has padding, which is dropped; no insert or delete line.
        {"vt100", true, false, false, "\n", "\x1bM"},
        // Nothing that scrolls part of the screen (ind alone, no ri).
        {"dumb", false, false, false, "", ""},
    };
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const Case& c : cases) {
        TermVariable term(c.term);
        const DisplayStyle style = read_terminal_abilities(fd).style;
        EXPECT_EQ(style.scroll_region, c.region) << c.term;
        EXPECT_EQ(style.scroll_by_count, c.by_count) << c.term;
        EXPECT_EQ(style.insert_delete_lines, c.insert_delete) << c.term;
        EXPECT_EQ(style.index_line, c.index_line) << c.term;
        EXPECT_EQ(style.reverse_index_line, c.reverse_index_line) << c.term;
    }
    ::close(fd);
}

}  // namespace
}  // namespace platform
