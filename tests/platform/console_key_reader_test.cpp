// A key at a console prompt is read whole: the bytes a terminal sends for one key are taken
// together and nothing of the next key with them.

#include "platform/console_key_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ConsoleKeyComplete, WholeKeysAndTheirBeginnings) {
    struct Case {
        std::string_view bytes;
        bool complete;
    } cases[] = {
        {"a", true},
        {"\r", true},
        {"\xC3", false},  // the first byte of é
        {"\xC3\xA9", true},
        {"\xE2\x94", false},
        {"\xE2\x94\x80", true},
        {"\xC3"
         "a",
         true},  // not UTF-8 after all: cut at the byte that does not continue it
        {"\x1b", false},
        {"\x1b\x1b", false},
        {"\x1bx", true},       // Alt+X
        {"\x1b\r", true},      // Alt+Enter
        {"\x1bO", false},      // SS3: F1 is ESC O P
        {"\x1bOP", true},      //
        {"\x1bO1;2", false},   // SS3 with parameters
        {"\x1bO1;2P", true},   //
        {"\x1b[", false},      // CSI
        {"\x1b[1", false},     //
        {"\x1b[15~", true},    // F5
        {"\x1b[1;5A", true},   // Ctrl+Up
        {"\x1b[97;5u", true},  // kitty Ctrl+A
        {"\x1b[[", false},     // the Linux console's F1 is ESC [ [ A
        {"\x1b[[A", true},     //
        {"\x1b\x1b[A", true},  // Alt+Up in some terminals
        {"\x1b\x1b[", false},  //
        {"\x1b]0;x", false},   // a string command, until BEL or ST
        {"\x1b]0;x\a", true},  //
        {"\x1b]0;x\x1b\\", true},
        {"\x1b (", false},  // intermediates, then a final byte
        {"\x1b (B", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console_key_complete(c.bytes), c.complete)
            << testing::PrintToString(std::string(c.bytes));
    }
    EXPECT_TRUE(console_key_complete("\x1b[" + std::string(40, '1'))) << "cut at 32 bytes";
}

struct Pipe {
    Pipe() { ok = ::pipe2(fds, O_CLOEXEC) == 0; }
    ~Pipe() {
        ::close(fds[0]);
        if (fds[1] >= 0) ::close(fds[1]);
    }
    void put(std::string_view bytes) const {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_writer() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
    bool ok = false;
};

// Keys typed one after the other come out one at a time, each whole; a lone Esc is Esc once
// nothing follows it, and the end of input ends the reading.
TEST(ReadConsoleKey, TakesEachKeyWholeAndNothingOfTheNext) {
    Pipe input;
    ASSERT_TRUE(input.ok);
    input.put("\x1bOPx\x1b[15~\xC3\xA9\x1b[[A\r\x1b");
    input.close_writer();
    ConsoleKeyOptions options;
    options.escape_timeout = 20ms;
    std::vector<std::string> keys;
    for (;;) {
        const ConsoleKey key = read_console_key(input.fds[0], options);
        if (key.result != ConsoleKeyResult::key) {
            EXPECT_EQ(key.result, ConsoleKeyResult::end_of_input);
            break;
        }
        keys.push_back(key.bytes);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"\x1bOP", "x", "\x1b[15~", "\xC3\xA9", "\x1b[[A",
                                              "\r", "\x1b"}));
}

TEST(ReadConsoleKey, ALoneEscapeIsEscWhenNothingFollowsInTime) {
    Pipe input;
    ASSERT_TRUE(input.ok);
    input.put("\x1b");
    ConsoleKeyOptions options;
    options.escape_timeout = 20ms;
    const ConsoleKey key = read_console_key(input.fds[0], options);
    EXPECT_EQ(key.result, ConsoleKeyResult::key);
    EXPECT_EQ(key.bytes, "\x1b");
}

TEST(ReadConsoleKey, AReadableWakeDescriptorEndsTheWait) {
    Pipe input;
    Pipe wake;
    ASSERT_TRUE(input.ok && wake.ok);
    wake.put("!");
    ConsoleKeyOptions options;
    options.wake_fd = wake.fds[0];
    EXPECT_EQ(read_console_key(input.fds[0], options).result, ConsoleKeyResult::woken);
}

}  // namespace
}  // namespace platform
